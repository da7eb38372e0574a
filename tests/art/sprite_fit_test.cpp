// The rider and horse pictures fit the places the runner sheet paints into them: silks and caps
// on the rider, the hood and noseband on the horse's head, the rider on the horse's back.
#include <gtest/gtest.h>

#include <string_view>

#include "prep/silk_pixel_lists.hpp"
#include "present/art/frame_table.hpp"
#include "resource_pictures.hpp"

namespace zarvo::test {
namespace {

using present::kBlack;
using present::Surface;

// Checks one list of pixels against frame f of the rider mask. A list holds four digits per pixel,
// two for x and two for y, counted from the top left of the frame's own rectangle: "0712" is x 7,
// y 12. Adding jockeyTop turns that y into a row of the mask.
void ExpectListInsideRider(const Surface& mask, int f, std::string_view list, const char* what) {
    const present::art::FrameRow& row = present::art::FrameTable[static_cast<std::size_t>(f)];
    for (std::size_t i = 0; i + 4 <= list.size(); i += 4) {
        const int x = (list[i] - '0') * 10 + (list[i + 1] - '0');
        const int y = (list[i + 2] - '0') * 10 + (list[i + 3] - '0');
        // A failed ASSERT leaves this helper but not the calling test, so later lists and frames
        // are still checked; it also keeps the read below inside the frame.
        ASSERT_LT(x, present::art::kJockeyWidth) << what << " frame " << f;
        ASSERT_LT(y, row.jockeyHeight) << what << " frame " << f;
        EXPECT_EQ(mask.Pixel(x, row.jockeyTop + y), kBlack)
            << what << " frame " << f << " pixel " << x << "," << y;
    }
}

// Runs the body, sleeve and pattern lists of each frame through ExpectListInsideRider, then checks
// the cap. The pattern tables are indexed by pattern first and by frame second.
TEST(SpriteFit, EverySilkListAndCapLiesOnTheRidersMask) {
    ResourcePictures r;
    const Surface& mask = r.window.picKISYUM.picture;
    for (int f = 0; f < present::art::kFrameCount; ++f) {
        const auto fi = static_cast<std::size_t>(f);
        ExpectListInsideRider(mask, f, prep::BodyPixels[fi], "body");
        ExpectListInsideRider(mask, f, prep::SleevePixels[fi], "sleeves");
        for (const auto& pattern : prep::BodyPatternPixels)
            ExpectListInsideRider(mask, f, pattern[fi], "body pattern");
        for (const auto& pattern : prep::SleevePatternPixels)
            ExpectListInsideRider(mask, f, pattern[fi], "sleeve pattern");
        const present::art::FrameRow& row = present::art::FrameTable[fi];
        // The cap has no list: its full kCapWidth by kCapHeight rectangle has to be black, with
        // capY counted from the frame's top and not from the mask's.
        for (int j = 0; j < present::art::kCapHeight; ++j)
            for (int i = 0; i < present::art::kCapWidth; ++i)
                EXPECT_EQ(mask.Pixel(row.capX + i, row.jockeyTop + row.capY + j), kBlack)
                    << "cap, frame " << f;
    }
}

// Takes the four direct neighbours of each body and sleeve pixel and wants them black in the mask.
TEST(SpriteFit, TheJacketIsOutlinedWhereTheRiderMeetsTheGround) {
    // Each silk pixel is drawn over the rider, never at the rider's edge against the turf: the
    // jacket and sleeves read as clothes only with the outline around them.
    ResourcePictures r;
    const Surface& mask = r.window.picKISYUM.picture;
    for (int f = 0; f < present::art::kFrameCount; ++f) {
        const auto fi = static_cast<std::size_t>(f);
        const present::art::FrameRow& row = present::art::FrameTable[fi];
        for (std::string_view list : {prep::BodyPixels[fi], prep::SleevePixels[fi]}) {
            for (std::size_t i = 0; i + 4 <= list.size(); i += 4) {
                const int x = (list[i] - '0') * 10 + (list[i + 1] - '0');
                const int y = (list[i + 2] - '0') * 10 + (list[i + 3] - '0');
                const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
                for (int k = 0; k < 4; ++k) {
                    const int nx = x + dx[k], ny = y + dy[k];
                    // A neighbour outside the frame's rectangle fails by itself. This is tested
                    // before the mask is read, since a row past jockeyHeight is not part of this
                    // frame and could be black by chance.
                    const bool inside =
                        nx >= 0 && ny >= 0 && nx < present::art::kJockeyWidth && ny < row.jockeyHeight;
                    EXPECT_TRUE(inside && mask.Pixel(nx, row.jockeyTop + ny) == kBlack)
                        << "frame " << f << ": silk pixel " << x << "," << y << " has no outline towards "
                        << nx << "," << ny;
                }
            }
        }
    }
}

// The hood and noseband shapes are the black pixels of two square areas in picBASOU. Each is laid
// over the horse at the offsets for the pose, and the horse must be black under the whole shape.
TEST(SpriteFit, HoodAndNosebandMasksLieInsideTheHorseAtEachPosesOffsets) {
    ResourcePictures r;
    const Surface& basou = r.window.picBASOU.picture;
    const Surface& horse = r.window.picUMAM.picture;
    for (int pose = 0; pose < 4; ++pose) {
        const present::art::GearPlace& g = present::art::GearPlacement[static_cast<std::size_t>(pose)];
        for (int y = 0; y < present::art::kHoodSize; ++y) {
            for (int x = 0; x < present::art::kHoodSize; ++x) {
                if (basou.Pixel(present::art::kHoodMaskX + x, present::art::kHoodMaskY + y) != kBlack)
                    continue;
                // Poses are stacked 32 rows apart, so pose 2 starts at row 64 and hoodY counts
                // from there.
                EXPECT_EQ(horse.Pixel(g.hoodX + x, 32 * pose + g.hoodY + y), kBlack)
                    << "hood, pose " << pose << " " << x << "," << y;
            }
        }
        for (int y = 0; y < present::art::kNosebandSize; ++y) {
            for (int x = 0; x < present::art::kNosebandSize; ++x) {
                if (basou.Pixel(present::art::kNosebandMaskX + x, present::art::kNosebandMaskY + y) != kBlack)
                    continue;
                EXPECT_EQ(horse.Pixel(g.nosebandX + x, 32 * pose + g.nosebandY + y), kBlack)
                    << "noseband, pose " << pose << " " << x << "," << y;
            }
        }
    }
}

// Joins horse and rider as flags in one 42 by 32 cell per frame and checks the result: one
// connected piece, enough contact, and a rider that the cell does not cut off.
TEST(SpriteFit, TheRiderSitsOnTheHorseInEveryFrame) {
    ResourcePictures r;
    const Surface& horse = r.window.picUMAM.picture;
    const Surface& rider = r.window.picKISYUM.picture;
    for (int f = 0; f < present::art::kFrameCount; ++f) {
        const present::art::FrameRow& row = present::art::FrameTable[static_cast<std::size_t>(f)];
        std::vector<std::vector<bool>> together(32, std::vector<bool>(42));
        int overlap = 0, riderPixels = 0, lowest = -1;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 42; ++x) {
                const bool h = horse.Pixel(x, 32 * row.horsePose + y) == kBlack;
                // Turns a cell position into one inside the jockey rectangle: with jockeyX 10,
                // cell column 13 is rider column 3. Positions outside the rectangle count as no
                // rider and are not read from the sheet.
                const int jx = x - row.jockeyX, jy = y - row.jockeyY;
                const bool j = jx >= 0 && jy >= 0 && jx < present::art::kJockeyWidth &&
                               jy < row.jockeyHeight && rider.Pixel(jx, row.jockeyTop + jy) == kBlack;
                together[y][x] = h || j;
                overlap += h && j;
                riderPixels += j;
                if (j) lowest = y;
            }
        }
        // Nothing of the rider floats apart from the horse, and the legs come down over its side.
        EXPECT_EQ(CountPieces(together), 1) << "frame " << f;
        EXPECT_GE(overlap, 8) << "frame " << f;
        EXPECT_GE(riderPixels, 80) << "frame " << f;
        // Every rider pixel also lies inside the cell, so the jockey rectangle holds the whole figure.
        int counted = 0;
        // Counts the black pixels of the whole rectangle without regard to the cell. A part
        // hanging over the cell's edge would be missed by the loop above, leaving riderPixels
        // smaller.
        for (int y = 0; y < row.jockeyHeight; ++y)
            for (int x = 0; x < present::art::kJockeyWidth; ++x)
                counted += rider.Pixel(x, row.jockeyTop + y) == kBlack;
        EXPECT_EQ(counted, riderPixels) << "frame " << f;
        ASSERT_GE(lowest, 0);
    }
}

}  // namespace
}  // namespace zarvo::test
