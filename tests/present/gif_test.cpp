// The animated GIF: what a decoder shows is every frame exactly, for as long as it was given,
// however many colours a frame has, and a small change costs a small piece.
#include "present/gif.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/gif_decode.hpp"
#include "support/temp_folder.hpp"

namespace zarvo::present {
namespace {

constexpr int kWidth = 300;  // wider than a palette: a single row is cut too
constexpr int kHeight = 20;

std::vector<std::uint8_t> Encode(const std::vector<std::pair<Surface, int>>& frames) {
    GifAnimation gif(kWidth, kHeight);
    for (const auto& [frame, hundredths] : frames) EXPECT_TRUE(gif.Add(frame, hundredths));
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(gif.Finish(bytes, error)) << error;
    return bytes;
}

test::DecodedGif Decode(const std::vector<std::uint8_t>& bytes) {
    test::TempFolder folder;
    folder.WriteFile("a.gif", std::string(bytes.begin(), bytes.end()));
    return test::DecodeGif(folder.Path() + "a.gif");
}

TEST(GifAnimationTest, ShowsEveryFrameExactlyForItsTimeAndJoinsEqualOnes) {
    // Every pixel a colour of its own: far more than one palette holds, in every row.
    Surface many(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) many.SetPixel(x, y, MakeRgb(x, y * 9, (x * 7 + y) & 255));
    Surface dot = many;
    dot.SetPixel(150, 10, 0x123456);
    // Stripes, then the same stripes moved by a pixel: runs of pixels that kept their colour,
    // short and long, beside pixels that changed.
    Surface stripes = dot;
    for (int y = 2; y < 18; ++y)
        for (int x = 10; x < 290; ++x) stripes.SetPixel(x, y, (x / 3) % 2 != 0 ? 0x00FF00 : 0x008000);
    Surface moved = stripes;
    for (int y = 2; y < 18; ++y)
        for (int x = 10; x < 200; ++x) moved.SetPixel(x, y, ((x + 1) / 3) % 2 != 0 ? 0x00FF00 : 0x008000);
    const Surface black(kWidth, kHeight);

    const test::DecodedGif gif =
        Decode(Encode({{many, 150}, {dot, 10}, {dot, 10}, {stripes, 10}, {moved, 10}, {black, 300}}));
    ASSERT_EQ(gif.error, "");
    EXPECT_EQ(gif.width, kWidth);
    EXPECT_EQ(gif.height, kHeight);
    EXPECT_TRUE(gif.loops);
    EXPECT_TRUE(gif.firstFrameCovered);
    EXPECT_TRUE(gif.onlyKeepDisposal);
    EXPECT_GT(gif.pieces, gif.frames.size());  // the first frame took several palettes
    const std::vector<std::pair<const Surface*, int>> expected{
        {&many, 150}, {&dot, 20}, {&stripes, 10}, {&moved, 10}, {&black, 300}};
    ASSERT_EQ(gif.frames.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(gif.frames[k].hundredths, expected[k].second) << "frame " << k;
        EXPECT_TRUE(gif.frames[k].picture.Pixels() == expected[k].first->Pixels()) << "frame " << k;
    }
}

TEST(GifAnimationTest, APixelChangedCostsAFewBytesNotAFrame) {
    Surface still(kWidth, kHeight, 0x406080);
    for (int x = 0; x < kWidth; x += 2) still.SetPixel(x, x % kHeight, 0xFFFFFF);
    Surface dot = still;
    dot.SetPixel(77, 7, 0xFF0000);
    const std::size_t one = Encode({{still, 10}}).size();
    const std::size_t two = Encode({{still, 10}, {dot, 10}}).size();
    EXPECT_LT(two - one, 40u);
}

TEST(GifAnimationTest, AFrameOfAnotherSizeIsRefused) {
    GifAnimation gif(kWidth, kHeight);
    EXPECT_FALSE(gif.Add(Surface(kWidth, kHeight + 1), 10));
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(gif.Finish(bytes, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace zarvo::present
