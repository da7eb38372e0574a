#include "platform/sdl/sdl_platform.hpp"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/sdl/captured_pointer.hpp"
#include "platform/sdl/image_layout.hpp"
#include "platform/sdl/instance_lock.hpp"
#include "platform/sdl/key_memory.hpp"
#include "platform/sdl/quiet_stderr.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/sdl/wayland_present.hpp"
#include "platform/sdl/x11_desktop.hpp"
#include "platform/sdl/x11_present.hpp"

namespace zarvo::platform {
namespace {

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
        case SDLK_ESCAPE:
            return kKeyEscape;
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_TAB:
            return 9;
        case SDLK_RETURN:
            return 13;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return 16;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return 17;
        case SDLK_LALT:
        case SDLK_RALT:
            return 18;
        case SDLK_PAUSE:
            return 19;
        case SDLK_CAPSLOCK:
            return 20;
        case SDLK_SPACE:
            return 32;
        case SDLK_PAGEUP:
            return 33;
        case SDLK_PAGEDOWN:
            return 34;
        case SDLK_END:
            return 35;
        case SDLK_HOME:
            return 36;
        case SDLK_LEFT:
            return 37;
        case SDLK_UP:
            return 38;
        case SDLK_RIGHT:
            return 39;
        case SDLK_DOWN:
            return 40;
        case SDLK_INSERT:
            return 45;
        case SDLK_DELETE:
            return 46;
        default:
            return 0;
    }
}

int ButtonCode(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return kLeftButton;
        case SDL_BUTTON_RIGHT:
            return kRightButton;
        case SDL_BUTTON_MIDDLE:
            return 4;
        case SDL_BUTTON_X1:
            return 8;
        case SDL_BUTTON_X2:
            return 16;
        default:
            return 0;
    }
}

// Closing the terminal (SIGHUP) ends the game as SIGTERM does, through its shutdown and its save.
// SDL turns SIGTERM into a quit event itself; this one becomes a close request here.
volatile std::sig_atomic_t hangUp = 0;

void OnHangUp(int) {
    hangUp = 1;
}

void CloseOnHangUp() {
    struct sigaction current {};
    if (sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;  // nohup
    struct sigaction action {};
    action.sa_handler = OnHangUp;
    sigemptyset(&action.sa_mask);
    sigaction(SIGHUP, &action, nullptr);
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

    std::uint32_t TickCount() override {
        return static_cast<std::uint32_t>(SDL_GetTicks64() + tickOffsetMs_);
    }
    bool WaitEvent(InputEvent& event, std::uint32_t timeoutMs) override;

    void ShowWindow(bool fullscreen, int scale) override;
    void SetFullscreen(bool fullscreen) override;
    bool Fullscreen() override { return fullscreen_; }
    bool MakeTopMost() override;
    void Present(const std::uint32_t* pixels640x480, const ImageRect& changed) override;
    void SetWindowIcon(int side, const std::uint32_t* argb) override;

    void CursorPosition(int& x, int& y) override;
    void WarpCursor(int x, int y) override;
    void SetCursorHidden(bool hidden) override;

    bool AcquireInstanceLock(const std::string& saveFolder) override {
        return lock_.Acquire(InstanceLockPath(saveFolder));
    }
    std::string ExecutableFolder() override;

    MusicDevice& Music() override { return music_; }
    WavePlayer& Waves() override { return waves_; }
    void SetSoundLevel(int percent) override { audio_.SetLevel(percent); }

  private:
    void Place();
    void FollowDesktop();
    // Placed and drawn again, a captured pointer counted from where it is now.
    void PlaceAgain();
    void Redraw();
    void Draw(const ImageRect& area);
    bool Translate(const SDL_Event& e, InputEvent& event);
    void TrackCursor(int x, int y);
    void TrackWindowPosition(int windowX, int windowY);
    void UpdatePointerMode();

    SdlSession session_;
    std::uint64_t tickOffsetMs_ = 0;
    SDL_Window* window_ = nullptr;
    // On X, the screen's size as the server has it now; SDL keeps the one it started with.
    std::unique_ptr<X11DesktopWatch> desktop_;
    // The desktop changed: placed again once the events it came with are all read.
    bool desktopChanged_ = false;
    // The X server or the Wayland compositor scales the image where it can: what a frame costs
    // us then does not grow with the window.
    std::unique_ptr<WindowPresent> server_;
    // Otherwise we scale into the window's own pixels (X's shared-memory image): the borders
    // are cleared when it is made, and then only the image's part of it is written and sent.
    SDL_Surface* surface_ = nullptr;
    ImageLayout layout_;
    // The last frame, drawn again when the window is resized or its surface lost; the server's
    // image takes its place once there is one.
    std::vector<std::uint32_t> frame_;
    std::vector<ImageRect> bands_;  // what a present sends the server, reserved once
    SDL_Surface* icon_ = nullptr;
    bool fullscreen_ = false;
    int scale_ = 0;        // the windowed scale asked for; 0: the largest that fits
    bool focused_ = true;  // until the window manager says otherwise
    bool cursorHidden_ = false;
    SDL_Rect monitor_{};           // the monitor the window was last placed on
    std::uint64_t heldSince_ = 0;  // when the presenter began to hold a frame back, or 0
    // While the cursor is hidden and the window has the focus the game has the pointer: it is
    // kept inside the window and the cursor below is moved by its motion.
    bool captured_ = false;
    bool motionPolled_ = false;  // captured, the pointer read once a tick, not from motion events
    int motionHeld_ = 0;         // SDL's own motion events left unheard while polled
    // On Wayland a pointer cannot be put back in the middle: SDL makes the warp a pointer lock
    // and reports positions it builds from the motion. There the captured pointer is locked and
    // moves by the motion the compositor reports.
    bool relativeMotion_ = false;
    bool surfaceFailureTold_ = false;
    CapturedPointer capture_;
    int cursorX_ = kImageWidth / 2;
    int cursorY_ = kImageHeight / 2;
    KeyMemory keys_;
    InstanceLock lock_;
    AudioOutput audio_;
    SdlMusicDevice music_{audio_};
    SdlWavePlayer waves_{audio_};
};

SdlPlatform::SdlPlatform() : frame_(static_cast<std::size_t>(kImageWidth) * kImageHeight, 0) {
    bands_.reserve(kImageHeight);  // as many as there can be: no allocation in a present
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
    // The window goes at once; the leaving chime is heard out before the process ends.
    server_.reset();
    desktop_.reset();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (icon_ != nullptr) SDL_FreeSurface(icon_);
    music_.Close();
    audio_.Drain(1500);
}

// ---- window ----

void SdlPlatform::ShowWindow(bool fullscreen, int scale) {
    fullscreen_ = fullscreen;
    scale_ = std::max(0, scale);
    if (window_ == nullptr) {
        // Made hidden, placed, then shown: the player sees it once, where it belongs.
        window_ = SDL_CreateWindow("Zarvo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kImageWidth,
                                   kImageHeight, SDL_WINDOW_HIDDEN);
        if (window_ == nullptr) {
            std::fprintf(stderr, "zarvo: cannot open the window (%s)\n", SDL_GetError());
            std::exit(1);
        }
        if (icon_ != nullptr) SDL_SetWindowIcon(window_, icon_);
        desktop_ = X11DesktopWatch::Start(window_);
        // ZARVO_PRESENT=sdl leaves the showing to SDL alone: a way round a display server
        // that shows our own buffers wrong.
        const char* present = std::getenv("ZARVO_PRESENT");
        if (present == nullptr || std::strcmp(present, "sdl") != 0) {
            server_ = X11Present::Open(window_);
            if (server_ == nullptr) server_ = WaylandPresent::Open(window_);
        }
        const char* driver = SDL_GetCurrentVideoDriver();
        relativeMotion_ = driver != nullptr && std::strcmp(driver, "wayland") == 0;
        if (server_ == nullptr && driver != nullptr && std::strcmp(driver, "x11") != 0) {
            // Only X gives SDL a window surface of its own without GL: elsewhere SDL's GL one
            // shows what nothing else would, at a higher cost.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
            std::fprintf(stderr,
                         "zarvo: the %s display takes none of our own buffers; drawing through SDL's GL "
                         "surface, which costs more\n",
                         driver);
        }
        if (server_ != nullptr) {
            // What was presented before there was a window is kept from here on.
            std::memcpy(server_->Image(), frame_.data(), frame_.size() * 4);
            server_->Upload(ImageRect{});
            frame_ = {};
        }
    }
    Place();
    SDL_ShowWindow(window_);
    if (cursorHidden_) SDL_ShowCursor(SDL_DISABLE);
    Redraw();
}

void SdlPlatform::PlaceAgain() {
    Place();
    Redraw();
    if (captured_) {
        // The pointer's window position means something else now: count motion from here.
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        capture_.Begin(x, y);
    }
}

void SdlPlatform::SetFullscreen(bool fullscreen) {
    if (window_ == nullptr || fullscreen == fullscreen_) return;
    fullscreen_ = fullscreen;
    PlaceAgain();
}

void SdlPlatform::Place() {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_Rect bounds{0, 0, kImageWidth, kImageHeight};
    SDL_GetDisplayBounds(display, &bounds);
    if (desktop_ != nullptr) bounds = desktop_->MonitorBounds(window_);
    monitor_ = bounds;
    const bool managed = WindowManagerRunning(window_);
    if (fullscreen_) {
        if (managed) {
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            // Nobody would act on a full-screen request: cover the screen ourselves.
            SDL_SetWindowFullscreen(window_, 0);
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_RaiseWindow(window_);
        }
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_Rect usable = bounds;
        if (SDL_Rect work{}; SDL_GetDisplayUsableBounds(display, &work) == 0) {
            // Clipped to the monitor as it is now: SDL's own bounds may be those of before.
            SDL_IntersectRect(&work, &bounds, &usable);
            if (SDL_RectEmpty(&usable)) usable = bounds;
        }
        // The window manager frames the window: leave room for the frame when the scale is
        // ours to choose. Its size is known only once it has framed a window, not when leaving
        // full screen, so a title bar and thin edges are assumed until then.
        int top = 0, left = 0, bottom = 0, right = 0;
        if (managed && (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0 || top == 0)) {
            top = 40;
            left = right = bottom = 8;
        }
        int scale = scale_;
        if (scale == 0) scale = LargestScale(usable.w - left - right, usable.h - top - bottom);
        const int width = kImageWidth * scale;
        const int height = kImageHeight * scale;
        SDL_SetWindowSize(window_, width, height);
        SDL_SetWindowPosition(window_, bounds.x + (bounds.w - width) / 2, bounds.y + (bounds.h - height) / 2);
    }
    surface_ = nullptr;
}

// The screen changed size, a monitor came or went, or the window went to another monitor: a
// full-screen window covers its monitor as it is now, and a window that no longer fits is
// placed and scaled again. One left where it fits stays where the player put it.
void SdlPlatform::FollowDesktop() {
    if (window_ == nullptr) return;
    if (!fullscreen_) {
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        SDL_Rect bounds{0, 0, kImageWidth, kImageHeight};
        SDL_GetDisplayBounds(display, &bounds);
        if (desktop_ != nullptr) bounds = desktop_->MonitorBounds(window_);
        SDL_Rect at{};
        SDL_GetWindowPosition(window_, &at.x, &at.y);
        SDL_GetWindowSize(window_, &at.w, &at.h);
        SDL_Rect inside{};
        if (SDL_IntersectRect(&at, &bounds, &inside) && inside.w == at.w && inside.h == at.h) return;
    }
    PlaceAgain();
}

bool SdlPlatform::MakeTopMost() {
    if (window_ == nullptr) return false;
    // Only a full-screen window stays above the others, and the window manager keeps it there;
    // a window is never made always-on-top.
    if (fullscreen_) SDL_RaiseWindow(window_);
    return true;
}

void SdlPlatform::SetWindowIcon(int side, const std::uint32_t* argb) {
    if (icon_ != nullptr) SDL_FreeSurface(icon_);
    icon_ = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    if (icon_ == nullptr) return;
    for (int y = 0; y < side; ++y) {
        std::memcpy(static_cast<std::uint8_t*>(icon_->pixels) + static_cast<std::ptrdiff_t>(y) * icon_->pitch,
                    argb + static_cast<std::ptrdiff_t>(y) * side, static_cast<std::size_t>(side) * 4);
    }
    if (window_ != nullptr) SDL_SetWindowIcon(window_, icon_);
}

void SdlPlatform::Present(const std::uint32_t* pixels640x480, const ImageRect& changed) {
    const int left = std::clamp(changed.left, 0, kImageWidth);
    const int right = std::clamp(changed.right, left, kImageWidth);
    const int top = std::clamp(changed.top, 0, kImageHeight);
    const int bottom = std::clamp(changed.bottom, top, kImageHeight);
    if (left == right || top == bottom) return;
    // The frame is kept: the window's surface can be lost (a resize, full screen and back) and
    // is drawn again from it. When the server scales, it is kept where the server reads it.
    std::uint32_t* frame = server_ != nullptr ? server_->Image() : frame_.data();
    if (server_ != nullptr) {
        // Only what differs from the frame shown is sent, in bands of rows as wide as what
        // differs in them: the race's view, its map and its stamina bar, not the box around
        // them, so that the server scales no more than changed. Buffers that take turns hold
        // older frames: they get the whole rectangle.
        if (server_->ImageIsShownFrame()) {
            ChangedBands(pixels640x480, frame, {left, top, right, bottom}, bands_);
        } else {
            for (int y = top; y < bottom; ++y) {
                const std::size_t at = static_cast<std::size_t>(y) * kImageWidth + left;
                std::memcpy(frame + at, pixels640x480 + at, static_cast<std::size_t>(right - left) * 4);
            }
            bands_.assign(1, ImageRect{left, top, right, bottom});
        }
        for (const ImageRect& band : bands_) {
            server_->Upload(band);
            server_->Show(layout_, band);
        }
        server_->Finish();
        return;
    }
    for (int y = top; y < bottom; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * kImageWidth + left;
        std::memcpy(frame + at, pixels640x480 + at, static_cast<std::size_t>(right - left) * 4);
    }
    if (surface_ == nullptr) {
        Redraw();
        return;
    }
    Draw({left, top, right, bottom});
}

// Draws the image's `area` and sends that part of the window to the screen.
void SdlPlatform::Draw(const ImageRect& area) {
    const WindowRect out = layout_.WindowArea(area);
    if (out.width == 0) return;
    const Uint32 format = surface_->format->format;
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        ScaleInto(frame_.data(), area, layout_, static_cast<std::uint32_t*>(surface_->pixels),
                  surface_->pitch / 4);
    } else if (SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
                   frame_.data(), kImageWidth, kImageHeight, 32, kImageWidth * 4, SDL_PIXELFORMAT_RGB888)) {
        // An unusual visual: let SDL convert while it scales.
        SDL_Rect from{area.left, area.top, area.right - area.left, area.bottom - area.top};
        SDL_Rect to{layout_.left + area.left * layout_.scale, layout_.top + area.top * layout_.scale,
                    from.w * layout_.scale, from.h * layout_.scale};
        SDL_BlitScaled(source, &from, surface_, &to);
        SDL_FreeSurface(source);
    }
    const SDL_Rect rect{out.x, out.y, out.width, out.height};
    SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
}

// The whole window again: a new surface after a resize, or one exposed.
void SdlPlatform::Redraw() {
    if (window_ == nullptr) return;
    if (server_ != nullptr) {
        // The server keeps the image: only its showing is asked for again.
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        layout_ = ImageLayout::Fit(width, height);
        server_->ClearBorders(layout_);
        server_->Show(layout_, ImageRect{});
        server_->Finish();
        return;
    }
    if (surface_ == nullptr) {
        surface_ = SDL_GetWindowSurface(window_);
        if (surface_ == nullptr) {
            if (!surfaceFailureTold_) {
                surfaceFailureTold_ = true;
                std::fprintf(stderr, "zarvo: the window cannot be drawn: %s\n", SDL_GetError());
            }
            return;
        }
        layout_ = ImageLayout::Fit(surface_->w, surface_->h);
        SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
        Draw(ImageRect{});
    }
    SDL_UpdateWindowSurface(window_);
}

// ---- input ----

bool SdlPlatform::WaitEvent(InputEvent& event, std::uint32_t timeoutMs) {
    const std::uint64_t deadline = SDL_GetTicks64() + timeoutMs;
    for (;;) {
        if (hangUp != 0) {
            hangUp = 0;
            event = InputEvent{};
            event.type = EventType::CloseRequest;
            return true;
        }
        if (desktopChanged_) {
            // One change of the screen comes as several events: act once, after the last.
            SDL_PumpEvents();
            if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
                desktopChanged_ = false;
                FollowDesktop();
            }
        }
        bool held = false;
        if (server_ != nullptr && server_->HoldsFrame()) {
            server_->ShowHeld(layout_);
            server_->Finish();
            held = server_->HoldsFrame();
        }
        if (!held) heldSince_ = 0;
        if (held && heldSince_ == 0) heldSince_ = SDL_GetTicks64();
        SDL_Event e;
        const std::uint64_t now = SDL_GetTicks64();
        int got = 0;
        if (now >= deadline) {
            got = SDL_PollEvent(&e);
        } else {
            // A frame the compositor had no buffer for is tried again soon; less often once it
            // has kept them a second (a hidden window's, say).
            const std::uint64_t retry = now - heldSince_ < 1000 ? 10 : 100;
            const std::uint64_t wait = std::min<std::uint64_t>(deadline - now, held ? retry : INT_MAX);
            got = SDL_WaitEventTimeout(&e, static_cast<int>(wait));
            if (got == 0 && held && SDL_GetTicks64() < deadline) continue;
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

void SdlPlatform::TrackWindowPosition(int windowX, int windowY) {
    layout_.WindowToImage(windowX, windowY, cursorX_, cursorY_);
}

void SdlPlatform::UpdatePointerMode() {
    const bool capture = window_ != nullptr && cursorHidden_ && focused_;
    if (capture == captured_) return;
    captured_ = capture;
    if (relativeMotion_) {
        // Locked where it is; the arrow comes back there when it is let go.
        if (SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE) == 0 || !capture) {
            if (capture) capture_.Begin(0, 0);
            return;
        }
        relativeMotion_ = false;  // no lock on this compositor: kept in the window as on X
    }
    SDL_SetWindowGrab(window_, capture ? SDL_TRUE : SDL_FALSE);
    if (motionPolled_ && !capture) SetPointerMotionEvents(window_, true);
    if (!capture) ResumePointerMotion(window_, motionHeld_);
    motionPolled_ = capture && SetPointerMotionEvents(window_, false);
    motionHeld_ = motionPolled_ ? HoldPointerMotion(window_) : 0;
    if (capture) {
        int x = 0;
        int y = 0;
        if (!motionPolled_ || !PointerInWindow(window_, x, y)) SDL_GetMouseState(&x, &y);
        capture_.Begin(x, y);
    } else if (focused_) {
        // The arrow comes back where the game's cursor is.
        int windowX = 0;
        int windowY = 0;
        layout_.ImageToWindow(cursorX_, cursorY_, windowX, windowY);
        SDL_WarpMouseInWindow(window_, windowX, windowY);
    }
}

bool SdlPlatform::Translate(const SDL_Event& e, InputEvent& event) {
    event = InputEvent{};
    if (audio_.Housekeeping(e.type)) return false;
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (motionPolled_) return false;  // read at the tick; nothing for the game to wake for
            if (captured_ && relativeMotion_) {
                capture_.MoveBy(e.motion.xrel, e.motion.yrel, layout_, cursorX_, cursorY_);
            } else if (captured_) {
                if (capture_.Move(e.motion.x, e.motion.y, layout_, cursorX_, cursorY_)) {
                    SDL_WarpMouseInWindow(window_, capture_.centreX, capture_.centreY);
                }
            } else {
                TrackWindowPosition(e.motion.x, e.motion.y);
            }
            event.type = EventType::MouseMove;
            event.x = cursorX_;
            event.y = cursorY_;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (!captured_) TrackWindowPosition(e.button.x, e.button.y);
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
            // F11 held down must not flip the window back and forth.
            return e.key.repeat == 0;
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
                case SDL_WINDOWEVENT_ENTER:
                    if (!captured_) {
                        int x = 0;
                        int y = 0;
                        SDL_GetMouseState(&x, &y);
                        TrackWindowPosition(x, y);
                    }
                    return false;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    keys_.Forget();  // their releases will come to another window
                    if (!focused_) return false;
                    // The pointer is let go at once: another window is the player's now.
                    focused_ = false;
                    UpdatePointerMode();
                    event.type = EventType::FocusLost;
                    return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (focused_) return false;
                    focused_ = true;
                    UpdatePointerMode();
                    event.type = EventType::FocusGained;
                    return true;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    surface_ = nullptr;
                    Redraw();
                    return false;
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    desktopChanged_ = true;
                    return false;
                case SDL_WINDOWEVENT_MOVED:
                    // SDL 2.26 on X knows only the monitors there were at start-up: a window
                    // moved onto one added since is never told DISPLAY_CHANGED.
                    if (desktop_ != nullptr) {
                        const SDL_Rect monitor = desktop_->MonitorBounds(window_);
                        if (!SDL_RectEquals(&monitor, &monitor_)) {
                            monitor_ = monitor;
                            desktopChanged_ = true;
                        }
                    }
                    return false;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    Redraw();
                    return false;
                default:
                    return false;
            }
        case SDL_DISPLAYEVENT:
            desktopChanged_ = true;
            return false;
        default:
            if (desktop_ != nullptr && desktop_->Changed(e)) desktopChanged_ = true;
            return false;
    }
}

void SdlPlatform::CursorPosition(int& x, int& y) {
    // The captured pointer's motion summed since the last tick, in one question to the server.
    int windowX = 0;
    int windowY = 0;
    if (motionPolled_) KeepGrabWithoutMotion(window_);
    if (motionPolled_ && PointerInWindow(window_, windowX, windowY) &&
        capture_.Move(windowX, windowY, layout_, cursorX_, cursorY_)) {
        SDL_WarpMouseInWindow(window_, capture_.centreX, capture_.centreY);
    }
    x = cursorX_;
    y = cursorY_;
}

void SdlPlatform::WarpCursor(int x, int y) {
    TrackCursor(x, y);
    // A captured pointer stays where it is; without the focus it is not ours to move.
    if (window_ == nullptr || captured_ || !focused_) return;
    int windowX = 0;
    int windowY = 0;
    layout_.ImageToWindow(cursorX_, cursorY_, windowX, windowY);
    SDL_WarpMouseInWindow(window_, windowX, windowY);
}

void SdlPlatform::SetCursorHidden(bool hidden) {
    cursorHidden_ = hidden;
    SDL_ShowCursor(hidden ? SDL_DISABLE : SDL_ENABLE);
    UpdatePointerMode();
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
    // Without the first hint SDL on X11 makes the window's surface through OpenGL: slower,
    // many threads and far more memory.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    int initialised = 0;
    {
        // Without a display, Wayland's client library complains on its own first.
        QuietStderr quiet;
        initialised = SDL_Init(SDL_INIT_VIDEO);
    }
    if (initialised != 0) {
        std::fprintf(stderr, "zarvo: no display; set DISPLAY to a running X server (%s)\n", SDL_GetError());
        return nullptr;
    }
    // With no display at all SDL quietly picks a driver that shows nothing.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        std::fprintf(
            stderr,
            "zarvo: no display; set DISPLAY to a running X server (SDL found only the \"%s\" driver)\n",
            driver != nullptr ? driver : "none");
        SDL_Quit();
        return nullptr;
    }
    CloseOnHangUp();
    return std::make_unique<SdlPlatform>();
}

}  // namespace zarvo::platform
