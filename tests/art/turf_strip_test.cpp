// The turf strip: one pattern every 48 px wherever the scrolling view looks, a rail post every
// 24 px, and the finish post at columns 458..462 and nowhere else.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "resource_pictures.hpp"

namespace zarvo::test {
namespace {

using present::Rgb;

bool InFinishPost(int x) {
    return x >= 458 && x <= 462;
}

bool ColumnsEqual(const present::Surface& s, int a, int b) {
    for (int y = 0; y < s.Height(); ++y)
        if (s.Pixel(a, y) != s.Pixel(b, y)) return false;
    return true;
}

TEST(TurfStrip, RepeatsEvery48PixelsExceptAtTheFinishPost) {
    ResourcePictures r;
    const present::Surface& strip = r.window.picBACK.picture;
    for (int x = 0; x + 48 < strip.Width(); ++x) {
        if (InFinishPost(x) || InFinishPost(x + 48)) continue;
        EXPECT_TRUE(ColumnsEqual(strip, x, x + 48)) << "column " << x;
    }
}

TEST(TurfStrip, TheFinishPostStandsAtColumns458To462) {
    ResourcePictures r;
    const present::Surface& strip = r.window.picBACK.picture;
    for (int x = 458; x <= 462; ++x) {
        EXPECT_FALSE(ColumnsEqual(strip, x, x - 48)) << "column " << x << " shows nothing of the post";
    }
    // The post is mostly white and red, visible against the turf and the rail.
    int red = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 458; x <= 462; ++x) {
            const Rgb c = strip.Pixel(x, y);
            red += present::RedOf(c) > 180 && present::GreenOf(c) < 80;
        }
    EXPECT_GE(red, 6);
}

TEST(TurfStrip, TheRailHasAPostEvery24Pixels) {
    // Some row of the rail cuts through the posts: there the brightest pixels come in runs that
    // start exactly 24 columns apart across the whole picture.
    ResourcePictures r;
    const present::Surface& strip = r.window.picBACK.picture;
    bool found = false;
    for (int y = 0; y < 40 && !found; ++y) {
        auto bright = [&](int x) {
            const Rgb c = strip.Pixel(x, y);
            return present::RedOf(c) > 200 && present::GreenOf(c) > 200 && present::BlueOf(c) > 200;
        };
        std::vector<int> starts;
        for (int x = 0; x < 456; ++x)
            if (bright(x) && (x == 0 || !bright(x - 1))) starts.push_back(x);
        if (starts.size() < 18) continue;
        bool even = true;
        for (std::size_t i = 1; i < starts.size(); ++i) even &= starts[i] - starts[i - 1] == 24;
        found = even && starts.front() < 24;
    }
    EXPECT_TRUE(found);
}

TEST(TurfStrip, TheTopIsTheRailAndTheRestIsGrass) {
    // Runners from lane -5 to 160 stand on grass: below the rail the strip is green.
    ResourcePictures r;
    const present::Surface& strip = r.window.picBACK.picture;
    for (int y = 30; y < 200; ++y)
        for (int x = 0; x < 450; ++x) {
            const Rgb c = strip.Pixel(x, y);
            ASSERT_GT(present::GreenOf(c), present::RedOf(c)) << x << "," << y;
            ASSERT_GT(present::GreenOf(c), present::BlueOf(c)) << x << "," << y;
        }
}

int Luma(Rgb c) {
    return (30 * present::RedOf(c) + 59 * present::GreenOf(c) + 11 * present::BlueOf(c)) / 100;
}

// Every coat must stand off the turf it runs on: its main colour at least 24 levels of luma
// from each colour that covers a twentieth of the strip (the olive once matched the grass).
TEST(TurfStrip, EveryCoatStandsOffTheGrass) {
    ResourcePictures r;
    const present::Surface& strip = r.window.picBACK.picture;
    std::map<Rgb, int> turf;
    for (int y = 0; y < strip.Height(); ++y)
        for (int x = 0; x < 480; ++x) ++turf[strip.Pixel(x, y)];
    const present::Surface& uma = r.window.picUMA.picture;
    int grasses = 0;
    for (int coat = 0; coat < 6; ++coat) {
        std::map<Rgb, int> count;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 42; ++x)
                if (const Rgb c = uma.Pixel(42 * coat + x, y); c != present::kBlack) ++count[c];
        Rgb main = present::kBlack;
        for (const auto& [c, n] : count)
            if (main == present::kBlack || n > count[main]) main = c;
        for (const auto& [grass, n] : turf) {
            if (n * 20 < 480 * strip.Height()) continue;
            grasses += coat == 0;
            EXPECT_GE(std::abs(Luma(main) - Luma(grass)), 24)
                << "coat " << coat << " against turf colour " << std::hex << grass;
        }
    }
    EXPECT_GE(grasses, 2) << "the strip's grass was not found";
}

}  // namespace
}  // namespace zarvo::test
