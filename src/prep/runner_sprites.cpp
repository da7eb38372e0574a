// The runner sheet: each runner's fourteen frames composed once per screen build, so that every
// later frame of animation is only block copies.
#include "prep/runner_sprites.hpp"

#include <string_view>

#include "core/game.hpp"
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

// The template goes back to its stored picture before every recolouring, so no runner's gear
// colour reaches the next one.
void DrawGear(present::Window& w, Surface& sheet, int x, int y, int size, int maskX, int maskY, int imageX,
              int imageY, int seedX, int seedY, int colour) {
    w.picBASOU.Clear();
    Surface& basou = w.picBASOU.Image();
    present::FloodFill(basou, seedX, seedY, present::kBlack, SilkColour(colour));
    Blit(sheet, x, y, size, size, basou, maskX, maskY, RasterOp::And);
    Blit(sheet, x, y, size, size, basou, imageX, imageY, RasterOp::Or);
}

}  // namespace

void ComposeRunnerSprites(Game& game, int lastSlot) {
    GameState& s = game.state;
    present::Window& w = game.window;
    Surface& sheet = s.SheetSurface;
    const Surface& horses = w.picUMA.Image();
    const Surface& horseMasks = w.picUMAM.Image();
    const Surface& jockeys = w.picKISYU.Image();
    const Surface& jockeyMasks = w.picKISYUM.Image();
    w.picBASOU.SetPersistent(true);

    for (int slot = 0; slot <= lastSlot && slot < kMaxRunners; ++slot) {
        const data::HorseRecord& r = s.Runners[static_cast<std::size_t>(slot)];
        const int x = art::kCellWidth * (slot + 1);
        const present::Rgb cap = BracketColour(BracketOf(slot, lastSlot));
        for (int f = 0; f < art::kFrameCount; ++f) {
            const art::FrameRow& row = art::FrameTable[static_cast<std::size_t>(f)];
            const art::GearPlace& gear = art::GearPlacement[static_cast<std::size_t>(row.horsePose)];
            const int y = art::kCellHeight * f;

            Blit(sheet, x, y, art::kCellWidth, art::kCellHeight, horses, art::kCellWidth * r.Coat,
                 art::kCellHeight * row.horsePose);
            if (r.HoodColour < art::kNoGear) {
                DrawGear(w, sheet, x + gear.hoodX, y + gear.hoodY, art::kHoodSize, art::kHoodMaskX,
                         art::kHoodMaskY, art::kHoodImageX, art::kHoodImageY, art::kHoodSeedX,
                         art::kHoodSeedY, r.HoodColour);
            }
            if (r.NosebandColour < art::kNoGear) {
                DrawGear(w, sheet, x + gear.nosebandX, y + gear.nosebandY, art::kNosebandSize,
                         art::kNosebandMaskX, art::kNosebandMaskY, art::kNosebandImageX, art::kNosebandImageY,
                         art::kNosebandSeedX, art::kNosebandSeedY, r.NosebandColour);
            }

            const int jx = x + row.jockeyX;
            const int jy = y + row.jockeyY;
            Blit(sheet, jx, jy, art::kJockeyWidth, row.jockeyHeight, jockeyMasks, 0, row.jockeyTop,
                 RasterOp::And);
            Blit(sheet, jx, jy, art::kJockeyWidth, row.jockeyHeight, jockeys, 0, row.jockeyTop, RasterOp::Or);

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

    // One mask per frame serves every runner: the gear lies inside the horse's outline.
    for (int f = 0; f < art::kFrameCount; ++f) {
        const art::FrameRow& row = art::FrameTable[static_cast<std::size_t>(f)];
        const int y = art::kCellHeight * f;
        Blit(sheet, 0, y, art::kCellWidth, art::kCellHeight, horseMasks, 0, art::kCellHeight * row.horsePose);
        Blit(sheet, row.jockeyX, y + row.jockeyY, art::kJockeyWidth, row.jockeyHeight, jockeyMasks, 0,
             row.jockeyTop, RasterOp::And);
    }
}

void ComposeRunnerSprites(Game& game) {
    ComposeRunnerSprites(game, game.state.LastRunner);
}

}  // namespace zarvo::prep
