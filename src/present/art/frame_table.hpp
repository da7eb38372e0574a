// Where everything goes in a cell of SheetSurface: per frame, the horse pose, the jockey pose's
// strip in the jockey pictures, the jockey's place in the cell and the cap's place on the jockey;
// per horse pose, where the hood and the noseband sit.
#pragma once

#include <array>
#include <string_view>

namespace zarvo::present::art {

inline constexpr int kCellWidth = 42;
inline constexpr int kCellHeight = 32;
inline constexpr int kFrameCount = 14;
inline constexpr int kJockeyWidth = 22;
inline constexpr int kCapWidth = 4;
inline constexpr int kCapHeight = 2;

struct FrameRow {
    int horsePose;
    int jockeyTop;  // y of the pose in picKISYU / picKISYUM
    int jockeyHeight;
    int jockeyX;  // the jockey's top-left corner in the cell
    int jockeyY;
    int capX;  // the cap's top-left corner from the jockey's
    int capY;
};

inline constexpr std::array<FrameRow, kFrameCount> FrameTable = {{
    {0, 0, 16, 14, 2, 9, 1},
    {1, 16, 16, 15, 1, 9, 1},
    {2, 32, 16, 14, 0, 9, 1},
    {3, 48, 16, 14, 0, 9, 1},
    {0, 64, 14, 14, 3, 9, 1},
    {1, 78, 15, 15, 1, 9, 1},
    {0, 93, 16, 15, 2, 12, 1},
    {1, 109, 17, 15, 0, 9, 1},
    {0, 126, 16, 14, 1, 9, 2},
    {1, 142, 15, 15, 1, 9, 1},
    {2, 157, 15, 14, 0, 9, 1},
    {3, 172, 21, 14, 0, 9, 1},
    {2, 193, 19, 14, 0, 9, 1},
    {3, 212, 16, 11, 0, 13, 1},
}};

// The horse pose of each frame, one digit per frame.
inline constexpr std::string_view kFrameHorsePoses = "01230101012323";

constexpr bool PosesAgree() {
    for (int f = 0; f < kFrameCount; ++f) {
        if (FrameTable[static_cast<std::size_t>(f)].horsePose !=
            kFrameHorsePoses[static_cast<std::size_t>(f)] - '0') {
            return false;
        }
    }
    return true;
}
static_assert(kFrameHorsePoses.size() == kFrameCount && PosesAgree());

struct GearPlace {
    int hoodX, hoodY;          // 11 x 11
    int nosebandX, nosebandY;  // 5 x 5
};

inline constexpr std::array<GearPlace, 4> GearPlacement = {{
    {30, 7, 36, 12},
    {30, 5, 36, 10},
    {29, 3, 35, 8},
    {28, 1, 34, 6},
}};

// The areas of the hood and noseband template picBASOU.
inline constexpr int kHoodSize = 11;
inline constexpr int kNosebandSize = 5;
inline constexpr int kHoodMaskX = 0, kHoodMaskY = 0, kHoodImageX = 0, kHoodImageY = 11;
inline constexpr int kNosebandMaskX = 11, kNosebandMaskY = 0, kNosebandImageX = 11, kNosebandImageY = 5;
// Points inside the white shapes of the hood and noseband images.
inline constexpr int kHoodSeedX = 1, kHoodSeedY = 12;
inline constexpr int kNosebandSeedX = 13, kNosebandSeedY = 6;
// Gear colour values from this one up mean "none".
inline constexpr int kNoGear = 14;

}  // namespace zarvo::present::art
