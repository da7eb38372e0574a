// The hood and noseband template: the masks and the shapes that each runner's gear colour
// floods, laid out as the sprite composition expects them.
#include <array>
#include <string_view>

#include "present/art/art.hpp"
#include "present/art/art_grid.hpp"
#include "present/art/frame_table.hpp"

namespace zarvo::present::art {
namespace {

// X is black, . is white.
// clang-format off
constexpr std::array<std::string_view, 11> kHoodMask = {
    "XXXXX......",
    "XXXXXX.....",
    ".XXXXXX....",
    ".XXX.......",
    ".XXX.XX.X..",
    "..XX.XX.XX.",
    "..XX....XXX",
    "..XXXXXXXX.",
    "..XXXXXXX..",
    "...XXXXX...",
    ".....XX....",
};
// clang-format on
// clang-format off
constexpr std::array<std::string_view, 11> kHoodImage = {
    "XXXXXXXXXXX",
    "X....XXXXXX",
    "XX....XXXXX",
    "XX..XXXXXXX",
    "XX..XXXXXXX",
    "XXX.XXXX.XX",
    "XXX.XXXX..X",
    "XXX......XX",
    "XXX.....XXX",
    "XXXXX..XXXX",
    "XXXXXXXXXXX",
};
// clang-format on
// clang-format off
constexpr std::array<std::string_view, 5> kNosebandMask = {
    "..XX.",
    ".XXXX",
    "XXXX.",
    "XXX..",
    ".X...",
};
// clang-format on
// clang-format off
constexpr std::array<std::string_view, 5> kNosebandImage = {
    "XXXXX",
    "XX..X",
    "X..XX",
    "X.XXX",
    "XXXXX",
};
// clang-format on

constexpr std::array<Ink, 1> kTemplateInks = {{{'X', kBlack}}};

}  // namespace

void PaintGearTemplate(Surface& picture) {
    picture.Reset(16, 22, kWhite);
    PaintGrid(picture, kHoodMaskX, kHoodMaskY, kHoodMask, kTemplateInks);
    PaintGrid(picture, kHoodImageX, kHoodImageY, kHoodImage, kTemplateInks);
    PaintGrid(picture, kNosebandMaskX, kNosebandMaskY, kNosebandMask, kTemplateInks);
    PaintGrid(picture, kNosebandImageX, kNosebandImageY, kNosebandImage, kTemplateInks);
}

}  // namespace zarvo::present::art
