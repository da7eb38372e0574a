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

// A viewer waits a tenth of a second on a piece without a delay: every piece has a delay of its
// own, the frames keep their times, and one too short for its pieces runs over by what it
// says, never by more.
TEST(GifAnimationTest, EveryPieceWaitsItsOwnTimeAndTheFramesKeepTheirs) {
    Surface many(kWidth, kHeight);  // 256 x 20 colours: 21 pieces
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) many.SetPixel(x, y, MakeRgb(x, y * 9, (x * 7 + y) & 255));
    Surface few(kWidth, kHeight, 0x406080);
    for (int x = 0; x < 200; ++x) few.SetPixel(x, 3, MakeRgb(x, 0, 0));
    Surface other = many;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) other.SetPixel(x, y, many.Pixel(x, y) ^ 0x010101);
    struct Case {
        const char* what;
        std::vector<std::pair<const Surface*, int>> given;
        int overrun;  // what the pieces of a frame too short take beyond its time
    };
    const Case cases[] = {
        {"one piece a frame", {{&few, 10}, {&many, 300}}, 0},
        {"many pieces in time", {{&many, 150}, {&few, 10}, {&other, 100}}, 0},
        // 20 pieces of 2 and the last of 3, where 10 were given; twice.
        {"frames too short for their pieces", {{&many, 10}, {&few, 10}, {&other, 10}}, 2 * (43 - 10)},
    };
    for (const Case& c : cases) {
        GifAnimation gif(kWidth, kHeight);
        int given = 0;
        for (const auto& [frame, hundredths] : c.given) {
            ASSERT_TRUE(gif.Add(*frame, hundredths));
            given += hundredths;
        }
        std::vector<std::uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(gif.Finish(bytes, error)) << error;
        EXPECT_EQ(gif.Overrun(), c.overrun) << c.what;
        const test::DecodedGif decoded = Decode(bytes);
        ASSERT_EQ(decoded.error, "") << c.what;
        EXPECT_TRUE(decoded.buildUpClean) << c.what;
        int total = 0;
        for (const int hundredths : decoded.pieceHundredths) {
            EXPECT_GE(hundredths, GifAnimation::kPieceHundredths) << c.what;
            total += hundredths;
        }
        EXPECT_EQ(total, given + c.overrun) << c.what;
        ASSERT_EQ(decoded.frames.size(), c.given.size()) << c.what;
        for (std::size_t k = 0; k < c.given.size(); ++k) {
            EXPECT_TRUE(decoded.frames[k].picture.Pixels() == c.given[k].first->Pixels()) << c.what << k;
            if (c.overrun == 0) {
                EXPECT_EQ(decoded.frames[k].hundredths, c.given[k].second) << c.what << k;
            }
        }
    }
}

// A frame of more colours than one palette holds builds up piece by piece: the first piece is
// already most of what a player sees, the commonest colours, wherever they lie.
TEST(GifAnimationTest, AFrameBuildingUpShowsItsCommonestColoursFirst) {
    // 400 colours once each in the top left corner, then one colour beside them and one below,
    // which comes last of all.
    Surface frame(kWidth, kHeight, 0x80A040);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < kWidth; ++x) frame.SetPixel(x, y, x < 40 ? MakeRgb(x, y * 9, 1) : 0x406080);
    }
    const test::DecodedGif gif = Decode(Encode({{frame, 100}}));
    ASSERT_EQ(gif.error, "");
    ASSERT_EQ(gif.pieces, 2u);
    EXPECT_TRUE(gif.buildUpClean);
    ASSERT_EQ(gif.frames.size(), 1u);
    EXPECT_TRUE(gif.frames[0].picture.Pixels() == frame.Pixels());
    // The two common colours and 253 of the corner's, then the corner's other 147.
    EXPECT_EQ(gif.piecePixels[0], 3000u + 2600u + 253u);
    EXPECT_EQ(gif.piecePixels[1], 147u);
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
