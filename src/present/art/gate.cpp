// The starting gate seen from the side: sixteen stalls, one every 10 rows, each framing the
// body of the runner that starts in it, with its rear door, its front door and the overhead
// bar. Between the bars the field shows through. Only the stalls every field fills carry a
// number: the picture is the same whatever the field, and a numbered empty stall would lie.
#include <array>
#include <string_view>

#include "present/art/art.hpp"
#include "present/art/art_grid.hpp"

namespace zarvo::present::art {
namespace {

constexpr int kGateHeight = kTurfHeight;  // as tall as the race view
constexpr int kStalls = 16;
constexpr int kStallPitch = 10;
// A runner's sprite starts at row lane + 8 and its body lies 12 to 24 rows below that, so the
// stall round the body of lane 0 starts 10 rows below the sprite.
constexpr int kFirstStallRow = 18;
constexpr int kNumberedStalls = 8;  // the smallest field

// One stall, 44 columns wide, from 10 rows below its runner's sprite row; the next stall covers all but its
// first ten rows. The overhead bar runs along the runner's back, the stall number sits on the
// rear door beside the body, and the front door is two bars the heads show between.
// o outline, m metal, s metal in shadow, n number plate.
// clang-format off
constexpr std::array<std::string_view, 10> kStall = {
    ".mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm.",
    ".ssssssssssssssssssssssssssssssssssssssssss.",
    ".nnnnnnnnn..........................om..om..",
    ".nnnnnnnnn..........................om..om..",
    ".nnnnnnnnn..........................om..om..",
    ".nnnnnnnnn..........................om..om..",
    ".nnnnnnnnn..........................om..om..",
    ".nnnnnnnnn..........................om..om..",
    ".nnnnnnnnn..........................om..om..",
    "....................................om..om..",
};
// clang-format on

// The roof beam above the first stall.
// clang-format off
constexpr std::array<std::string_view, 8> kRoof = {
    "oooooooooooooooooooooooooooooooooooooooooooo",
    "ommmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmo",
    "ommmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmo",
    "osssssssssssssssssssssssssssssssssssssssssso",
    "oooooooooooooooooooooooooooooooooooooooooooo",
    ".om.................................om..om..",
    ".om.................................om..om..",
    ".om.................................om..om..",
};
// clang-format on

// The outer wall of the last stall, down to the sill the gate stands on.
// clang-format off
constexpr std::array<std::string_view, 22> kOuterWall = {
    ".mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm.",
    ".ssssssssssssssssssssssssssssssssssssssssss.",
    ".om.................................om..om..",
    ".om.................................om..om..",
    ".om.................................om..om..",
    ".om.................................om..om..",
    ".om.................................om..om..",
    ".om.................................om..om..",
    ".om.................................om..om..",
    ".om.................................om..om..",
    ".om.................................om..om..",
    ".om.................................om..om..",
    ".om.................................om..om..",
    ".om.................................om..om..",
    ".om.................................om..om..",
    ".om.................................om..om..",
    ".om.................................om..om..",
    "oooooooooooooooooooooooooooooooooooooooooooo",
    "ommmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmo",
    "osssssssssssssssssssssssssssssssssssssssssso",
    "oooooooooooooooooooooooooooooooooooooooooooo",
    "..ooo..............................ooo......",
};
// clang-format on

// Digits 3 wide and 5 high for the stall numbers.
// clang-format off
constexpr std::array<std::array<std::string_view, 5>, 10> kDigits = {{
    {"###", "#.#", "#.#", "#.#", "###"},
    {".#.", "##.", ".#.", ".#.", "###"},
    {"###", "..#", "###", "#..", "###"},
    {"###", "..#", ".##", "..#", "###"},
    {"#.#", "#.#", "###", "..#", "..#"},
    {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"},
    {"###", "..#", ".#.", ".#.", ".#."},
    {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "###"},
}};
// clang-format on

// The number in the plate whose last column is `right`, right-aligned.
void PaintNumber(Surface& s, int right, int top, int number) {
    const std::array<Ink, 1> ink = {{{'#', MakeRgb(16, 16, 16)}}};
    if (number >= 10) {
        PaintGrid(s, right - 6, top, kDigits[static_cast<std::size_t>(number / 10)], ink);
        PaintGrid(s, right - 2, top, kDigits[static_cast<std::size_t>(number % 10)], ink);
    } else {
        PaintGrid(s, right - 4, top, kDigits[static_cast<std::size_t>(number)], ink);
    }
}

}  // namespace

void PaintGate(Surface& picture) {
    picture.Reset(2 * kGateWidth, kGateHeight, kBlack);
    FillBox(picture, kGateWidth, 0, 2 * kGateWidth - 1, kGateHeight - 1, kWhite);
    const std::array<Ink, 4> inks = {{{'o', MakeRgb(24, 28, 32)},
                                      {'m', MakeRgb(228, 232, 236)},
                                      {'s', MakeRgb(150, 158, 168)},
                                      {'n', MakeRgb(250, 250, 250)}}};
    auto paint = [&](int top, Grid rows) {
        PaintGrid(picture, 0, top, rows, inks);
        PaintGridMask(picture, kGateWidth, top, rows);
    };
    paint(kFirstStallRow - static_cast<int>(kRoof.size()), kRoof);
    // Outer stalls are nearer the stands, so each stall covers the one inside it.
    for (int k = 0; k < kStalls; ++k) {
        const int top = kFirstStallRow + kStallPitch * k;
        paint(top, kStall);
        if (k < kNumberedStalls) PaintNumber(picture, 8, top + 3, k + 1);
    }
    paint(kFirstStallRow + kStallPitch * kStalls, kOuterWall);
}

}  // namespace zarvo::present::art
