#include "platform/sdl/image_layout.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/captured_pointer.hpp"

namespace zarvo::platform {
namespace {

struct FitCase {
    int width, height;
    int scale, left, top;
};

TEST(ImageLayout, TheLargestWholeFactorCentredOnAnyDesktop) {
    const FitCase cases[] =
        {
            {640, 480, 1, 0, 0},     {1920, 1080, 2, 320, 60}, {2560, 1440, 3, 320, 0},
            {1280, 1024, 2, 0, 32},  {1279, 960, 1, 319, 240}, {3840, 2160, 4, 640, 120},
            {600, 400, 1, -20, -40},  // smaller than the image: centred, cut on every side
        };
    for (const FitCase& c : cases) {
        const ImageLayout l = ImageLayout::Fit(c.width, c.height);
        EXPECT_EQ(l.scale, c.scale) << c.width << "x" << c.height;
        EXPECT_EQ(l.left, c.left) << c.width << "x" << c.height;
        EXPECT_EQ(l.top, c.top) << c.width << "x" << c.height;
    }
}

TEST(ImageLayout, ClicksLandOnTheImagePixelUnderThemAndTheWayBackToo) {
    const ImageLayout l = ImageLayout::Fit(1920, 1080);  // x2 at (320, 60)
    int x = 0, y = 0;
    l.WindowToImage(320, 60, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    l.WindowToImage(321 + 2 * 317, 61 + 2 * 316, x, y);
    EXPECT_EQ(x, 317);
    EXPECT_EQ(y, 316);
    // The black border clamps to the image's edge, on the left as well as the right.
    l.WindowToImage(10, 1079, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 479);
    l.WindowToImage(1919, 59, x, y);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 0);
    int wx = 0, wy = 0;
    for (const auto& [ix, iy] : {std::pair{0, 0}, std::pair{639, 479}, std::pair{320, 240}}) {
        l.ImageToWindow(ix, iy, wx, wy);
        l.WindowToImage(wx, wy, x, y);
        EXPECT_EQ(x, ix);
        EXPECT_EQ(y, iy);
    }
}

// A 640 x 480 test image where every pixel names its own position.
std::vector<std::uint32_t> NumberedImage() {
    std::vector<std::uint32_t> image(kImageWidth * kImageHeight);
    for (int y = 0; y < kImageHeight; ++y)
        for (int x = 0; x < kImageWidth; ++x)
            image[y * kImageWidth + x] = static_cast<std::uint32_t>(y << 12 | x);
    return image;
}

TEST(ImageLayout, ScalingWritesEachPixelAsASquareAndOnlyTheAreaAskedFor) {
    const std::vector<std::uint32_t> image = NumberedImage();
    for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{2560, 1440}, std::pair{600, 400}}) {
        const ImageLayout l = ImageLayout::Fit(w, h);
        constexpr std::uint32_t kUntouched = 0xDEADBEEF;
        std::vector<std::uint32_t> window(static_cast<std::size_t>(w) * h, kUntouched);
        const ImageRect area{100, 50, 137, 71};
        ScaleInto(image.data(), area, l, window.data(), w);
        const WindowRect out = l.WindowArea(area);
        for (int wy = 0; wy < h; ++wy) {
            for (int wx = 0; wx < w; ++wx) {
                const std::uint32_t got = window[static_cast<std::size_t>(wy) * w + wx];
                const bool inside =
                    wx >= out.x && wx < out.x + out.width && wy >= out.y && wy < out.y + out.height;
                if (!inside) {
                    ASSERT_EQ(got, kUntouched) << w << "x" << h << " at " << wx << "," << wy;
                    continue;
                }
                int ix = 0, iy = 0;
                l.WindowToImage(wx, wy, ix, iy);
                ASSERT_EQ(got, image[iy * kImageWidth + ix]) << w << "x" << h << " at " << wx << "," << wy;
            }
        }
    }
    // Cut by a window smaller than the image, the whole image still fills it edge to edge.
    const ImageLayout small = ImageLayout::Fit(600, 400);
    std::vector<std::uint32_t> window(600 * 400, 0);
    ScaleInto(image.data(), ImageRect{}, small, window.data(), 600);
    EXPECT_EQ(window[0], image[40 * kImageWidth + 20]);
    EXPECT_EQ(window[600 * 400 - 1], image[439 * kImageWidth + 619]);
}

TEST(CapturedPointer, MovesByWholeImagePixelsKeepingTheRestAndComesBackFromTheEdges) {
    const ImageLayout l = ImageLayout::Fit(1920, 1080);  // x2
    CapturedPointer p;
    p.Begin(960, 540);
    int x = 320, y = 240;
    // Three one-pixel motions at x2 are one image pixel and a half kept for later.
    for (int wx : {961, 962, 963}) EXPECT_FALSE(p.Move(wx, 540, l, x, y));
    EXPECT_EQ(x, 321);
    EXPECT_FALSE(p.Move(964, 540, l, x, y));
    EXPECT_EQ(x, 322);
    // Far from the middle: sent back there, and the way back is not counted as motion.
    EXPECT_TRUE(p.Move(964, 200, l, x, y));
    EXPECT_EQ(y, 240 - 170);
    EXPECT_EQ(p.centreX, 960);
    EXPECT_EQ(p.centreY, 540);
    EXPECT_FALSE(p.Move(960, 530, l, x, y));
    EXPECT_EQ(x, 322);
    EXPECT_EQ(y, 70 - 5);
    // The game's cursor stops at the image's edge however far the pointer goes.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(p.Move(400, 540, l, x, y));
    EXPECT_EQ(x, 0);
}

TEST(CapturedPointer, LockedMovesByTheReportedMotionAsAFreeOneDoes) {
    const ImageLayout l = ImageLayout::Fit(1280, 960);  // x2
    CapturedPointer p;
    p.Begin(0, 0);
    int x = 320, y = 240;
    // Odd motions at x2: the halves add up, in either direction.
    p.MoveBy(3, -1, l, x, y);
    EXPECT_EQ(x, 321);
    EXPECT_EQ(y, 240);
    p.MoveBy(1, -1, l, x, y);
    EXPECT_EQ(x, 322);
    EXPECT_EQ(y, 239);
    p.MoveBy(-5, 0, l, x, y);
    EXPECT_EQ(x, 320);
    // Held at the image's edge.
    p.MoveBy(5000, 5000, l, x, y);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 479);
    p.MoveBy(-3, 0, l, x, y);
    EXPECT_EQ(x, 638);
    // Starting again forgets the half kept.
    p.MoveBy(1, 0, l, x, y);
    p.Begin(0, 0);
    p.MoveBy(1, 0, l, x, y);
    EXPECT_EQ(x, 638);
}

}  // namespace
}  // namespace zarvo::platform
