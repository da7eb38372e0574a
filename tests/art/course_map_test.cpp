// The course map: the player's disc, placed section by section along the course for every race
// length, always lands on the track; the finish is marked; the distance text has a plain corner.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "resource_pictures.hpp"

namespace zarvo::test {
namespace {

using present::Rgb;

int Rounded(double v) {
    return static_cast<int>(std::nearbyint(v));
}  // halves to even

// Every dot position of a race of d metres, from the start to the line, section by section.
std::set<std::pair<int, int>> DotsOfRace(int d) {
    int section = d <= 1400 ? 0 : d <= 1600 ? 3 : d <= 2000 ? 5 : 7;
    std::set<std::pair<int, int>> dots;
    for (int r = 0; r <= d; ++r) {
        int x = 0, y = 0, v = 0, next = section;
        switch (section) {
            case 0:
                x = Rounded((r - d + 1400) / 5.0), y = 70;
                break;
            case 7:
                v = Rounded((r - d + 2600) / 5.0), x = 180 + v, y = 70, next = v >= 120 ? 6 : 7;
                break;
            case 6:
                v = Rounded((d - r - 1600) / 6.7), x = 300, y = 10 + v, next = v <= 0 ? 3 : 6;
                break;
            case 5:
                v = Rounded((d - r - 1200) / 5.0), x = 140 + v, y = 10, next = v <= 0 ? 4 : 5;
                break;
            case 4:
                v = Rounded((r + 1200 - d) / 8.3), x = 140, y = 10 + v, next = v >= 60 ? 1 : 4;
                break;
            case 3:
                v = Rounded((d - r - 1000) / 5.0), x = 180 + v, y = 10, next = v <= 0 ? 2 : 3;
                break;
            case 2:
                v = Rounded((r + 1000 - d) / 8.3), x = 180, y = 10 + v, next = v >= 60 ? 1 : 2;
                break;
            default:
                v = Rounded((r - d + 500) / 5.0), x = 180 + v, y = 70;
                break;
        }
        dots.insert({x, y});
        section = next;
    }
    return dots;
}

class CourseMap : public ::testing::Test {
  protected:
    ResourcePictures r;
    const present::Surface& map = r.window.picMAP.picture;
    // The racing surface, taken from the middle of the back straight.
    Rgb Track() const { return map.Pixel(230, 10); }
    bool OnFinishLine(int x, int y, Rgb c) const {
        return x >= 279 && x <= 281 && y >= 67 && y <= 73 &&
               (c == present::kWhite || c == present::MakeRgb(24, 24, 24));
    }
};

TEST_F(CourseMap, TheTrackStandsOutFromTheGroundAroundIt) {
    EXPECT_NE(Track(), map.Pixel(60, 40));   // outside the course
    EXPECT_NE(Track(), map.Pixel(250, 62));  // the infield
    EXPECT_NE(Track(), map.Pixel(160, 40));  // between the two left bends
}

TEST_F(CourseMap, EveryDotOfEveryRaceLengthLiesOnTheTrack) {
    for (int d = 1000; d <= 3600; d += 100) {
        for (auto [x, y] : DotsOfRace(d)) {
            if (x < 0) {
                // A long race starts out beyond the map's left edge, on the home straight's run-off.
                EXPECT_EQ(y, 70) << d << " m";
                continue;
            }
            const Rgb c = map.Pixel(x, y);
            EXPECT_TRUE(c == Track() || OnFinishLine(x, y, c)) << d << " m: dot at " << x << "," << y;
        }
    }
    // The run-off leaves the picture along the home straight.
    EXPECT_EQ(map.Pixel(0, 70), Track());
}

TEST_F(CourseMap, TheCalendarsRaceLengthsStartWhereTheSectionTableSays) {
    EXPECT_TRUE(DotsOfRace(2400).count({220, 70}));
    EXPECT_TRUE(DotsOfRace(1800).count({260, 10}));
    EXPECT_TRUE(DotsOfRace(1850).count({270, 10}));
    for (int d : {1200, 1400, 1600, 1800, 1850, 2000, 2200, 2400, 2500, 3000, 3200}) {
        for (auto [x, y] : DotsOfRace(d)) {
            ASSERT_GE(x, 0) << d;
            const Rgb c = map.Pixel(x, y);
            EXPECT_TRUE(c == Track() || OnFinishLine(x, y, c)) << d << " m: dot at " << x << "," << y;
        }
    }
}

TEST_F(CourseMap, TheFinishIsMarkedAt280) {
    int marked = 0;
    for (int y = 67; y <= 73; ++y) marked += map.Pixel(280, y) != Track();
    EXPECT_GE(marked, 5);
    EXPECT_EQ(map.Pixel(270, 70), Track());
}

TEST_F(CourseMap, NothingRedIsNearAnyDot) {
    // The disc is red with a dark red rim: it must not sink into anything of its own colour.
    auto reddish = [](Rgb c) {
        const int r = present::RedOf(c), g = present::GreenOf(c), b = present::BlueOf(c);
        return r > 96 && g < r / 2 && b < r / 2;
    };
    std::set<std::pair<int, int>> all;
    for (int d = 1000; d <= 3600; d += 100) {
        const auto dots = DotsOfRace(d);
        all.insert(dots.begin(), dots.end());
    }
    for (auto [cx, cy] : all) {
        for (int y = cy - 7; y <= cy + 7; ++y) {
            for (int x = cx - 7; x <= cx + 7; ++x) {
                if (!map.Contains(x, y)) continue;
                ASSERT_FALSE(reddish(map.Pixel(x, y))) << "near " << cx << "," << cy << ": " << x << "," << y;
            }
        }
    }
}

TEST_F(CourseMap, TheTopLeftCornerIsPlainAndLightForTheDistanceText) {
    // "Last 3600m" in the 16-pixel font is 80 pixels wide.
    const Rgb corner = map.Pixel(0, 0);
    const int light =
        (present::RedOf(corner) * 3 + present::GreenOf(corner) * 6 + present::BlueOf(corner)) / 10;
    EXPECT_GT(light, 170);
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 96; ++x) ASSERT_EQ(map.Pixel(x, y), corner) << x << "," << y;
}

}  // namespace
}  // namespace zarvo::test
