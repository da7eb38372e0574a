/*
 * Draws one framed box on a coloured ground and reads single pixels to pin where each ring falls.
 * Both corners passed in belong to the black box; the white lines lie one and three pixels outside
 * it, so x 100 to 150 puts them at 99 and 97 on the left, 151 and 153 on the right.
 */
#include "career/framed_box.hpp"

#include <gtest/gtest.h>

#include "platform/fake_platform.hpp"
#include "present/window.hpp"

namespace zarvo {
namespace {

TEST(FramedBox, TwoWhiteOutlinesWithTheBackgroundBetweenThemAroundABlackBox) {
    platform::FakePlatform p;
    present::Window w(p);
    // A ground that is neither black nor white lets the gap at 98 and 152 be told from box and
    // outlines.
    const present::Rgb ground = 0x336699;
    w.image.Fill(ground);
    DrawFramedBox(w, 100, 200, 150, 260);
    // Along a horizontal line through the middle, from the left.
    const int y = 230;
    EXPECT_EQ(w.image.Pixel(96, y), ground);
    EXPECT_EQ(w.image.Pixel(97, y), present::kWhite);
    EXPECT_EQ(w.image.Pixel(98, y), ground);
    EXPECT_EQ(w.image.Pixel(99, y), present::kWhite);
    EXPECT_EQ(w.image.Pixel(100, y), present::kBlack);
    EXPECT_EQ(w.image.Pixel(150, y), present::kBlack);
    EXPECT_EQ(w.image.Pixel(151, y), present::kWhite);
    EXPECT_EQ(w.image.Pixel(152, y), ground);
    EXPECT_EQ(w.image.Pixel(153, y), present::kWhite);
    EXPECT_EQ(w.image.Pixel(154, y), ground);
    // The corners of both outlines, and the box's own.
    EXPECT_EQ(w.image.Pixel(97, 197), present::kWhite);
    EXPECT_EQ(w.image.Pixel(153, 263), present::kWhite);
    EXPECT_EQ(w.image.Pixel(99, 199), present::kWhite);
    EXPECT_EQ(w.image.Pixel(98, 198), ground);
    EXPECT_EQ(w.image.Pixel(150, 260), present::kBlack);
    EXPECT_TRUE(w.Dirty());
}

}  // namespace
}  // namespace zarvo
