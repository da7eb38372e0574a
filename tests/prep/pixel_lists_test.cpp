/*
 * Checks the constant pixel tables for the jockey's silks, and the frame table that places jockey
 * and cap, without drawing anything. The silk tables hold one digit string per animation frame;
 * Decode turns a string into a set of points, and ExpectWellFormed uses that set to find malformed
 * or repeated entries. Further tests pin which patterns have lists, which share them, and a few
 * known shapes. The last test instead walks the frame rows in order.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "prep/silk_pixel_lists.hpp"
#include "present/art/frame_table.hpp"

namespace zarvo {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// Two digits give x and two give y, so "0403" is the point (4, 3). The bound i + 4 <= size leaves
// out an incomplete last group instead of reading past the end, and the set merges repeated
// points, which ExpectWellFormed relies on.
Pixels Decode(std::string_view list) {
    Pixels out;
    for (std::size_t i = 0; i + 4 <= list.size(); i += 4) {
        out.insert(
            {(list[i] - '0') * 10 + (list[i + 1] - '0'), (list[i + 2] - '0') * 10 + (list[i + 3] - '0')});
    }
    return out;
}

// Every list is whole four-digit groups, with no pixel twice and every pixel inside the
// jockey's 22-pixel-wide pose.
void ExpectWellFormed(std::string_view list, const std::string& what) {
    EXPECT_EQ(list.size() % 4, 0u) << what;
    // The assertion leaves this helper at the first non-digit, before Decode does arithmetic on
    // it; the calling test carries on with its next list.
    for (char c : list) ASSERT_TRUE(c >= '0' && c <= '9') << what;
    const Pixels pixels = Decode(list);
    // Four characters per distinct point: frame 0's body has 23 points and so 92 characters, while
    // one repeat would leave 22 points against 92.
    EXPECT_EQ(pixels.size() * 4, list.size()) << what << ": a pixel twice";
    for (auto [x, y] : pixels) {
        EXPECT_LT(x, present::art::kJockeyWidth) << what;
        EXPECT_LT(y, 21) << what;
    }
}

TEST(SilkPixelLists, AreWellFormed) {
    for (int f = 0; f < 14; ++f) {
        const auto i = static_cast<std::size_t>(f);
        ExpectWellFormed(prep::BodyPixels[i], "body frame " + std::to_string(f));
        ExpectWellFormed(prep::SleevePixels[i], "sleeves frame " + std::to_string(f));
        EXPECT_FALSE(prep::BodyPixels[i].empty());
        EXPECT_FALSE(prep::SleevePixels[i].empty());
        for (std::size_t p = 0; p < prep::BodyPatternPixels.size(); ++p) {
            ExpectWellFormed(prep::BodyPatternPixels[p][i], "body pattern " + std::to_string(p));
        }
        for (std::size_t p = 0; p < prep::SleevePatternPixels.size(); ++p) {
            ExpectWellFormed(prep::SleevePatternPixels[p][i], "sleeve pattern " + std::to_string(p));
        }
    }
}

TEST(SilkPixelLists, PatternsWithListsAndWithout) {
    const std::set<std::size_t> drawn = {0, 1, 2, 3, 4, 6, 7, 8, 9, 12, 14, 15, 16};
    ASSERT_EQ(prep::BodyPatternPixels.size(), 17u);  // 17 and 18 lie beyond: nothing drawn
    for (std::size_t p = 0; p < prep::BodyPatternPixels.size(); ++p) {
        for (std::size_t f = 0; f < 14; ++f) {
            // Exactly one of the two must hold: patterns 5, 10, 11 and 13 have an empty string in
            // all fourteen frames, the others in none.
            EXPECT_EQ(prep::BodyPatternPixels[p][f].empty(), !drawn.count(p))
                << "pattern " << p << " frame " << f;
        }
    }
    ASSERT_EQ(prep::SleevePatternPixels.size(), 2u);
    for (std::size_t f = 0; f < 14; ++f) {
        EXPECT_FALSE(prep::SleevePatternPixels[0][f].empty());
        EXPECT_FALSE(prep::SleevePatternPixels[1][f].empty());
    }
}

TEST(SilkPixelLists, SharedPatterns) {
    for (std::size_t f = 0; f < 14; ++f) {
        EXPECT_EQ(prep::BodyPatternPixels[6][f], prep::BodyPatternPixels[8][f]) << f;
        EXPECT_EQ(prep::BodyPatternPixels[6][f], prep::BodyPatternPixels[9][f]) << f;
        EXPECT_EQ(prep::BodyPatternPixels[7][f], prep::BodyPatternPixels[12][f]) << f;
    }
    // Without this, the equalities above would also hold if the whole table were one repeated
    // shape.
    EXPECT_NE(prep::BodyPatternPixels[6][0], prep::BodyPatternPixels[7][0]);
}

TEST(SilkPixelLists, TheGallopFramesShareTheirJacket) {
    for (std::size_t f = 1; f < 4; ++f) {
        EXPECT_EQ(prep::BodyPixels[f], prep::BodyPixels[0]);
        EXPECT_EQ(prep::SleevePixels[f], prep::SleevePixels[0]);
    }
    EXPECT_NE(prep::BodyPixels[4], prep::BodyPixels[0]);
}

TEST(SilkPixelLists, FrameZeroBodyCoversItsBox) {
    const Pixels body = Decode(prep::BodyPixels[0]);
    int minX = 99, maxX = 0, minY = 99, maxY = 0;
    for (auto [x, y] : body) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    EXPECT_EQ(minX, 1);
    EXPECT_EQ(maxX, 8);
    EXPECT_EQ(minY, 3);
    EXPECT_EQ(maxY, 6);
    // The box from (1, 3) to (8, 6) has 8 * 4 = 32 cells, so 23 points leave gaps; the missing
    // corner (1, 3) is one of them.
    EXPECT_EQ(body.size(), 23u);
    EXPECT_TRUE(body.count({2, 3}));
    EXPECT_TRUE(body.count({8, 5}));
    EXPECT_FALSE(body.count({1, 3}));
}

TEST(SilkPixelLists, KnownPixels) {
    // Pattern 0 is a band two pixels wide across the body: columns 4 and 5 in frame 0.
    EXPECT_EQ(Decode(prep::BodyPatternPixels[0][0]),
              (Pixels{{4, 3}, {5, 3}, {4, 4}, {5, 4}, {4, 5}, {5, 5}, {4, 6}, {5, 6}}));
    // Pattern 7 is five dots in a quincunx.
    EXPECT_EQ(Decode(prep::BodyPatternPixels[7][0]), (Pixels{{2, 3}, {6, 3}, {4, 4}, {2, 5}, {6, 5}}));
    // Sleeve pattern 0 is a band two pixels long on the arm.
    EXPECT_EQ(Decode(prep::SleevePatternPixels[0][0]), (Pixels{{9, 7}, {9, 8}}));
    EXPECT_EQ(Decode(prep::SleevePatternPixels[1][13]), (Pixels{{8, 6}, {9, 6}, {10, 5}}));
    EXPECT_EQ(Decode(prep::BodyPatternPixels[4][13]), (Pixels{{8, 3}, {9, 3}}));
}

TEST(FrameTable, JockeyStripsTileTheJockeyPicture) {
    int top = 0;
    for (const present::art::FrameRow& row : present::art::FrameTable) {
        // The expected top is the sum of the heights so far, so a gap or an overlap between strips
        // fails at the first row it touches.
        EXPECT_EQ(row.jockeyTop, top);
        top += row.jockeyHeight;
        // The jockey and the cap stay inside the cell.
        EXPECT_LE(row.jockeyX + present::art::kJockeyWidth, present::art::kCellWidth);
        EXPECT_LE(row.jockeyY + row.jockeyHeight, present::art::kCellHeight);
        // capX counts from the jockey's left edge, not the cell's, hence the comparison with the
        // jockey's width.
        EXPECT_LE(row.capX + present::art::kCapWidth, present::art::kJockeyWidth);
    }
    EXPECT_EQ(top, 228);
}

}  // namespace
}  // namespace zarvo
