// The tutorial's mouse, whose buttons a flood fill lights one at a time, and the starting gate,
// through which the field must show and whose numbers must name the runners beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "present/art/art.hpp"
#include "resource_pictures.hpp"

namespace zarvo::test {
namespace {

using present::kBlack;

TEST(Mouse, EachButtonsFloodFillStaysInThatButton) {
    ResourcePictures r;
    const present::Surface& mouse = r.window.picMOUSE.picture;
    const auto left = FloodRegion(mouse, 20, 20);
    const auto right = FloodRegion(mouse, 55, 20);
    ASSERT_GE(left.size(), 300u);
    ASSERT_GE(right.size(), 300u);
    int leftMaxX = 0, rightMinX = 75;
    for (auto [x, y] : left) {
        leftMaxX = std::max(leftMaxX, x);
        EXPECT_EQ(mouse.Pixel(75 + x, y), kBlack) << "left fill outside the mouse at " << x << "," << y;
        EXPECT_LT(y, 60) << "left fill reached the body at " << x << "," << y;
    }
    for (auto [x, y] : right) {
        rightMinX = std::min(rightMinX, x);
        EXPECT_LT(x, 75) << "right fill ran into the mask half";
        EXPECT_EQ(mouse.Pixel(75 + x, y), kBlack) << "right fill outside the mouse at " << x << "," << y;
        EXPECT_LT(y, 60) << "right fill reached the body at " << x << "," << y;
    }
    EXPECT_LT(leftMaxX, rightMinX);
    // The buttons are light, so red on them is plain to see.
    for (auto [x, y] : {std::pair{20, 20}, std::pair{55, 20}}) {
        const present::Rgb c = mouse.Pixel(x, y);
        EXPECT_GT(present::RedOf(c) + present::GreenOf(c) + present::BlueOf(c), 500) << x << "," << y;
    }
}

TEST(Gate, TheFieldShowsThroughTheBars) {
    // At the start runner s stands at row 10 s + 8 under gate columns 1..42.
    ResourcePictures r;
    const present::Surface& gate = r.window.picGATE.picture;
    for (int s = 0; s < 16; ++s) {
        int open = 0;
        for (int y = 10 * s + 8; y < 10 * s + 40; ++y)
            for (int x = 1; x <= 42; ++x) open += gate.Pixel(present::art::kGateWidth + x, y) != kBlack;
        EXPECT_GE(open, 42 * 32 / 2) << "runner " << s;
    }
}

TEST(Gate, EveryStallHasItsFrame) {
    // Each runner's stall has bars across it: the gate covers something in every 10 rows.
    ResourcePictures r;
    const present::Surface& gate = r.window.picGATE.picture;
    for (int s = 0; s < 16; ++s) {
        int covered = 0;
        for (int y = 10 * s + 8; y < 10 * s + 18; ++y)
            for (int x = 0; x < 44; ++x) covered += gate.Pixel(44 + x, y) == kBlack;
        EXPECT_GE(covered, 44 * 3) << "stall " << s;
    }
}

// The rows of the horse's trunk in pose 0, the pose the field stands in at the gate: the rows
// of its mask at least 24 columns wide.
std::pair<int, int> BodyRows(const present::Surface& horseMask) {
    int first = -1, last = -1;
    for (int y = 0; y < 32; ++y) {
        int wide = 0;
        for (int x = 0; x < 42; ++x) wide += horseMask.Pixel(x, y) == kBlack;
        if (wide < 24) continue;
        if (first < 0) first = y;
        last = y;
    }
    return {first, last};
}

// Bands of consecutive rows holding the numbers' ink.
std::vector<std::pair<int, int>> NumberBands(const present::Surface& gate) {
    std::vector<std::pair<int, int>> bands;
    for (int y = 0; y < gate.Height(); ++y) {
        bool ink = false;
        for (int x = 0; x < present::art::kGateWidth; ++x)
            ink |= gate.Pixel(x, y) == present::MakeRgb(16, 16, 16);
        if (!ink) continue;
        if (!bands.empty() && bands.back().second == y - 1) {
            bands.back().second = y;
        } else {
            bands.push_back({y, y});
        }
    }
    return bands;
}

TEST(Gate, EachNumberSitsBesideTheBodyOfTheRunnerItNames) {
    // Runner s's sprite starts at row 10 s + 8; the number of its stall must lie level with its
    // body, and only the eight stalls every field fills are numbered.
    ResourcePictures r;
    const auto [bodyTop, bodyBottom] = BodyRows(r.window.picUMAM.picture);
    ASSERT_GE(bodyTop, 0);
    ASSERT_GE(bodyBottom - bodyTop, 5) << "no trunk found in the horse's mask";
    const auto bands = NumberBands(r.window.picGATE.picture);
    ASSERT_EQ(bands.size(), 8u);
    for (int s = 0; s < 8; ++s) {
        const auto [top, bottom] = bands[static_cast<std::size_t>(s)];
        EXPECT_GE(top, 10 * s + 8 + bodyTop) << "number " << s + 1;
        EXPECT_LE(bottom, 10 * s + 8 + bodyBottom) << "number " << s + 1;
        EXPECT_GE(bottom - top, 4) << "number " << s + 1 << " is cut";
    }
}

}  // namespace
}  // namespace zarvo::test
