// The runner sheet: each runner's fourteen frames composed once per screen build, so that every
// later frame of animation is only block copies.
#include "prep/runner_sprites.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/game.hpp"
#include "core/race_field.hpp"
#include "prep/runner_identity.hpp"
#include "prep/silk_pixel_lists.hpp"
#include "present/art/frame_table.hpp"
#include "present/surface.hpp"

namespace zarvo::prep {
namespace {

using present::Blit;
using present::RasterOp;
using present::Surface;
namespace art = present::art;

int Digit(char c) {
    return c - '0';
}

// Sets every "xxyy" pixel of the list, offset by (x0, y0).
void SetListPixels(Surface& sheet, int x0, int y0, std::string_view list, present::Rgb colour) {
    for (std::size_t i = 0; i + 4 <= list.size(); i += 4) {
        const int px = Digit(list[i]) * 10 + Digit(list[i + 1]);
        const int py = Digit(list[i + 2]) * 10 + Digit(list[i + 3]);
        sheet.SetPixel(x0 + px, y0 + py, colour);
    }
}

template <std::size_t N>
std::string_view PatternList(const std::array<FramePixelLists, N>& family, int pattern, int frame) {
    if (pattern < 0 || pattern >= static_cast<int>(N)) return {};
    return family[static_cast<std::size_t>(pattern)][static_cast<std::size_t>(frame)];
}

// The template filled in one gear colour is the same picture for every runner and frame that
// wears it, so each (piece, colour) is filled once per sheet and reused. Each starts from the
// stored picture, so no runner's gear colour reaches the next one.
enum class Gear : std::uint8_t { Hood, Noseband };
struct GearTemplates {
    std::array<Surface, 2 * art::kNoGear> filled;
    std::array<bool, 2 * art::kNoGear> ready{};
    const Surface* last = nullptr;

    const Surface& For(const Surface& stored, Gear piece, int colour) {
        const std::size_t k =
            static_cast<std::size_t>(piece) * art::kNoGear + static_cast<std::size_t>(colour);
        if (!ready[k]) {
            filled[k] = stored;
            if (piece == Gear::Hood) {
                present::FloodFill(filled[k], art::kHoodSeedX, art::kHoodSeedY, present::kBlack,
                                   SilkColour(colour));
            } else {
                present::FloodFill(filled[k], art::kNosebandSeedX, art::kNosebandSeedY, present::kBlack,
                                   SilkColour(colour));
            }
            ready[k] = true;
        }
        last = &filled[k];
        return filled[k];
    }
};

// The rider, the hood and the noseband of every frame lie inside the cell (the silks and the
// cap lie on the rider), which lets the sheet be composed in any order of runners.
constexpr bool FramesStayInTheirCells() {
    for (const art::FrameRow& row : art::FrameTable) {
        const art::GearPlace& g = art::GearPlacement[static_cast<std::size_t>(row.horsePose)];
        if (row.jockeyX < 0 || row.jockeyY < 0 || row.jockeyX + art::kJockeyWidth > art::kCellWidth ||
            row.jockeyY + row.jockeyHeight > art::kCellHeight || g.hoodX < 0 || g.hoodY < 0 ||
            g.hoodX + art::kHoodSize > art::kCellWidth || g.hoodY + art::kHoodSize > art::kCellHeight ||
            g.nosebandX < 0 || g.nosebandY < 0 || g.nosebandX + art::kNosebandSize > art::kCellWidth ||
            g.nosebandY + art::kNosebandSize > art::kCellHeight) {
            return false;
        }
    }
    return true;
}
static_assert(FramesStayInTheirCells());

void DrawGear(Surface& sheet, int x, int y, int size, int maskX, int maskY, int imageX, int imageY,
              const Surface& basou) {
    present::MaskedBlit(sheet, x, y, size, size, basou, imageX, imageY, basou, maskX, maskY);
}

// What is still to be painted after the race card's frames; the race paints it before it
// shows its first frame.
struct PendingFrames {
    bool pending = false;
    int lastSlot = 0;
};

// Frames [firstFrame, endFrame) of every runner and of the mask column.
void ComposeFrames(Game& game, const race::PerRunner<data::HorseRecord>& runners, int lastSlot,
                   int firstFrame, int endFrame) {
    GameState& s = game.state;
    present::Window& w = game.window;
    Surface& sheet = s.SheetSurface;
    const Surface& horses = w.picUMA.Image();
    const Surface& horseMasks = w.picUMAM.Image();
    const Surface& jockeys = w.picKISYU.Image();
    const Surface& jockeyMasks = w.picKISYUM.Image();
    w.picBASOU.SetPersistent(true);
    GearTemplates& gearTemplates = game.owned.Of<GearTemplates>();
    gearTemplates.ready = {};
    gearTemplates.last = nullptr;

    // Frame by frame across the runners: each frame's band of the sheet is written while it is
    // in the cache. Every runner stays inside its own cell, so the order changes no pixel.
    const int slots = std::min(lastSlot + 1, race::kMaxRunners);
    for (int f = firstFrame; f < endFrame; ++f) {
        const art::FrameRow& row = art::FrameTable[static_cast<std::size_t>(f)];
        const art::GearPlace& gear = art::GearPlacement[static_cast<std::size_t>(row.horsePose)];
        const int y = art::kCellHeight * f;
        for (int slot = 0; slot < slots; ++slot) {
            const data::HorseRecord& r = runners[static_cast<std::size_t>(slot)];
            const int x = art::kCellWidth * (slot + 1);

            Blit(sheet, x, y, art::kCellWidth, art::kCellHeight, horses, art::kCellWidth * r.Coat,
                 art::kCellHeight * row.horsePose);
            if (r.HoodColour < art::kNoGear) {
                DrawGear(sheet, x + gear.hoodX, y + gear.hoodY, art::kHoodSize, art::kHoodMaskX,
                         art::kHoodMaskY, art::kHoodImageX, art::kHoodImageY,
                         gearTemplates.For(w.picBASOU.picture, Gear::Hood, r.HoodColour));
            }
            if (r.NosebandColour < art::kNoGear) {
                DrawGear(sheet, x + gear.nosebandX, y + gear.nosebandY, art::kNosebandSize,
                         art::kNosebandMaskX, art::kNosebandMaskY, art::kNosebandImageX, art::kNosebandImageY,
                         gearTemplates.For(w.picBASOU.picture, Gear::Noseband, r.NosebandColour));
            }

            const int jx = x + row.jockeyX;
            const int jy = y + row.jockeyY;
            present::MaskedBlit(sheet, jx, jy, art::kJockeyWidth, row.jockeyHeight, jockeys, 0, row.jockeyTop,
                                jockeyMasks, 0, row.jockeyTop);

            const present::Rgb cap = BracketColour(BracketOf(slot, lastSlot));
            for (int j = 0; j < art::kCapHeight; ++j) {
                for (int i = 0; i < art::kCapWidth; ++i)
                    sheet.SetPixel(jx + row.capX + i, jy + row.capY + j, cap);
            }

            // Later lists cover earlier ones where they meet.
            SetListPixels(sheet, jx, jy, BodyPixels[static_cast<std::size_t>(f)], SilkColour(r.BodyColour));
            SetListPixels(sheet, jx, jy, SleevePixels[static_cast<std::size_t>(f)],
                          SilkColour(r.SleeveColour));
            SetListPixels(sheet, jx, jy, PatternList(BodyPatternPixels, r.BodyPattern, f),
                          SilkColour(r.BodyPatternColour));
            SetListPixels(sheet, jx, jy, PatternList(SleevePatternPixels, r.SleevePattern, f),
                          SilkColour(r.SleevePatternColour));
        }
    }

    // The template holder is left as the last recolouring left it.
    if (gearTemplates.last != nullptr) w.picBASOU.work = *gearTemplates.last;

    // One mask per frame serves every runner: the gear lies inside the horse's outline.
    for (int f = firstFrame; f < endFrame; ++f) {
        const art::FrameRow& row = art::FrameTable[static_cast<std::size_t>(f)];
        const int y = art::kCellHeight * f;
        Blit(sheet, 0, y, art::kCellWidth, art::kCellHeight, horseMasks, 0, art::kCellHeight * row.horsePose);
        Blit(sheet, row.jockeyX, y + row.jockeyY, art::kJockeyWidth, row.jockeyHeight, jockeyMasks, 0,
             row.jockeyTop, RasterOp::And);
    }
}

}  // namespace

void ComposeRunnerSprites(Game& game, const race::PerRunner<data::HorseRecord>& runners, int lastSlot) {
    game.owned.Of<PendingFrames>() = {};
    ComposeFrames(game, runners, lastSlot, 0, art::kFrameCount);
}

void ComposeCardFrames(Game& game) {
    if (game.window.Headless()) return;  // no frame is ever shown
    const int lastSlot = race::FieldOf(game).LastRunner;
    ComposeFrames(game, race::FieldOf(game).Runners, lastSlot, 0, kCardFrames);
    game.owned.Of<PendingFrames>() = {true, lastSlot};
}

void FinishRunnerSprites(Game& game) {
    PendingFrames& rest = game.owned.Of<PendingFrames>();
    if (!rest.pending) return;
    rest.pending = false;
    ComposeFrames(game, race::FieldOf(game).Runners, rest.lastSlot, kCardFrames, art::kFrameCount);
}

void ComposeRunnerSprites(Game& game, int lastSlot) {
    ComposeRunnerSprites(game, race::FieldOf(game).Runners, lastSlot);
}

}  // namespace zarvo::prep
