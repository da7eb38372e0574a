// The horse in its four gallop poses, drawn once and coloured per coat. The head sits where
// the hood and the noseband go in each pose, and the back where the rider's boots rest.
#include <array>
#include <string_view>

#include "present/art/art.hpp"
#include "present/art/art_grid.hpp"
#include "present/art/frame_table.hpp"

namespace zarvo::present::art {
namespace {

// o outline, B coat, d shade, D far legs, l highlight, m mane and tail, n mane highlight,
// h near hooves, H far hooves, e eye.
// Pose 0: forelegs landing, hind legs thrown back; the head at its lowest.
// clang-format off
constexpr std::array<std::string_view, 32> kPose0 = {
    "..........................................",
    "..........................................",
    "..........................................",
    "..........................................",
    "..........................................",
    "...............................o..........",
    "............................oooBo.........",
    "...........................ommBBooo.......",
    "..........................ommmBBBBBo......",
    "........................oommmBBBBBBBo.....",
    ".......................ommmmBBBBBBBBBo....",
    ".....................oommmmBBBBBBBBeeBo...",
    ".oooooooooooo.......ommmmBBBBBBBBBBBBBBo..",
    "ommmmmmlllllloooooooBmmmBBBBBBBBBBBBBBdBo.",
    "ommmmmmmBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBdo.",
    "mmommmmmBBBBBBBBBBBBBBBBBBBBBBBBBBBBBdBo..",
    "mo.oommBBBBBBBBBBBBBBBBBBBBBBBBBBddddBo...",
    "o...oBBBBBBBBBBBBBBBBBBBBBBBBBBdoooooo....",
    "....oBBBBBBBBBBBBBBBBBBBBBBBBBBdo.........",
    "....oBBBBBBBBBBBBBBBBBBBBBBBBBBdo.........",
    ".....oBBBBBBBdddddddBBBBBBBBBBdo..........",
    "......odBBBBdDoddddddddddddBBdo...........",
    ".....odBBBDDDo.oooooddddddddBdo...........",
    "....odBBBDDDo.......oooooooDdBdoo.........",
    "...odBBBoDDDo..............odBBDDooo......",
    "...odBooDDDo................odBDDDHHo.....",
    ".oodBo.oDDo.................odBdoooHHo....",
    "ohhho.oDDo...................oddo..oo.....",
    "ohoo..oHDo...................oddo.........",
    ".o...oHHo.....................ohho........",
    ".....oHo.......................ohho.......",
    "......o.........................oo........",
};
// clang-format on

// Pose 1: the forelegs push off while the hind legs swing forward.
// clang-format off
constexpr std::array<std::string_view, 32> kPose1 = {
    "..........................................",
    "..........................................",
    "..........................................",
    "...............................o..........",
    ".............................ooBo.........",
    "...........................oomBBooo.......",
    "..........................ommmBBBBBo......",
    ".........................ommmmBBBBBBo.....",
    "........................ommmBBBBBBBBBo....",
    "......................oommmBBBBBBBBeeBo...",
    ".....................ommmmBBBBBBBBBBBBBo..",
    "....ooooooooo.......ommmmBBBBBBBBBBBBBdBo.",
    ".ooommmlllllloooooooBmmBBBBBBBBBBBBBBBBdo.",
    "ommmmmmmBBBBBBBBBBBBBBBBBBBBBBBBBBBBBdBo..",
    "ommmmmmmBBBBBBBBBBBBBBBBBBBBBBBBBddddBo...",
    "ommommmBBBBBBBBBBBBBBBBBBBBBBBBdoooooo....",
    "mmo.oBBBBBBBBBBBBBBBBBBBBBBBBBBdo.........",
    "mo..oBBBBBBBBBBBBBBBBBBBBBBBBBBdo.........",
    "o...oBBBBBBBBBBBBBBBBBBBBBBBBBBdo.........",
    ".....oBBBddBBBddddddBBBBBBBBBBdo..........",
    "......oBBddBBBoddddddddddddBBdo...........",
    "......oDDoodBBoooooodddddddBBDDo..........",
    ".....oDDDoodBBo.....ooooooodBDDo..........",
    ".....oDDo..odBo...........odBdDDo.........",
    ".....oDDo..odBo...........odBdDDo.........",
    ".....oDDo...odBo..........oddoDHo.........",
    "......oDo...odho..........oddooHHo........",
    "......oDo....ohho........oddo..ooHo.......",
    "......oHo.....oo.........ohdo....o........",
    "......oHo...............ohho..............",
    "......oHHo..............oho...............",
    ".......oo................o................",
};
// clang-format on

// Pose 2: all four legs gathered under the body.
// clang-format off
constexpr std::array<std::string_view, 32> kPose2 = {
    "..........................................",
    "..............................o...........",
    "............................ooBo..........",
    "...........................omBBooo........",
    "..........................ommBBBBBo.......",
    ".........................ommmBBBBBBo......",
    "........................ommmBBBBBBBBo.....",
    ".......................ommmBBBBBBBeeBo....",
    "......................ommmBBBBBBBBBBBBo...",
    ".....................ommmBBBBBBBBBBBBdBo..",
    ".oooooooooooo.......ommmBBBBBBBBBBBBBBdo..",
    "ommmmmmlllllloooooooBmmBBBBBBBBBBBBBdBo...",
    "ommmmmmmBBBBBBBBBBBBBBBBBBBBBBBBddddBo....",
    "mmommmmmBBBBBBBBBBBBBBBBBBBBBBdoooooo.....",
    "mo.oommBBBBBBBBBBBBBBBBBBBBBBBdo..........",
    "o...oBBBBBBBBBBBBBBBBBBBBBBBBBdo..........",
    "....oBBBBBBBBBBBBBBBBBBBBBBBBBdo..........",
    "....oBBBBBBBBBBBBBBBBBBBBBBBBBBdo.........",
    ".....oBBBdBBBBBBddddBBBBBBBBBddo..........",
    "......oBBdBBBBBBdddddddddBBBddo...........",
    ".......oooDDBBBBoooodddddBBBdo............",
    ".........oDDDBdBBo..ooooodBBo.............",
    "..........oDDDddBo......odBDDo............",
    "...........oDDoddBo....odBBDDo............",
    "...........oDDDoddo..oohdBDDo.............",
    "............oDDooddoohhhoDDo..............",
    ".............oDHoohhooooHHDo..............",
    "..............oHHooho..oHoo...............",
    "...............oo..o....o.................",
    "..........................................",
    "..........................................",
    "..........................................",
};
// clang-format on

// Pose 3: the hind legs land under the belly, the forelegs reach out; the head at its highest.
// clang-format off
constexpr std::array<std::string_view, 32> kPose3 = {
    "...........................ooBo...........",
    "..........................omBBooo.........",
    ".........................ommBBBBBo........",
    ".........................ommBBBBBBo.......",
    "........................ommmBBBBBBBo......",
    ".......................ommmBBBBBBeeBo.....",
    "......................ommmBBBBBBBBBBBo....",
    "......................ommBBBBBBBBBBBdBo...",
    ".....................ommmBBBBBBBBBBBBdo...",
    ".ooo................ommmBBBBBBBBBBBdBo....",
    "ommmooooooooo.......ommBBBBBBBBddddBo.....",
    "mmmmmmmlllllloooooooBmmBBBBBBdoooooo......",
    "moommmmmBBBBBBBBBBBBBBBBBBBBBdo...........",
    "o..ommmmBBBBBBBBBBBBBBBBBBBBBdo...........",
    "....ommBBBBBBBBBBBBBBBBBBBBBBdo...........",
    "....oBBBBBBBBBBBBBBBBBBBBBBBBBdo..........",
    "....oBBBBBBBBBBBBBBBBBBBBBBBBBdo..........",
    "....oBBBBBBBBBBBBBBBBBBBBBBBBBBdo.........",
    ".....oBBBBBdBBBdddddBBBBBBBBBBdo..........",
    "......oBBBBdBBBddddddddddddBBBdo..........",
    ".......oDDDodBBoooooddddddddBBBdoo........",
    ".......oDDDoddBo....oooooooDDBBBBdo.......",
    ".......oDDDoodBBo..........oDDDBBBdooo....",
    ".......oDDDo.odBo...........oDDDodBhhho...",
    "........oDDo.odBo............oDDDooooho...",
    "........oDDDoodBBo............oDHHHo.o....",
    ".........oDDo.odBo.............oooHo......",
    ".........oDHo.odBo................o.......",
    "..........oHo..oho........................",
    "...........oHo.oho........................",
    "...........oHo..oho.......................",
    "............o....o........................",
};
// clang-format on

constexpr std::array<Grid, 4> kPoses = {kPose0, kPose1, kPose2, kPose3};

// The colours that change from coat to coat; the outline, the eye and both hoof colours are fixed
// in CoatInks. kCoats fills these fields by position, and since all six are Rgb, a changed field
// order would still compile and swap colours silently. Two fields may hold the same colour: coat 5
// has 255, 255, 255 for both coat and highlight, so its 'l' pixels merge into the body and only
// the shade and far-leg greys model it.
struct CoatColours {
    Rgb coat, shade, farLegs, highlight, mane, maneHighlight;
};

// clang-format off
constexpr std::array<CoatColours, 6> kCoats = {{
    {MakeRgb(128, 64, 0), MakeRgb(96, 44, 0), MakeRgb(72, 32, 0), MakeRgb(168, 96, 32), MakeRgb(128, 0, 0), MakeRgb(168, 24, 16)},  // 0: brown with a dark red mane and tail
    {MakeRgb(255, 128, 64), MakeRgb(216, 96, 40), MakeRgb(176, 72, 32), MakeRgb(255, 176, 120), MakeRgb(255, 216, 144), MakeRgb(255, 240, 200)},  // 1: light chestnut
    {MakeRgb(64, 64, 64), MakeRgb(44, 44, 44), MakeRgb(32, 32, 32), MakeRgb(104, 104, 104), MakeRgb(16, 16, 16), MakeRgb(40, 40, 40)},  // 2: dark grey
    {MakeRgb(176, 166, 52), MakeRgb(138, 128, 34), MakeRgb(104, 94, 22), MakeRgb(212, 202, 96), MakeRgb(64, 48, 0), MakeRgb(96, 80, 16)},  // 3: olive, light and yellow enough to stand off the turf
    {MakeRgb(192, 192, 192), MakeRgb(152, 152, 152), MakeRgb(120, 120, 120), MakeRgb(232, 232, 232), MakeRgb(96, 96, 96), MakeRgb(136, 136, 136)},  // 4: light grey
    {MakeRgb(255, 255, 255), MakeRgb(192, 192, 192), MakeRgb(160, 160, 160), MakeRgb(255, 255, 255), MakeRgb(208, 208, 208), MakeRgb(232, 232, 232)},  // 5: white with light grey shading
}};
// clang-format on

std::array<Ink, 10> CoatInks(const CoatColours& c) {
    // Ties the letters of the pose drawings to one coat, so a single drawing serves every
    // colouring. For coat 0, 'B' becomes 128, 64, 0 and 'd' becomes 96, 44, 0, while 'h' and 'H'
    // stay the same dark greys on any horse. A new letter in a pose needs an entry here and a
    // larger array size in the return type. '.' has no entry, as it marks the pixels outside the
    // horse.
    return {{{'o', kBlack},
             {'B', c.coat},
             {'d', c.shade},
             {'D', c.farLegs},
             {'l', c.highlight},
             {'m', c.mane},
             {'n', c.maneHighlight},
             {'h', MakeRgb(48, 48, 48)},
             {'H', MakeRgb(28, 28, 28)},
             {'e', kBlack}}};
}

}  // namespace

// Builds a sheet with one column per coat and one row per pose, plus a mask with the same rows but
// a single column. One column is enough because coats differ in colour only, never in outline. To
// pair the two, take the mask at the same y as the picture cell, with x counted from the cell's
// left edge. The arguments must be two different surfaces: both are reset to their own widths
// before any painting starts.
void PaintHorses(Surface& picture, Surface& mask) {
    // 6 x 42 = 252 wide and 4 x 32 = 128 high. The 6 and the 4 repeat the sizes of kCoats and
    // kPoses and the two loop bounds below, so they must change together. The background is the
    // same black as the outline and the eye, so the picture alone can't tell where the horse ends;
    // that takes the mask.
    picture.Reset(6 * kCellWidth, 4 * kCellHeight, kBlack);
    // As high as the picture but one cell wide, 42 x 128. It starts white, like the jockey mask
    // and the mask half of the gate.
    mask.Reset(kCellWidth, 4 * kCellHeight, kWhite);
    // The row number is the pose number, 0 to 3, the same numbering as horsePose in FrameTable and
    // the order of GearPlacement. Frame 9 has horsePose 1, so its horse lies in rows 32 to 63.
    // Reordering kPoses alone would put the hood and noseband places off the head.
    for (int pose = 0; pose < 4; ++pose) {
        // The same rows feed the six coloured cells and the mask, so an edit to a drawing reaches
        // both and they can't drift apart.
        const Grid rows = kPoses[static_cast<std::size_t>(pose)];
        // The column number is the index into kCoats, so the order of that table fixes where each
        // coat lies in the sheet.
        for (int coat = 0; coat < 6; ++coat) {
            const auto inks = CoatInks(kCoats[static_cast<std::size_t>(coat)]);
            // Coat 4 in pose 2 starts at x 168, y 64 and fills columns 168 to 209 and rows 64 to
            // 95. Each pose is drawn at exactly the cell size, 42 by 32, so it ends where the next
            // cell begins; a longer row would run into the neighbouring coat.
            PaintGrid(picture, coat * kCellWidth, pose * kCellHeight, rows, inks);
        }
        // Painted once per pose, outside the coat loop, since the result would be the same for all
        // six coats. The y must match the one used for the picture: pose 3 starts at 96 in both
        // and ends on the last row, 127.
        PaintGridMask(mask, 0, pose * kCellHeight, rows);
    }
}

}  // namespace zarvo::present::art
