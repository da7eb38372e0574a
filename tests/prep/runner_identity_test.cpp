/*
 * Pins which of the eight brackets a gate falls in and the colours used for caps, table rows, row
 * text and silks. Brackets collects BracketOf over a whole field, so that the expected division
 * can be written as one list for a field size. Values out of range are covered as well: they read
 * as bracket 0 or as black.
 */
#include "prep/runner_identity.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "present/primitives.hpp"

namespace zarvo {
namespace {

using present::MakeRgb;

std::vector<int> Brackets(int lastSlot) {
    std::vector<int> out;
    for (int slot = 0; slot <= lastSlot; ++slot) out.push_back(prep::BracketOf(slot, lastSlot));
    return out;
}

TEST(BracketTable, TwelveRunnersPairTheLastEightGates) {
    // Twelve runners leave 16 - 12 = 4 brackets with one gate each, slots 0 to 3; the other eight
    // slots pair up.
    EXPECT_EQ(Brackets(11), (std::vector<int>{0, 1, 2, 3, 4, 4, 5, 5, 6, 6, 7, 7}));
}

TEST(BracketTable, SixteenRunnersTwoPerBracket) {
    EXPECT_EQ(Brackets(15), (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7}));
}

TEST(BracketTable, UpToEightRunnersEachHaveTheirOwn) {
    for (int last = 4; last <= 7; ++last) {
        const std::vector<int> b = Brackets(last);
        for (int slot = 0; slot <= last; ++slot) EXPECT_EQ(b[static_cast<std::size_t>(slot)], slot);
    }
}

TEST(BracketTable, EveryFieldSizeUsesAllEightBracketsFromNineRunnersOn) {
    for (int last = 8; last <= 15; ++last) {
        const std::vector<int> b = Brackets(last);
        EXPECT_EQ(prep::BracketTable(last).size(), static_cast<std::size_t>(last + 1));
        EXPECT_EQ(b.front(), 0);
        EXPECT_EQ(b.back(), 7);
        // Starting at 0, ending at 7 and rising by at most one per slot together mean that no
        // bracket is skipped.
        for (std::size_t i = 1; i < b.size(); ++i) EXPECT_LE(b[i] - b[i - 1], 1);
        // Brackets from the (16 - n)-th on take two runners each.
        const int n = last + 1;
        int doubled = 0;
        for (std::size_t i = 1; i < b.size(); ++i) doubled += b[i] == b[i - 1] ? 1 : 0;
        // Each runner beyond eight doubles one bracket: 9 runners give one pair, 16 give eight.
        EXPECT_EQ(doubled, n - 8) << n << " runners";
    }
}

TEST(BracketTable, SmallFieldsAndOutsideSlotsReadAsBracketZero) {
    // Fields of up to four runners have an empty table, and so does one of seventeen; for the
    // small fields BracketOf answers 0 for a slot that has no entry.
    for (int last = -1; last <= 3; ++last) {
        EXPECT_TRUE(prep::BracketTable(last).empty());
        for (int slot = 0; slot <= 3; ++slot) EXPECT_EQ(prep::BracketOf(slot, last), 0);
    }
    EXPECT_TRUE(prep::BracketTable(16).empty());
    EXPECT_EQ(prep::BracketOf(12, 11), 0);
}

TEST(BracketColours, CapsAndRows) {
    const std::vector<present::Rgb> expected = {
        MakeRgb(255, 255, 255), MakeRgb(0, 0, 0),   MakeRgb(255, 0, 0),   MakeRgb(0, 0, 255),
        MakeRgb(255, 255, 0),   MakeRgb(0, 128, 0), MakeRgb(255, 165, 0), MakeRgb(255, 20, 147)};
    for (int b = 0; b < 8; ++b) EXPECT_EQ(prep::BracketColour(b), expected[static_cast<std::size_t>(b)]) << b;
    // Black is also bracket 1's own colour, so a black result alone does not tell an invalid
    // bracket from a valid one.
    EXPECT_EQ(prep::BracketColour(8), present::kBlack);
    EXPECT_EQ(prep::BracketColour(-1), present::kBlack);
}

TEST(BracketColours, TextIsBlackOnWhiteAndYellowRowsOnly) {
    for (int b = 0; b < 8; ++b) {
        const bool light = b == 0 || b == 4;
        EXPECT_EQ(prep::BracketTextColour(b), light ? present::kBlack : present::kWhite) << b;
    }
}

TEST(SilkColours, FourteenColoursThenBlack) {
    EXPECT_EQ(prep::SilkColour(0), MakeRgb(255, 255, 255));
    EXPECT_EQ(prep::SilkColour(6), MakeRgb(128, 0, 192));
    EXPECT_EQ(prep::SilkColour(9), MakeRgb(128, 96, 0));
    EXPECT_EQ(prep::SilkColour(11), MakeRgb(192, 128, 255));
    EXPECT_EQ(prep::SilkColour(13), MakeRgb(255, 160, 0));
    EXPECT_EQ(prep::SilkColour(14), present::kBlack);
    EXPECT_EQ(prep::SilkColour(255), present::kBlack);
}

}  // namespace
}  // namespace zarvo
