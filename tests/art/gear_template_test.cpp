// The hood and noseband template, pixel for pixel.
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "resource_pictures.hpp"

namespace zarvo::test {
namespace {

using present::kBlack;
using present::kWhite;

// The whole 16 x 22 template: X black, . white.
// clang-format off
constexpr std::array<std::string_view, 22> kExpected = {
    "XXXXX........XX.",  // hood mask | noseband mask
    "XXXXXX......XXXX",
    ".XXXXXX....XXXX.",
    ".XXX.......XXX..",
    ".XXX.XX.X...X...",
    "..XX.XX.XX.XXXXX",  // hood mask | noseband image
    "..XX....XXXXX..X",
    "..XXXXXXXX.X..XX",
    "..XXXXXXX..X.XXX",
    "...XXXXX...XXXXX",
    ".....XX.........",  // hood mask | the rest, white
    "XXXXXXXXXXX.....",  // hood image
    "X....XXXXXX.....",
    "XX....XXXXX.....",
    "XX..XXXXXXX.....",
    "XX..XXXXXXX.....",
    "XXX.XXXX.XX.....",
    "XXX.XXXX..X.....",
    "XXX......XX.....",
    "XXX.....XXX.....",
    "XXXXX..XXXX.....",
    "XXXXXXXXXXX.....",
};
// clang-format on

TEST(GearTemplate, IsPixelExact) {
    ResourcePictures r;
    const present::Surface& t = r.window.picBASOU.picture;
    ASSERT_EQ(t.Width(), 16);
    ASSERT_EQ(t.Height(), 22);
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(
                t.Pixel(x, y),
                kExpected[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == 'X' ? kBlack : kWhite)
                << x << "," << y;
}

TEST(GearTemplate, EachSeedFloodsOnlyItsOwnShape) {
    ResourcePictures r;
    const present::Surface& t = r.window.picBASOU.picture;
    const auto hood = FloodRegion(t, 1, 12);
    EXPECT_EQ(hood.size(), 30u);
    for (auto [x, y] : hood) EXPECT_TRUE(x < 11 && y >= 11) << x << "," << y;
    const auto band = FloodRegion(t, 13, 6);
    EXPECT_EQ(band.size(), 5u);
    for (auto [x, y] : band) EXPECT_TRUE(x >= 11 && y >= 5 && y < 10) << x << "," << y;
}

}  // namespace
}  // namespace zarvo::test
