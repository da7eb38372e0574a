// The turf strip behind the race view: the infield hedge, the inside rail with a post every
// 24 px, and the grass with its mowing stripes. Everything repeats every 48 px so the view can
// scroll by a source offset alone; only the finish post breaks the pattern, far to the right
// where the scrolling view never looks.
#include <array>
#include <cstdint>
#include <string_view>

#include "present/art/art.hpp"
#include "present/art/art_grid.hpp"

namespace zarvo::present::art {
namespace {

constexpr int kStripWidth = kTurfWidth;
constexpr int kStripHeight = kTurfHeight;
constexpr int kRailTop = 13;   // first row of the top bar
constexpr int kRailFoot = 24;  // the row where the posts stand in the grass

// A small, fixed hash: the grass texture must be the same in every period and every run.
constexpr std::uint32_t Hash(int x, int y) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 0x9E3779B1u ^ static_cast<std::uint32_t>(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

Rgb Mix(Rgb a, Rgb b, int t, int of) {
    return MakeRgb(RedOf(a) + (RedOf(b) - RedOf(a)) * t / of, GreenOf(a) + (GreenOf(b) - GreenOf(a)) * t / of,
                   BlueOf(a) + (BlueOf(b) - BlueOf(a)) * t / of);
}

// One rail post and the stretch of rail beside it, 24 columns wide, from row kRailTop - 1.
// o outline, w white paint, s paint in shadow, g the grass shadow under the rail.
// clang-format off
constexpr std::array<std::string_view, 13> kRailBay = {
    "oooooooooooooooooooooooo",
    "wwwwwwwwwwwwwwwwwwwwwwww",
    "wwwwwwwwwwwwwwwwwwwwwwww",
    "ssssssssssssssssssssssss",
    "ooowwsoooooooooooooooooo",
    "..owwso.................",
    "..owwso.................",
    "..owwso.................",
    "..owwso.................",
    "..owwso.................",
    "..owwso.................",
    "..owwsogggg.............",
    "gggggggggggggggggggggggg",
};
// clang-format on

// The finish post: a round board on a pole, in red and white, five columns wide.
// r red, w white, p pole, s pole in shadow.
// clang-format off
constexpr std::array<std::string_view, 7> kFinishBoard = {
    ".rrr.",
    "rwwwr",
    "rwrwr",
    "rwwwr",
    ".rrr.",
    "..ps.",
    "..ps.",
};
// clang-format on

constexpr Rgb kInfieldFar = MakeRgb(112, 164, 96);
constexpr Rgb kHedge = MakeRgb(34, 92, 40);
constexpr Rgb kHedgeLight = MakeRgb(52, 118, 52);
constexpr Rgb kHedgeDark = MakeRgb(22, 66, 30);
constexpr Rgb kGrassA = MakeRgb(62, 150, 58);
constexpr Rgb kGrassB = MakeRgb(74, 164, 66);
constexpr Rgb kGrassFar = MakeRgb(50, 124, 50);

void PaintHedge(Surface& s) {
    for (int y = 0; y < kRailTop + 3; ++y) {
        for (int x = 0; x < kStripWidth; ++x) {
            const int px = x % kStripPeriod;
            // Rounded bushes along the top, 8 px apart, a little lighter where the sun falls.
            const int bump = (px % 8) - 4;
            const int crown = 2 + (bump * bump) / 6;
            Rgb c = y < crown ? kInfieldFar : kHedge;
            if (y >= crown && y < crown + 2) c = kHedgeLight;
            const std::uint32_t h = Hash(px, y);
            if (y >= crown + 2 && (h & 7) == 0) c = kHedgeDark;
            if (y >= crown + 2 && (h & 15) == 1) c = kHedgeLight;
            s.SetPixel(x, y, c);
        }
    }
}

void PaintGrass(Surface& s) {
    for (int y = kRailTop + 3; y < kStripHeight; ++y) {
        // Rows near the rail are further away: a little darker.
        const int depth = y < 64 ? 64 - y : 0;
        for (int x = 0; x < kStripWidth; ++x) {
            const int px = x % kStripPeriod;
            // Mowing stripes, leaning so the turf reads as seen from the stands.
            const bool stripe = ((px + (y / 3) * 1) % kStripPeriod) < kRailPostPitch;
            Rgb c = stripe ? kGrassA : kGrassB;
            c = Mix(c, kGrassFar, depth, 80);
            const std::uint32_t h = Hash(px, y);
            if ((h % 23) == 0) c = Mix(c, MakeRgb(120, 196, 96), 1, 2);
            if ((h % 29) == 1) c = Mix(c, MakeRgb(30, 90, 34), 1, 3);
            s.SetPixel(x, y, c);
        }
    }
}

void PaintRail(Surface& s) {
    const std::array<Ink, 4> inks = {{{'o', MakeRgb(40, 48, 44)},
                                      {'w', MakeRgb(250, 250, 246)},
                                      {'s', MakeRgb(196, 200, 204)},
                                      {'g', MakeRgb(40, 104, 44)}}};
    for (int x = 0; x < kStripWidth; x += kRailPostPitch) {
        PaintGrid(s, x, kRailTop - 1, kRailBay, inks);
    }
}

void PaintFinish(Surface& s) {
    const std::array<Ink, 4> inks = {{{'r', MakeRgb(220, 24, 32)},
                                      {'w', MakeRgb(255, 255, 255)},
                                      {'p', MakeRgb(244, 244, 244)},
                                      {'s', MakeRgb(176, 176, 184)}}};
    // The board stands above the hedge; its pole runs down past the rail into the grass.
    PaintGrid(s, kFinishPostLeft, 0, kFinishBoard, inks);
    const int pole = kFinishPostLeft + 2;
    for (int y = static_cast<int>(kFinishBoard.size()); y <= kRailFoot; ++y) {
        s.SetPixel(pole, y, MakeRgb(244, 244, 244));
        s.SetPixel(pole + 1, y, MakeRgb(176, 176, 184));
    }
    // The line across the course under the post, so a runner in any lane sees where it ends.
    for (int y = kRailFoot + 1; y < kStripHeight; ++y) {
        s.SetPixel(pole, y, MakeRgb(236, 240, 232));
        s.SetPixel(pole - 1, y, Mix(s.Pixel(pole - 1, y), kWhite, 1, 3));
        s.SetPixel(pole + 1, y, Mix(s.Pixel(pole + 1, y), kWhite, 1, 3));
    }
}

}  // namespace

void PaintTurfStrip(Surface& picture) {
    picture.Reset(kStripWidth, kStripHeight, kBlack);
    PaintHedge(picture);
    PaintGrass(picture);
    PaintRail(picture);
    PaintFinish(picture);
}

}  // namespace zarvo::present::art
