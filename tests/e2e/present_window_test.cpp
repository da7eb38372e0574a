// What the real window shows of the frames the platform is given, read back from the X server
// pixel by pixel: the image scaled by a whole factor, nearest neighbour, black around, after
// partial frames, an uncovering, window and full-screen changes. present_window_test.sh runs it
// on an Xvfb of its own, once as the server comes, once without shared memory and once without
// RENDER (where we scale ourselves), and as a native client of a weston shown in the Xvfb;
// ZARVO_EXPECT_PRESENT says which way the pixels must take.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/image_layout.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "platform/sdl/wayland_present.hpp"
#include "platform/sdl/x11_present.hpp"

// Last: Xlib's macros (None, Bool) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zarvo::platform {
namespace {

std::string ExpectedPath() {
    const char* path = std::getenv("ZARVO_EXPECT_PRESENT");
    return path != nullptr ? path : "";
}

bool OnWayland() {
    return ExpectedPath() == "wayland";
}

std::vector<std::uint32_t> Noise(std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<std::uint32_t> image(static_cast<std::size_t>(kImageWidth) * kImageHeight);
    for (std::uint32_t& p : image) p = random() & 0xFFFFFF;
    return image;
}

void Paint(std::vector<std::uint32_t>& image, const ImageRect& area, std::uint32_t seed) {
    const std::vector<std::uint32_t> other = Noise(seed);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) image[y * kImageWidth + x] = other[y * kImageWidth + x];
}

// The window as it should look when it is `width` x `height`.
std::vector<std::uint32_t> Scaled(const std::vector<std::uint32_t>& image, int width, int height) {
    std::vector<std::uint32_t> window(static_cast<std::size_t>(width) * height, 0);
    ScaleInto(image.data(), ImageRect{}, ImageLayout::Fit(width, height), window.data(), width);
    return window;
}

// Our own connection to the server, as another program would see the screen.
class Screen {
  public:
    Screen() : display_(XOpenDisplay(nullptr)) {}
    ~Screen() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool Open() const { return display_ != nullptr; }
    int Width() const { return DisplayWidth(display_, DefaultScreen(display_)); }
    int Height() const { return DisplayHeight(display_, DefaultScreen(display_)); }

    std::vector<std::uint32_t> Read(int x, int y, int width, int height) const {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0xFF000000);
        XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
        if (image == nullptr) return pixels;
        for (int j = 0; j < height; ++j) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(image->data + j * image->bytes_per_line);
            for (int i = 0; i < width; ++i) {
                pixels[static_cast<std::size_t>(j) * width + i] =
                    (image->bits_per_pixel == 32 ? row[i] : XGetPixel(image, i, j)) & 0xFFFFFF;
            }
        }
        XDestroyImage(image);
        return pixels;
    }

    // A window of another program over part of the screen for a moment, then gone again.
    void CoverAndUncover(int x, int y, int width, int height) const {
        XSetWindowAttributes a{};
        a.override_redirect = True;
        a.background_pixel = WhitePixel(display_, DefaultScreen(display_));
        const ::Window w =
            XCreateWindow(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                          static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                          CWOverrideRedirect | CWBackPixel, &a);
        XMapWindow(display_, w);
        XSync(display_, False);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Read(x, y, 1, 1)[0] != 0xFFFFFF && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        XDestroyWindow(display_, w);
        XSync(display_, False);
    }

  private:
    Display* display_;
};

// Waits, handling the window's events, until the screen at (x, y) shows `want` (`width` pixels
// a row); says where it differs when it never does.
testing::AssertionResult Shows(const std::function<void()>& pump, const Screen& screen, int x, int y,
                               int width, const std::vector<std::uint32_t>& want) {
    const int height = static_cast<int>(want.size()) / width;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::vector<std::uint32_t> got;
    do {
        pump();
        got = screen.Read(x, y, width, height);
        if (got == want) return testing::AssertionSuccess();
    } while (std::chrono::steady_clock::now() < until);
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i] != want[i]) {
            char text[160];
            std::snprintf(text, sizeof text, "the window at (%d, %d) shows %06X, not %06X",
                          static_cast<int>(i % width), static_cast<int>(i / width), got[i], want[i]);
            return testing::AssertionFailure() << text;
        }
    }
    return testing::AssertionFailure() << "the screen could not be read";
}

testing::AssertionResult Shows(Platform& platform, const Screen& screen, int x, int y, int width,
                               const std::vector<std::uint32_t>& want) {
    return Shows(
        [&] {
            InputEvent e;
            while (platform.WaitEvent(e, 20)) {
            }
        },
        screen, x, y, width, want);
}

class PresentWindow : public testing::Test {
  protected:
    void SetUp() override {
        if (ExpectedPath().empty()) GTEST_SKIP() << "run by present_window_test.sh on an X server of its own";
        ASSERT_TRUE(screen_.Open());
    }
    Screen screen_;
};

TEST_F(PresentWindow, TakesTheWayTheServerOffers) {
    if (OnWayland()) GTEST_SKIP() << "for an X server";
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("probe", 0, 0, kImageWidth, kImageHeight, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        const auto present = X11Present::Open(window);
        if (ExpectedPath() == "scaled-by-us") {
            EXPECT_EQ(present, nullptr);
        } else {
            ASSERT_NE(present, nullptr);
            EXPECT_EQ(present->SharedMemory(), ExpectedPath() == "shared-memory");
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
}

// The image on a sub-surface of its own over a stretched black pixel, as the game shows it on
// weston, after partial frames, more of them than there are buffers.
TEST_F(PresentWindow, OnWaylandShowsEveryFrameScaledWholeWithBlackAround) {
    if (!OnWayland()) GTEST_SKIP() << "for weston";
    const int w = screen_.Width();
    const int h = screen_.Height();
    auto platform = CreateSdlPlatform();
    ASSERT_NE(platform, nullptr);
    std::vector<std::uint32_t> image = Noise(20);
    platform->Present(image.data(), ImageRect{});
    platform->ShowWindow(true, 0);
    platform->SetCursorHidden(true);  // weston draws the pointer into what is read back
    EXPECT_TRUE(Shows(*platform, screen_, 0, 0, w, Scaled(image, w, h))) << "full screen";
    for (const ImageRect& changed : {ImageRect{100, 50, 137, 71}, ImageRect{601, 433, 640, 480},
                                     ImageRect{0, 0, 3, 480}, ImageRect{300, 200, 301, 201}}) {
        Paint(image, changed, 30 + changed.left);
        platform->Present(image.data(), changed);
    }
    EXPECT_TRUE(Shows(*platform, screen_, 0, 0, w, Scaled(image, w, h))) << "after partial frames";
}

// Waits, pumping SDL's events, until SDL says the window is `width` x `height`.
bool SizedTo(SDL_Window* window, int width, int height) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int w = 0;
    int h = 0;
    do {
        SDL_Event e;
        while (SDL_WaitEventTimeout(&e, 20)) {
        }
        SDL_GetWindowSize(window, &w, &h);
    } while ((w != width || h != height) && std::chrono::steady_clock::now() < until);
    return w == width && h == height;
}

// Without the viewporter: buffers of the whole window's size, the image scaled into them.
TEST_F(PresentWindow, OnWaylandWithoutTheViewporterShowsEveryFrameScaledWhole) {
    if (!OnWayland()) GTEST_SKIP() << "for weston";
    const int w = screen_.Width();
    const int h = screen_.Height();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("Zarvo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kImageWidth, kImageHeight, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        auto present = WaylandPresent::Open(window, false);
        ASSERT_NE(present, nullptr);
        EXPECT_FALSE(present->ImageOnItsOwn());
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_ShowWindow(window);
        SDL_ShowCursor(SDL_DISABLE);
        ASSERT_TRUE(SizedTo(window, w, h));
        const ImageLayout layout = ImageLayout::Fit(w, h);
        std::vector<std::uint32_t> image = Noise(21);
        auto show = [&](const ImageRect& changed) {
            for (int y = changed.top; y < changed.bottom; ++y) {
                std::memcpy(present->Image() + y * kImageWidth + changed.left,
                            image.data() + y * kImageWidth + changed.left,
                            static_cast<std::size_t>(changed.right - changed.left) * 4);
            }
            present->Upload(changed);
            present->Show(layout, changed);
            present->Finish();
        };
        present->ClearBorders(layout);
        show(ImageRect{});
        const auto pump = [] {
            SDL_Event e;
            while (SDL_WaitEventTimeout(&e, 20)) {
            }
        };
        EXPECT_TRUE(Shows(pump, screen_, 0, 0, w, Scaled(image, w, h))) << "full screen";
        for (const ImageRect& changed : {ImageRect{100, 50, 137, 71}, ImageRect{601, 433, 640, 480},
                                         ImageRect{0, 0, 3, 480}, ImageRect{300, 200, 301, 201}}) {
            Paint(image, changed, 40 + changed.left);
            show(changed);
        }
        EXPECT_TRUE(Shows(pump, screen_, 0, 0, w, Scaled(image, w, h))) << "after partial frames";
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
}

TEST_F(PresentWindow, ShowsEveryFrameScaledWholeWithBlackAround) {
    if (OnWayland()) GTEST_SKIP() << "for an X server: weston places windows itself";
    const int w = screen_.Width();
    const int h = screen_.Height();
    // The script's screen leaves borders at x3 full screen, and room for windows at x1 and x2.
    ASSERT_GE(w, 3 * kImageWidth + 2);
    ASSERT_GE(h, 3 * kImageHeight + 2);
    auto platform = CreateSdlPlatform();
    ASSERT_NE(platform, nullptr);
    std::vector<std::uint32_t> image = Noise(1);
    platform->Present(image.data(), ImageRect{});  // before there is a window: kept for it
    platform->ShowWindow(true, 0);
    EXPECT_TRUE(Shows(*platform, screen_, 0, 0, w, Scaled(image, w, h))) << "full screen";

    // Frames that differ in a part only, one at an edge of the image.
    for (const ImageRect& changed : {ImageRect{100, 50, 137, 71}, ImageRect{601, 433, 640, 480}}) {
        Paint(image, changed, 2 + changed.left);
        platform->Present(image.data(), changed);
        EXPECT_TRUE(Shows(*platform, screen_, 0, 0, w, Scaled(image, w, h))) << "after " << changed.left;
    }

    // Another window goes over and away: the part it hid comes back.
    screen_.CoverAndUncover(w / 2 - 150, h / 2 - 100, 300, 200);
    EXPECT_TRUE(Shows(*platform, screen_, 0, 0, w, Scaled(image, w, h))) << "uncovered";

    // Windows at x2 and x1; with no window manager each is the image's size, centred.
    for (const int scale : {2, 1}) {
        platform->ShowWindow(false, scale);
        const int ww = kImageWidth * scale;
        const int wh = kImageHeight * scale;
        EXPECT_TRUE(Shows(*platform, screen_, (w - ww) / 2, (h - wh) / 2, ww, Scaled(image, ww, wh)))
            << "window x" << scale;
        Paint(image, {0, 0, 640, 1}, 10 + scale);
        platform->Present(image.data(), {0, 0, 640, 1});
        EXPECT_TRUE(Shows(*platform, screen_, (w - ww) / 2, (h - wh) / 2, ww, Scaled(image, ww, wh)))
            << "a frame in the window x" << scale;
    }

    platform->SetFullscreen(true);
    EXPECT_TRUE(Shows(*platform, screen_, 0, 0, w, Scaled(image, w, h))) << "full screen again";
}

}  // namespace
}  // namespace zarvo::platform
