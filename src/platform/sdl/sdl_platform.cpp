#include "platform/sdl/sdl_platform.hpp"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/sdl/instance_lock.hpp"
#include "platform/sdl/key_memory.hpp"
#include "platform/sdl/sdl_audio.hpp"

namespace zarvo::platform {
namespace {

constexpr int kImageWidth = 640;
constexpr int kImageHeight = 480;

int ShiftBits(Uint16 mod) {
    int bits = 0;
    if (mod & KMOD_SHIFT) bits |= kShiftBit;
    if (mod & KMOD_CTRL) bits |= kCtrlBit;
    if (mod & KMOD_ALT) bits |= kAltBit;
    return bits;
}

// The classic virtual-key numbers for the keys that have one here; 0 for the rest.
int VirtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + (key - SDLK_F1);
    switch (key) {
        case SDLK_ESCAPE: return kKeyEscape;
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB: return 9;
        case SDLK_RETURN: return 13;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return 16;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return 17;
        case SDLK_LALT:
        case SDLK_RALT: return 18;
        case SDLK_PAUSE: return 19;
        case SDLK_CAPSLOCK: return 20;
        case SDLK_SPACE: return 32;
        case SDLK_PAGEUP: return 33;
        case SDLK_PAGEDOWN: return 34;
        case SDLK_END: return 35;
        case SDLK_HOME: return 36;
        case SDLK_LEFT: return 37;
        case SDLK_UP: return 38;
        case SDLK_RIGHT: return 39;
        case SDLK_DOWN: return 40;
        case SDLK_INSERT: return 45;
        case SDLK_DELETE: return 46;
        default: return 0;
    }
}

int ButtonCode(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return kLeftButton;
        case SDL_BUTTON_RIGHT: return kRightButton;
        case SDL_BUTTON_MIDDLE: return 4;
        case SDL_BUTTON_X1: return 8;
        case SDL_BUTTON_X2: return 16;
        default: return 0;
    }
}

// Quits SDL after every other member has let go of it.
struct SdlSession {
    SdlSession() = default;
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    ~SdlSession() { SDL_Quit(); }
};

class SdlPlatform final : public Platform {
public:
    SdlPlatform();
    ~SdlPlatform() override;

    std::uint32_t TickCount() override { return static_cast<std::uint32_t>(SDL_GetTicks64() + tickOffsetMs_); }
    bool WaitEvent(InputEvent& event, std::uint32_t timeoutMs) override;

    void ShowWindow(bool fullscreen) override;
    bool MakeTopMost() override;
    void Present(const std::uint32_t* pixels640x480, const ImageRect& changed) override;

    void CursorPosition(int& x, int& y) override {
        x = cursorX_;
        y = cursorY_;
    }
    void WarpCursor(int x, int y) override;
    void SetCursorHidden(bool hidden) override;

    ScreenInfo CurrentScreen() override;
    std::vector<DisplayMode> DisplayModes() override;
    bool TestDisplayMode(const DisplayMode& mode) override;
    bool ChangeDisplayMode(const DisplayMode& mode) override;
    void RestoreDisplayMode(const DisplayMode& saved) override;

    bool AcquireInstanceLock() override { return lock_.Acquire(DefaultInstanceLockPath()); }
    std::string ExecutableFolder() override;

    MusicDevice& Music() override { return music_; }
    WavePlayer& Waves() override { return waves_; }

private:
    bool CreateTexture();
    void Redraw();
    bool Translate(const SDL_Event& e, InputEvent& event);
    void TrackCursor(int x, int y);
    void TrackCursorFromWindow(int windowX, int windowY);

    SdlSession session_;
    std::uint64_t tickOffsetMs_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    // The texture holds the last frame and is shown again whenever the window is exposed.
    // frame_ is the frame before the window exists, and a copy of every frame when the
    // texture can be lost.
    std::vector<std::uint32_t> frame_;
    bool keepFrame_ = true;
    bool fullscreen_ = false;
    bool cursorHidden_ = false;
    int cursorX_ = kImageWidth / 2;
    int cursorY_ = kImageHeight / 2;
    KeyMemory keys_;
    InstanceLock lock_;
    AudioOutput audio_;
    SdlMusicDevice music_{audio_};
    SdlWavePlayer waves_{audio_};
};

SdlPlatform::SdlPlatform() : frame_(static_cast<std::size_t>(kImageWidth) * kImageHeight, 0) {
    // The count starts from the wall clock, so that the game's clock-seeded generator differs
    // from run to run, and it wraps like a since-boot counter.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::uint64_t wallMs = static_cast<std::uint64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    tickOffsetMs_ = wallMs - SDL_GetTicks64();
    // Key releases are all the game reads; text input would only wake the input method.
    SDL_StopTextInput();
}

SdlPlatform::~SdlPlatform() {
    waves_.Halt();
    music_.Close();
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
}

// ---- window ----

bool SdlPlatform::CreateTexture() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kImageWidth,
                                 kImageHeight);
    if (texture_ == nullptr) return false;
    // Our pixels carry no alpha: copy them as they are.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_UpdateTexture(texture_, nullptr, frame_.data(), kImageWidth * 4);
    return true;
}

void SdlPlatform::ShowWindow(bool fullscreen) {
    // On a 640 x 480 desktop the fullscreen window is exactly the borderless window at the
    // top-left, and asking for fullscreen there only makes SDL wait 100 ms for a window manager
    // that may not be there.
    const ScreenInfo screen = CurrentScreen();
    if (screen.width == kImageWidth && screen.height == kImageHeight) fullscreen = false;
    fullscreen_ = fullscreen;
    if (window_ != nullptr) {
        SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        SDL_ShowWindow(window_);
        Redraw();
        return;
    }
    SDL_Rect bounds{0, 0, kImageWidth, kImageHeight};
    SDL_GetDisplayBounds(0, &bounds);
    Uint32 flags = SDL_WINDOW_BORDERLESS;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Zarvo", bounds.x, bounds.y, kImageWidth, kImageHeight, flags);
    if (window_ != nullptr) {
        // The software renderer: a frame is a plain copy, with no GL context and its threads.
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    }
    if (renderer_ == nullptr || !CreateTexture()) {
        std::fprintf(stderr, "zarvo: cannot open the window (%s)\n", SDL_GetError());
        std::exit(1);
    }
    // The software renderer's texture is plain memory that nothing takes away; a GPU one can
    // be lost, and then the last frame has to be at hand.
    SDL_RendererInfo info{};
    keepFrame_ = SDL_GetRendererInfo(renderer_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    // Fullscreen shows the image at a whole multiple of its size, black around it; the mouse
    // then reports image pixels.
    SDL_RenderSetLogicalSize(renderer_, kImageWidth, kImageHeight);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    if (cursorHidden_) SDL_ShowCursor(SDL_DISABLE);
    Redraw();
}

bool SdlPlatform::MakeTopMost() {
    if (window_ == nullptr) return false;
    // A fullscreen window is above the others already, and SDL refuses the flag for it.
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) return true;
    SDL_SetWindowAlwaysOnTop(window_, SDL_TRUE);
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_ALWAYS_ON_TOP) != 0;
}

void SdlPlatform::Present(const std::uint32_t* pixels640x480, const ImageRect& changed) {
    const int left = std::clamp(changed.left, 0, kImageWidth);
    const int right = std::clamp(changed.right, left, kImageWidth);
    const int top = std::clamp(changed.top, 0, kImageHeight);
    const int bottom = std::clamp(changed.bottom, top, kImageHeight);
    if (left == right || top == bottom) return;
    const std::uint32_t* first = pixels640x480 + static_cast<std::size_t>(top) * kImageWidth + left;
    // A frame copy costs as much as the rest of an idle frame, so it is made only when the
    // texture could lose its contents (or does not exist yet).
    if (texture_ == nullptr || keepFrame_) {
        for (int y = top; y < bottom; ++y) {
            const std::size_t at = static_cast<std::size_t>(y) * kImageWidth + left;
            std::memcpy(frame_.data() + at, pixels640x480 + at, static_cast<std::size_t>(right - left) * 4);
        }
    }
    if (texture_ == nullptr) return;
    const SDL_Rect area{left, top, right - left, bottom - top};
    SDL_UpdateTexture(texture_, &area, first, kImageWidth * 4);
    Redraw();
}

void SdlPlatform::Redraw() {
    if (renderer_ == nullptr || texture_ == nullptr) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

// ---- input ----

bool SdlPlatform::WaitEvent(InputEvent& event, std::uint32_t timeoutMs) {
    const std::uint64_t deadline = SDL_GetTicks64() + timeoutMs;
    for (;;) {
        SDL_Event e;
        const std::uint64_t now = SDL_GetTicks64();
        int got = 0;
        if (now >= deadline) {
            got = SDL_PollEvent(&e);
        } else {
            got = SDL_WaitEventTimeout(&e, static_cast<int>(std::min<std::uint64_t>(deadline - now, INT_MAX)));
        }
        if (got == 0) return false;
        // Window housekeeping (a repaint, the pointer entering) is done here and the wait goes on.
        if (Translate(e, event)) return true;
    }
}

void SdlPlatform::TrackCursor(int x, int y) {
    cursorX_ = std::clamp(x, 0, kImageWidth - 1);
    cursorY_ = std::clamp(y, 0, kImageHeight - 1);
}

void SdlPlatform::TrackCursorFromWindow(int windowX, int windowY) {
    float x = static_cast<float>(windowX);
    float y = static_cast<float>(windowY);
    if (renderer_ != nullptr) SDL_RenderWindowToLogical(renderer_, windowX, windowY, &x, &y);
    TrackCursor(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

bool SdlPlatform::Translate(const SDL_Event& e, InputEvent& event) {
    event = InputEvent{};
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // The renderer has already turned the position into image pixels.
            TrackCursor(e.motion.x, e.motion.y);
            event.type = EventType::MouseMove;
            event.x = cursorX_;
            event.y = cursorY_;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            TrackCursor(e.button.x, e.button.y);
            event.type = e.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseDown : EventType::MouseUp;
            event.button = ButtonCode(e.button.button);
            event.x = cursorX_;
            event.y = cursorY_;
            return true;
        case SDL_KEYDOWN:
            event.type = EventType::KeyDown;
            event.key = VirtualKey(e.key.keysym.sym);
            event.shift = ShiftBits(e.key.keysym.mod);
            keys_.Press(e.key.keysym.scancode, event.shift, e.key.repeat != 0);
            return true;
        case SDL_KEYUP:
            event.type = EventType::KeyUp;
            event.key = VirtualKey(e.key.keysym.sym);
            event.shift = keys_.Release(e.key.keysym.scancode, ShiftBits(e.key.keysym.mod));
            return true;
        case SDL_QUIT:
            event.type = EventType::CloseRequest;
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    event.type = EventType::CloseRequest;
                    return true;
                case SDL_WINDOWEVENT_ENTER: {
                    int x = 0;
                    int y = 0;
                    SDL_GetMouseState(&x, &y);
                    TrackCursorFromWindow(x, y);
                    return false;
                }
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    keys_.Forget();  // their releases will come to another window
                    return false;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    Redraw();
                    return false;
                default:
                    return false;
            }
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            if (renderer_ != nullptr) CreateTexture();
                    Redraw();
            return false;
        default:
            return false;
    }
}

void SdlPlatform::WarpCursor(int x, int y) {
    TrackCursor(x, y);
    if (window_ == nullptr) return;
    int windowX = x;
    int windowY = y;
    // Aim at the middle of the image pixel, so that the way back lands on the same pixel.
    SDL_RenderLogicalToWindow(renderer_, static_cast<float>(cursorX_) + 0.5f, static_cast<float>(cursorY_) + 0.5f,
                              &windowX, &windowY);
    SDL_WarpMouseInWindow(window_, windowX, windowY);
}

void SdlPlatform::SetCursorHidden(bool hidden) {
    cursorHidden_ = hidden;
    SDL_ShowCursor(hidden ? SDL_DISABLE : SDL_ENABLE);
}

// ---- display ----

ScreenInfo SdlPlatform::CurrentScreen() {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return {};
    return {mode.w, mode.h, static_cast<int>(SDL_BITSPERPIXEL(mode.format))};
}

std::vector<DisplayMode> SdlPlatform::DisplayModes() {
    std::vector<DisplayMode> modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) != 0) break;
        modes.push_back({mode.w, mode.h, static_cast<int>(SDL_BITSPERPIXEL(mode.format)), mode.refresh_rate, i});
    }
    return modes;
}

// The desktop's real mode is never changed: a crash would leave it at 640 x 480. "Switching"
// shows the window fullscreen on the desktop as it is, the image scaled up by a whole factor.
bool SdlPlatform::TestDisplayMode(const DisplayMode& mode) {
    const ScreenInfo screen = CurrentScreen();
    return mode.width == kImageWidth && mode.height == kImageHeight && screen.width >= kImageWidth &&
           screen.height >= kImageHeight;
}

bool SdlPlatform::ChangeDisplayMode(const DisplayMode& mode) {
    if (!TestDisplayMode(mode)) return false;
    if (window_ != nullptr && !fullscreen_) ShowWindow(true);
    return true;
}

void SdlPlatform::RestoreDisplayMode(const DisplayMode& /*saved*/) {
    if (window_ == nullptr || !fullscreen_) return;
    fullscreen_ = false;
    SDL_SetWindowFullscreen(window_, 0);
}

std::string SdlPlatform::ExecutableFolder() {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) break;
        if (static_cast<std::size_t>(n) < buffer.size()) {
            std::string path(buffer.data(), static_cast<std::size_t>(n));
            const std::size_t slash = path.rfind('/');
            if (slash != std::string::npos) return path.substr(0, slash + 1);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    // SDL has its own ways of finding the program.
    std::string folder;
    if (char* base = SDL_GetBasePath(); base != nullptr) {
        folder = base;
        SDL_free(base);
    }
    if (folder.empty()) folder = "./";
    if (folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

std::unique_ptr<Platform> CreateSdlPlatform() {
    // Without the first hint SDL on X11 goes through OpenGL for every present: slower, many
    // threads and far more memory. The second keeps scaled pixels sharp.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "zarvo: no display; set DISPLAY to a running X server (%s)\n", SDL_GetError());
        return nullptr;
    }
    // With no display at all SDL quietly picks a driver that shows nothing.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        std::fprintf(stderr, "zarvo: no display; set DISPLAY to a running X server (SDL found only the \"%s\" driver)\n",
                     driver != nullptr ? driver : "none");
        SDL_Quit();
        return nullptr;
    }
    return std::make_unique<SdlPlatform>();
}

}  // namespace zarvo::platform
