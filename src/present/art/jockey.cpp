// The rider crouched over the neck, one picture per frame of the runner sheet. The jacket, the
// sleeves and the cap are left white here: the sheet paints them in the silks and the bracket
// colour, so their pixels sit exactly where the silk lists put them.
#include <array>
#include <string_view>

#include "present/art/art.hpp"
#include "present/art/art_grid.hpp"
#include "present/art/frame_table.hpp"

namespace zarvo::present::art {
namespace {

// o outline, B jacket, S sleeves, C cap, f skin, F skin in shadow, g goggles, w breeches,
// W breeches in shadow, t boot tops, k boots, x whip.
// Frame 0: at ease.
// clang-format off
constexpr std::array<std::string_view, 16> kFrame0 = {
    ".........oooo.........",
    "........oCCCCo........",
    "..ooooo.oCCCCo........",
    ".oBBBBBofffgfo........",
    "oBBBBBBBffffo.........",
    ".oBBBBBBBooo..........",
    "..owBBBBSo............",
    ".oWwwoooSSo...........",
    "..oWwwo.oSSooo........",
    "...oWwwo.oSSSfo.......",
    "....oWwwo.oofFo.......",
    "....oWwwwo..oo........",
    "...okttwo.............",
    "...okkkko.............",
    "..okkkkko.............",
    "...ooooo..............",
};
// clang-format on

// Frame 1: at ease.
// clang-format off
constexpr std::array<std::string_view, 16> kFrame1 = {
    ".........oooo.........",
    "........oCCCCo........",
    "..ooooo.oCCCCo........",
    ".oBBBBBofffgfo........",
    "oBBBBBBBffffo.........",
    ".oBBBBBBBooo..........",
    "..owBBBBSo............",
    ".oWwwoooSSo...........",
    "..oWwwo.oSSooo........",
    "...oWwwo.oSSSfo.......",
    "....oWwwo.oofFo.......",
    "....oWwwwo..oo........",
    "...okttwo.............",
    "...okkkko.............",
    "..okkkkko.............",
    "...ooooo..............",
};
// clang-format on

// Frame 2: at ease.
// clang-format off
constexpr std::array<std::string_view, 16> kFrame2 = {
    ".........oooo.........",
    "........oCCCCo........",
    "..ooooo.oCCCCo........",
    ".oBBBBBofffgfo........",
    "oBBBBBBBffffo.........",
    ".oBBBBBBBooo..........",
    "..owBBBBSo............",
    ".oWwwoooSSo...........",
    "..oWwwo.oSSooo........",
    "...oWwwo.oSSSfo.......",
    "....oWwwo.oofFo.......",
    "....oWwwwo..oo........",
    "...okttwo.............",
    "...okkkko.............",
    "..okkkkko.............",
    "...ooooo..............",
};
// clang-format on

// Frame 3: at ease.
// clang-format off
constexpr std::array<std::string_view, 16> kFrame3 = {
    ".........oooo.........",
    "........oCCCCo........",
    "..ooooo.oCCCCo........",
    ".oBBBBBofffgfo........",
    "oBBBBBBBffffo.........",
    ".oBBBBBBBooo..........",
    "..owBBBBSo............",
    ".oWwwoooSSo...........",
    "..oWwwo.oSSooo........",
    "...oWwwo.oSSSfo.......",
    "....oWwwo.oofFo.......",
    "....oWwwwo..oo........",
    "...okttwo.............",
    "...okkkko.............",
    "..okkkkko.............",
    "...ooooo..............",
};
// clang-format on

// Frame 4: light urging.
// clang-format off
constexpr std::array<std::string_view, 14> kFrame4 = {
    ".........oooo.........",
    "........oCCCCo........",
    "..ooooo.oCCCCo........",
    ".oBBBBBofffgfo........",
    ".oBBBBBBffffo.........",
    "..oBBBBBBooo..........",
    "..owBBBBBBSo..........",
    ".oWwwoooooSSooooo.....",
    "..oWwwo...oSSSSSfo....",
    "...oWwwo...oooooFo....",
    "....oWwwo.......o.....",
    "...okttwo.............",
    "...okkkkko............",
    "....ooooo.............",
};
// clang-format on

// Frame 5: light urging.
// clang-format off
constexpr std::array<std::string_view, 15> kFrame5 = {
    ".........oooo.........",
    "........oCCCCo........",
    "..ooooo.oCCCCo........",
    ".oBBBBBofffgfo........",
    "oBBBBBBBffffo.........",
    ".oBBBBBBBooo..........",
    "..owBBBBSo............",
    ".oWwwoooSSooooo.......",
    "..oWwwo.oSSSSSfo......",
    "...oWwwo.oooooFo......",
    "....oWwwo.....o.......",
    "....oWwwwo............",
    "...okttwo.............",
    "...okkkkko............",
    "....ooooo.............",
};
// clang-format on

// Frame 6: strong urging, arms thrown forward.
// clang-format off
constexpr std::array<std::string_view, 16> kFrame6 = {
    "............oooo......",
    "...........oCCCCo.....",
    "....ooooo..oCCCCo.....",
    "...oBBBBBoofffgfo.....",
    "..oBBBBBBBBffffo......",
    "...oBBBBBBBSooooooooo.",
    "..owwwoBBBSSSSSSSSSffo",
    "..oWwwooooooooooooooo.",
    "...oWwwo..............",
    "....oWwwo.............",
    "....oWwwwo............",
    "....okttwo............",
    "....okkkko............",
    "...okkkkko............",
    "....ooooo.............",
    "......................",
};
// clang-format on

// Frame 7: strong urging, gathering.
// clang-format off
constexpr std::array<std::string_view, 17> kFrame7 = {
    ".........oooo.........",
    "........oCCCCo........",
    "........oCCCCo........",
    "...oooo.offgfo........",
    "..oBBBBoffffo.........",
    ".oBBBBBBBfoo..........",
    ".oBBBBBBBo............",
    ".owwwBBBSSooooo.......",
    ".oWwwooooSSSSSfo......",
    "..oWwwo..oooooFo......",
    "...oWwwo......o.......",
    "...oWwwwo.............",
    "....okttwo............",
    "....okkko.............",
    "...okkkko.............",
    "....oooo..............",
    "......................",
};
// clang-format on

// Frame 8: shoulder whip.
// clang-format off
constexpr std::array<std::string_view, 16> kFrame8 = {
    "......................",
    ".........oooo.........",
    "........oCCCCo........",
    "..ooooo.oCCCCo........",
    ".oBBBBBofffgfo........",
    "oBBBBBBBffffooooo.....",
    ".oBBBBBBBooooSSSfo....",
    "..owBBBBSSSSSSooo.....",
    ".oWwwooooooooo........",
    "..oWwwo.oSSoo.........",
    "...oWwwo.oSSfo........",
    "...oWwwwo.oofo........",
    "....okttwo..ox........",
    "....okkkko...x........",
    "...okkkkko....x.......",
    "....ooooo.............",
};
// clang-format on

// Frame 9: shoulder whip.
// clang-format off
constexpr std::array<std::string_view, 15> kFrame9 = {
    ".........oooo.........",
    "........oCCCCo........",
    "..ooooo.oCCCCo........",
    ".oBBBBBofffgfo........",
    "oBBBBBBBffffo.........",
    ".oBBBBBBBooo..........",
    "..owBBBBSo............",
    ".oWwwoooSSooooo.......",
    "..oWwwo.oSSSSSfo......",
    "...oWwwo.oooooFo......",
    "....oWwwo.....ox......",
    "....oWwwwo.....x......",
    "...okttwo.......x.....",
    "...okkkkko............",
    "....ooooo.............",
};
// clang-format on

// Frame 10: shoulder whip.
// clang-format off
constexpr std::array<std::string_view, 15> kFrame10 = {
    ".........oooo.........",
    "........oCCCCo........",
    "..ooooo.oCCCCo........",
    ".oBBBBBofffgfo........",
    "oBBBBBBBffffo.........",
    ".oBBBBBBBooo..........",
    "..owBBBBSo............",
    ".oWwwoooSo............",
    "..oWwwooSSo...........",
    "...oWwwooSSooo........",
    "....oWwwooSSSfo.......",
    "....oWwwwooooFo.......",
    "...okttwo....oox......",
    "...okkkkko.....x......",
    "....ooooo.......x.....",
};
// clang-format on

// Frame 11: shoulder whip, striking.
// clang-format off
constexpr std::array<std::string_view, 21> kFrame11 = {
    ".........oooo.........",
    "........oCCCCo........",
    "..ooooo.oCCCCo........",
    ".oBBBBBofffgfo........",
    "oBBBBBBBffffo.........",
    ".oBBBBBBBooo..........",
    "..owBBBBSo............",
    ".oWwwoooSooo..........",
    "..oWwwooSoSfo.........",
    "...oWwwoSSoo..........",
    "....oWwwoSo...........",
    "....oWwwoSo...........",
    "...okttwoSo...........",
    "...okkkkofo...........",
    "....oooooffo..........",
    ".........oxo..........",
    "..........x...........",
    "..........x...........",
    "...........x..........",
    "...........x..........",
    "...........x..........",
};
// clang-format on

// Frame 12: whip, raised.
// clang-format off
constexpr std::array<std::string_view, 19> kFrame12 = {
    ".........oooo.........",
    "........oCCCCo........",
    "..ooooo.oCCCCo........",
    ".oBBBBBofffgfo........",
    "oBBBBBBBffffo.........",
    ".oBBBBBBSooo..........",
    "..owBBBBSo............",
    ".oWwwoooSoo...........",
    "..oWwwooSoSoo.........",
    "...oWwwoSSoSfo........",
    "....oWwwoSooo.........",
    "....oWwwoffo..........",
    "...okttwofo...........",
    "...okkkkoxo...........",
    "....ooooox............",
    "..........x...........",
    "..........x...........",
    "..........x...........",
    "...........x..........",
};
// clang-format on

// Frame 13: whip, striking.
// clang-format off
constexpr std::array<std::string_view, 16> kFrame13 = {
    ".............oooo.....",
    "............oCCCCo....",
    "......ooooo.oCCCCo....",
    ".....oBBBBBofffgfo....",
    "....oBBBBooSffffo.....",
    "....owBBoSSSSooo......",
    "....owwoSSoooo........",
    "....owwSSo.oSSo.......",
    "....oWwSo...oSfo......",
    ".....ofWwo...ofo......",
    "....xoWwwo....o.......",
    "...x.oWwwo............",
    "..x.okttwo............",
    "....okkkko............",
    "...okkkkko............",
    "....ooooo.............",
};
// clang-format on

constexpr std::array<Grid, kFrameCount> kFrames = {
    kFrame0, kFrame1, kFrame2, kFrame3,  kFrame4,  kFrame5,  kFrame6,
    kFrame7, kFrame8, kFrame9, kFrame10, kFrame11, kFrame12, kFrame13,
};

// clang-format off
constexpr std::array<Ink, 12> kRiderInks = {{
    {'o', kBlack},
    {'B', kWhite},
    {'S', kWhite},
    {'C', kWhite},
    {'f', MakeRgb(255, 204, 153)},
    {'F', MakeRgb(224, 168, 120)},
    {'g', MakeRgb(88, 96, 120)},
    {'w', kWhite},
    {'W', MakeRgb(200, 200, 212)},
    {'t', MakeRgb(176, 112, 48)},
    {'k', MakeRgb(36, 36, 44)},
    {'x', MakeRgb(24, 24, 24)},
}};
// clang-format on

}  // namespace

void PaintJockeys(Surface& picture, Surface& mask) {
    picture.Reset(kJockeyWidth + 1, 228, kBlack);
    mask.Reset(kJockeyWidth + 1, 228, kWhite);
    for (int f = 0; f < kFrameCount; ++f) {
        const FrameRow& row = FrameTable[static_cast<std::size_t>(f)];
        const Grid rows = kFrames[static_cast<std::size_t>(f)];
        PaintGrid(picture, 0, row.jockeyTop, rows, kRiderInks);
        PaintGridMask(mask, 0, row.jockeyTop, rows);
    }
}

}  // namespace zarvo::present::art
