/*
 * Checks the sprite sheet that prep::ComposeRunnerSprites paints from the runner records. Each
 * test fills slots of a Sheet, calls Compose with the last slot in use, then reads pixels back and
 * compares them with the source pictures, the frame table and the silk pixel lists. Set has to
 * come before Compose, because the sheet is painted from the records as they stand at that call.
 * Together the tests pin down which layer covers which, what the shared mask column holds, and
 * which columns a second composition may change.
 */
#include "prep/runner_sprites.hpp"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "core/game.hpp"
#include "core/race_field.hpp"
#include "platform/fake_platform.hpp"
#include "prep/runner_identity.hpp"
#include "prep/silk_pixel_lists.hpp"
#include "prep/surfaces.hpp"
#include "present/art/frame_table.hpp"
#include "present/primitives.hpp"
#include "present/resources.hpp"
#include "support/field_fixtures.hpp"

namespace zarvo {
namespace {

using present::Rgb;
using test::HorseValues;

using Points = std::set<std::pair<int, int>>;

// Turns a list of four-digit groups, two digits of x and then two of y, into points: "0312" gives
// (3, 12). An empty list gives an empty set, leftover characters short of a full group are
// ignored, and a repeated point counts once.
Points Decode(std::string_view list) {
    Points out;
    for (std::size_t i = 0; i + 4 <= list.size(); i += 4) {
        out.insert(
            {(list[i] - '0') * 10 + (list[i + 1] - '0'), (list[i + 2] - '0') * 10 + (list[i + 3] - '0')});
    }
    return out;
}

// The tests pass frames 0 to 13. The cast would turn a negative f into a huge index, so callers
// must keep it in range.
const present::art::FrameRow& Row(int f) {
    return present::art::FrameTable[static_cast<std::size_t>(f)];
}

// The game's own art and surfaces, and runners set straight into their slots.
struct Sheet {
    Sheet() {
        present::LoadResourcePictures(game.window);
        CreateSurfaces(game.state, game.window);
    }
    // Replaces only the record. The sheet keeps its old pixels until a Compose whose lastSlot
    // reaches this slot.
    void Set(int slot, const HorseValues& horse) {
        race::FieldOf(game).Runners[static_cast<std::size_t>(slot)] = test::RecordOf(horse);
    }
    void Compose(int lastSlot) { prep::ComposeRunnerSprites(game, lastSlot); }
    // Cells are 42 wide and 32 high. Column 0 is the mask and slot n stands in column n + 1, so
    // slot 0 in frame 2 starts at (42, 64).
    const present::Surface& sheet() { return game.state.SheetSurface; }
    // Pixel (x, y) of slot's cell in frame f (slot -1: the mask column).
    Rgb At(int slot, int f, int x, int y) { return sheet().Pixel(42 * (slot + 1) + x, 32 * f + y); }
    // The jockey is opaque at cell point (x, y) of frame f.
    bool JockeyCovers(int f, int x, int y) {
        // Moves the cell point into the jockey's own picture, where jockeyTop is the row at which
        // this frame's jockey starts. The bounds test must come before the read, or a point beside
        // the jockey would be looked up outside his part of the picture.
        const present::art::FrameRow& r = Row(f);
        const int jx = x - r.jockeyX;
        const int jy = y - r.jockeyY;
        if (jx < 0 || jy < 0 || jx >= present::art::kJockeyWidth || jy >= r.jockeyHeight) return false;
        return game.window.picKISYUM.picture.Pixel(jx, r.jockeyTop + jy) == present::kBlack;
    }
    // The source picture has a column for each coat and a row for each pose, so the row comes from
    // the frame's horsePose and not from f itself.
    Rgb Horse(int coat, int f, int x, int y) {
        return game.window.picUMA.picture.Pixel(42 * coat + x, 32 * Row(f).horsePose + y);
    }
    // Pixels come row by row, so (x, y) is at index y * 42 + x. SharedPatternsLookTheSame relies
    // on this order to find the cap.
    std::vector<Rgb> Cell(int slot, int f) {
        std::vector<Rgb> out;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 42; ++x) out.push_back(At(slot, f, x, y));
        }
        return out;
    }
    // Both ends are included and count sheet columns, not slots: Columns(6, 16) covers slots 5 to
    // 15. The height of 448 is 14 frames of 32 rows.
    std::vector<Rgb> Columns(int first, int last) {
        std::vector<Rgb> out;
        for (int y = 0; y < 448; ++y) {
            for (int x = 42 * first; x < 42 * (last + 1); ++x) out.push_back(sheet().Pixel(x, y));
        }
        return out;
    }
    // Must stay declared before game, which is built with a reference to it: members are
    // constructed in this order and destroyed in reverse.
    platform::FakePlatform platform;
    Game game{platform};
};

// Runs fields of 4, 8, 12 and 16 on a new Sheet each, since a runner's bracket depends on the last
// slot as well as his own. The cap is checked as a block 4 wide and 2 high, placed relative to the
// jockey.
TEST(RunnerSprites, CapsWearTheBracketColours) {
    for (int last : {3, 7, 11, 15}) {
        Sheet s;
        for (int slot = 0; slot <= last; ++slot) s.Set(slot, {});
        s.Compose(last);
        for (int slot = 0; slot <= last; ++slot) {
            const Rgb cap = prep::BracketColour(prep::BracketOf(slot, last));
            for (int f = 0; f < 14; ++f) {
                const present::art::FrameRow& r = Row(f);
                for (int j = 0; j < 2; ++j) {
                    for (int i = 0; i < 4; ++i) {
                        ASSERT_EQ(s.At(slot, f, r.jockeyX + r.capX + i, r.jockeyY + r.capY + j), cap)
                            << last << " slot " << slot << " frame " << f;
                    }
                }
            }
        }
    }
}

TEST(RunnerSprites, WithTwelveRunnersGatesFiveAndSixWearYellow) {
    Sheet s;
    for (int slot = 0; slot <= 11; ++slot) s.Set(slot, {});
    s.Compose(11);
    // Slots count from 0, so gates 5 and 6 are slots 4 and 5. In frame 0 the jockey stands at (14,
    // 2), which makes cell point (23, 3) his point (9, 1), on the cap.
    EXPECT_EQ(s.At(4, 0, 23, 3), present::MakeRgb(255, 255, 0));
    EXPECT_EQ(s.At(5, 0, 23, 3), present::MakeRgb(255, 255, 0));
    EXPECT_EQ(s.At(0, 0, 23, 3), present::MakeRgb(255, 255, 255));
    EXPECT_EQ(s.At(11, 0, 23, 3), present::MakeRgb(255, 20, 147));
}

// Gives each layer a different colour, so a wrong paint order shows. The order expected is body,
// sleeves, body pattern, sleeve pattern, each covering the ones before it.
TEST(RunnerSprites, SilksInBodySleeveAndPatternColours) {
    Sheet s;
    HorseValues horse;
    horse.bodyColour = 2;         // red
    horse.sleeveColour = 3;       // blue
    horse.bodyPattern = 15;       // a diagonal sash
    horse.bodyPatternColour = 4;  // yellow
    horse.sleevePattern = 1;
    horse.sleevePatternColour = 5;  // green
    s.Set(0, {});
    s.Set(1, horse);
    s.Compose(1);
    for (int f = 0; f < 14; ++f) {
        const auto i = static_cast<std::size_t>(f);
        const Points body = Decode(prep::BodyPixels[i]);
        const Points sleeves = Decode(prep::SleevePixels[i]);
        const Points pattern = Decode(prep::BodyPatternPixels[15][i]);
        const Points sleevePattern = Decode(prep::SleevePatternPixels[1][i]);
        const int jx = Row(f).jockeyX;
        const int jy = Row(f).jockeyY;
        // The lists hold points relative to the jockey, so his place in the frame is added before
        // reading the cell.
        auto at = [&](std::pair<int, int> p) { return s.At(1, f, jx + p.first, jy + p.second); };
        // Each list shows where no later one covers it.
        int bodySeen = 0;
        for (auto p : body) {
            if (sleeves.count(p) || pattern.count(p) || sleevePattern.count(p)) continue;
            EXPECT_EQ(at(p), prep::SilkColour(2)) << "frame " << f;
            ++bodySeen;
        }
        // Without this count the loop above would pass unnoticed in a frame where the other layers
        // hid the whole body.
        EXPECT_GT(bodySeen, 0) << f;
        for (auto p : sleeves) {
            if (!pattern.count(p) && !sleevePattern.count(p)) {
                EXPECT_EQ(at(p), prep::SilkColour(3)) << f;
            }
        }
        for (auto p : pattern) {
            if (!sleevePattern.count(p)) {
                EXPECT_EQ(at(p), prep::SilkColour(4)) << f;
            }
        }
        for (auto p : sleevePattern) EXPECT_EQ(at(p), prep::SilkColour(5)) << f;
        // The plain runner of slot 0 shows its white body where runner 1 shows its sash.
        for (auto p : pattern) {
            // Restricted to body points clear of the sleeves, since elsewhere the plain runner
            // need not show his body colour.
            if (!sleeves.count(p) && body.count(p)) {
                EXPECT_EQ(s.At(0, f, jx + p.first, jy + p.second), prep::SilkColour(0));
            }
        }
    }
    // Pattern 15 in frame 0 covers (3, 3) of the jockey, a body pixel.
    EXPECT_EQ(s.At(1, 0, 14 + 3, 2 + 3), prep::SilkColour(4));
    // The point just left of the sash still has the body colour, so the pattern is not simply
    // filling the body.
    EXPECT_EQ(s.At(1, 0, 14 + 2, 2 + 3), prep::SilkColour(2));
}

// The gear of every frame: its shape in the gear colour inside a black outline, wherever the
// jockey leaves it visible.
void ExpectGear(Sheet& s, int slot, int colour, bool hood) {
    const present::Surface& basou = s.game.window.picBASOU.picture;
    const int size = hood ? present::art::kHoodSize : present::art::kNosebandSize;
    const int maskX = hood ? present::art::kHoodMaskX : present::art::kNosebandMaskX;
    const int maskY = hood ? present::art::kHoodMaskY : present::art::kNosebandMaskY;
    const int imageX = hood ? present::art::kHoodImageX : present::art::kNosebandImageX;
    const int imageY = hood ? present::art::kHoodImageY : present::art::kNosebandImageY;
    // Counts of the pixels really compared, summed over all frames, so that gear hidden everywhere
    // cannot pass.
    int shape = 0;
    int outline = 0;
    for (int f = 0; f < 14; ++f) {
        const present::art::GearPlace& g =
            present::art::GearPlacement[static_cast<std::size_t>(Row(f).horsePose)];
        const int x0 = hood ? g.hoodX : g.nosebandX;
        const int y0 = hood ? g.hoodY : g.nosebandY;
        for (int v = 0; v < size; ++v) {
            for (int u = 0; u < size; ++u) {
                const int x = x0 + u;
                const int y = y0 + v;
                // The jockey is drawn over the gear, so gear under him cannot be judged from the
                // sheet.
                if (s.JockeyCovers(f, x, y)) continue;
                // The noseband is drawn over the hood.
                if (hood) {
                    // Moves the point into the noseband's 5 by 5 square. Its mask is tested rather
                    // than its image, because the noseband's black outline hides the hood as well.
                    const int nu = x - g.nosebandX;
                    const int nv = y - g.nosebandY;
                    if (nu >= 0 && nv >= 0 && nu < 5 && nv < 5 &&
                        basou.Pixel(present::art::kNosebandMaskX + nu, present::art::kNosebandMaskY + nv) ==
                            present::kBlack) {
                        continue;
                    }
                }
                // White in the image marks the coloured shape and black in the mask marks
                // everything the gear covers. The shape is tested first, so the outline is what
                // the mask has beyond it; points in neither are not checked.
                const bool inShape = basou.Pixel(imageX + u, imageY + v) == present::kWhite;
                const bool inMask = basou.Pixel(maskX + u, maskY + v) == present::kBlack;
                if (inShape) {
                    ASSERT_EQ(s.At(slot, f, x, y), prep::SilkColour(colour))
                        << "frame " << f << " at " << u << "," << v;
                    ++shape;
                } else if (inMask) {
                    ASSERT_EQ(s.At(slot, f, x, y), present::kBlack)
                        << "frame " << f << " at " << u << "," << v;
                    ++outline;
                }
            }
        }
    }
    // A failed ASSERT above returns from this helper only, so the calling test still goes on to
    // its next check.
    EXPECT_GT(shape, 14);
    EXPECT_GT(outline, 14);
}

class GearColour : public ::testing::TestWithParam<int> {};

TEST_P(GearColour, HoodAndNosebandInTheirColoursWithABlackOutline) {
    Sheet s;
    HorseValues hooded;
    hooded.hoodColour = GetParam();
    // Wraps within 0 to 13 and never equals the hood's colour: 6 gives 9 and 13 gives 2. Swapped
    // colours would therefore fail.
    hooded.nosebandColour = (GetParam() + 3) % 14;
    hooded.coat = 5;  // the white horse, so the outline shows against it
    s.Set(0, {});
    s.Set(1, hooded);
    s.Compose(1);
    ExpectGear(s, 1, hooded.hoodColour, true);
    ExpectGear(s, 1, hooded.nosebandColour, false);
}

INSTANTIATE_TEST_SUITE_P(Colours, GearColour, ::testing::Values(0, 1, 2, 6, 13));

TEST(RunnerSprites, NoGearShowsThePlainHorse) {
    // Each of these values has to mean no gear at all, not a colour. Each runner's slot is also
    // his coat number, so one composition covers all six coats.
    for (int gear : {14, 15, 255}) {
        Sheet s;
        for (int coat = 0; coat < 6; ++coat) {
            HorseValues horse;
            horse.coat = coat;
            horse.hoodColour = gear;
            horse.nosebandColour = gear;
            s.Set(coat, horse);
        }
        s.Compose(5);
        for (int coat = 0; coat < 6; ++coat) {
            for (int f = 0; f < 14; ++f) {
                for (int y = 0; y < 32; ++y) {
                    for (int x = 0; x < 42; ++x) {
                        const present::art::FrameRow& r = Row(f);
                        // Skips the jockey's whole rectangle, clear pixels included, so only the
                        // horse around it is compared.
                        const bool onJockey = x >= r.jockeyX && x < r.jockeyX + 22 && y >= r.jockeyY &&
                                              y < r.jockeyY + r.jockeyHeight;
                        if (onJockey) continue;
                        ASSERT_EQ(s.At(coat, f, x, y), s.Horse(coat, f, x, y)) << coat << " frame " << f;
                    }
                }
            }
        }
    }
}

TEST(RunnerSprites, TheMaskIsTheHorsesAndTheJockeysOutlineTogether) {
    Sheet s;
    HorseValues horse;
    // The gear is worn on purpose, although the expected mask below ignores it: coloured gear
    // sticking out past the horse and jockey would fail the check for black outside the mask.
    horse.hoodColour = 2;
    horse.nosebandColour = 3;
    horse.bodyPattern = 16;
    horse.sleevePattern = 0;
    s.Set(0, horse);
    s.Compose(0);
    const present::Surface& horseMask = s.game.window.picUMAM.picture;
    for (int f = 0; f < 14; ++f) {
        const present::art::FrameRow& r = Row(f);
        int opaque = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 42; ++x) {
                // The mask picture is read without a coat offset, so one outline serves whichever
                // coat the runner has.
                const bool horse = horseMask.Pixel(x, 32 * r.horsePose + y) == present::kBlack;
                const bool expectedOpaque = horse || s.JockeyCovers(f, x, y);
                const Rgb m = s.At(-1, f, x, y);
                ASSERT_EQ(m, expectedOpaque ? present::kBlack : present::kWhite)
                    << "frame " << f << " " << x << "," << y;
                opaque += expectedOpaque;
                // What the runner shows outside its mask is black, so the masked draw adds nothing there.
                if (!expectedOpaque) {
                    ASSERT_EQ(s.At(0, f, x, y), present::kBlack) << "frame " << f << " " << x << "," << y;
                }
            }
        }
        // Out of 1344 pixels in a cell, this guards against an empty outline that would match an
        // empty mask.
        EXPECT_GT(opaque, 200) << f;
        // The cap and every silk pixel lie inside the jockey's outline.
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 4; ++i) {
                EXPECT_TRUE(s.JockeyCovers(f, r.jockeyX + r.capX + i, r.jockeyY + r.capY + j))
                    << "cap, frame " << f;
            }
        }
        const auto fi = static_cast<std::size_t>(f);
        // Takes the pixel lists of every pattern, not just those this runner wears, and tests them
        // against the jockey picture rather than the composed sheet.
        std::vector<std::string_view> lists = {prep::BodyPixels[fi], prep::SleevePixels[fi]};
        for (const auto& family : prep::BodyPatternPixels) lists.push_back(family[fi]);
        for (const auto& family : prep::SleevePatternPixels) lists.push_back(family[fi]);
        for (std::string_view list : lists) {
            for (auto [px, py] : Decode(list)) {
                EXPECT_TRUE(s.JockeyCovers(f, r.jockeyX + px, r.jockeyY + py))
                    << "silk " << px << "," << py << " frame " << f;
            }
        }
    }
}

TEST(RunnerSprites, SharedPatternsLookTheSame) {
    Sheet s;
    // The position in this list is the slot: 6, 8 and 9 go to slots 0 to 2, 7 and 12 to slots 3
    // and 4, and 18, the plain one, to slot 5. Slots 6 to 10 hold further patterns expected to
    // look plain.
    const std::vector<int> patterns = {6, 8, 9, 7, 12, 18, 5, 10, 11, 13, 17};
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        HorseValues horse;
        horse.bodyColour = 3;
        horse.bodyPattern = patterns[i];
        horse.bodyPatternColour = 4;
        s.Set(static_cast<int>(i), horse);
    }
    HorseValues sleeveTwo;
    sleeveTwo.bodyColour = 3;
    sleeveTwo.sleevePattern = 2;
    sleeveTwo.sleevePatternColour = 4;
    s.Set(11, sleeveTwo);
    s.Compose(11);
    // Caps differ by bracket, so compare each cell with its cap painted over.
    auto cell = [&](int slot, int f) {
        // Works on a copy, so the sheet is untouched. Point (23, 3) of a cell, for example, is
        // index 3 * 42 + 23 = 149.
        std::vector<Rgb> c = s.Cell(slot, f);
        const present::art::FrameRow& r = Row(f);
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 4; ++i)
                c[static_cast<std::size_t>((r.jockeyY + r.capY + j) * 42 + r.jockeyX + r.capX + i)] = 0;
        }
        return c;
    };
    for (int f = 0; f < 14; ++f) {
        EXPECT_EQ(cell(0, f), cell(1, f)) << "6 and 8, frame " << f;
        EXPECT_EQ(cell(0, f), cell(2, f)) << "6 and 9, frame " << f;
        EXPECT_EQ(cell(3, f), cell(4, f)) << "7 and 12, frame " << f;
        EXPECT_NE(cell(0, f), cell(3, f)) << "6 and 7, frame " << f;
        EXPECT_NE(cell(0, f), cell(5, f)) << "6 and plain, frame " << f;
        // Slot 11 is in this range too: its sleeve pattern 2 must leave no mark, although its
        // colour differs from the body's.
        for (int plain = 6; plain <= 11; ++plain)
            EXPECT_EQ(cell(5, f), cell(plain, f)) << plain << " frame " << f;
    }
}

TEST(RunnerSprites, ANewCompositionLeavesNoTraceOfTheLastOne) {
    std::vector<HorseValues> race(16);
    for (int i = 0; i < 16; ++i) {
        race[static_cast<std::size_t>(i)].coat = i % 6;
        race[static_cast<std::size_t>(i)].bodyColour = i % 14;
        race[static_cast<std::size_t>(i)].bodyPattern = i % 3 == 0 ? 18 : i;
        // Slot 0 gets neither hood nor noseband here, while the earlier runner in the reused sheet
        // wears both, so gear left behind would show.
        race[static_cast<std::size_t>(i)].hoodColour = i % 2 == 0 ? 14 : i % 14;
        race[static_cast<std::size_t>(i)].nosebandColour = i % 3 == 0 ? 14 : (i + 5) % 14;
    }
    Sheet fresh;
    for (int i = 0; i < 16; ++i) fresh.Set(i, race[static_cast<std::size_t>(i)]);
    fresh.Compose(15);

    Sheet reused;
    for (int i = 0; i < 5; ++i) {
        HorseValues earlier;
        // Gives coats 5, 4, 3, 2, 1 to slots 0 to 4, each different from the coat that slot has in
        // the later race.
        earlier.coat = 5 - i;
        earlier.bodyColour = 8;
        earlier.bodyPattern = 16;
        earlier.bodyPatternColour = 10;
        earlier.sleevePattern = 1;
        earlier.hoodColour = 7;
        earlier.nosebandColour = 9;
        reused.Set(i, earlier);
    }
    reused.Compose(4);
    for (int i = 0; i < 16; ++i) reused.Set(i, race[static_cast<std::size_t>(i)]);
    reused.Compose(15);
    // Compares all 17 columns, the mask included, against a sheet that was composed only once.
    EXPECT_EQ(reused.Columns(0, 16), fresh.Columns(0, 16));
}

TEST(RunnerSprites, ColumnsAboveTheLastSlotKeepTheirRunners) {
    Sheet s;
    for (int i = 0; i < 16; ++i) {
        HorseValues horse;
        horse.bodyColour = i % 14;
        s.Set(i, horse);
    }
    s.Compose(15);
    // Column 6 is slot 5, the first one beyond the Compose(4) below, which may repaint slots 0 to
    // 4 only.
    const std::vector<Rgb> high = s.Columns(6, 16);
    for (int i = 0; i < 5; ++i) s.Set(i, {});
    s.Compose(4);
    EXPECT_EQ(s.Columns(6, 16), high);
    EXPECT_EQ(s.At(0, 0, 23, 3), present::kWhite);  // with five runners, bracket 0 for gate 1
}

}  // namespace
}  // namespace zarvo
