/*
 * Sizes the four surfaces and copies the turf and gate pictures into two of them, leaving the
 * sheet and the view to be painted elsewhere; releasing shrinks all four to 0 x 0.
 */
#include "prep/surfaces.hpp"

#include "core/game_state.hpp"
#include "data/rosters.hpp"
#include "present/art/art.hpp"
#include "present/art/frame_table.hpp"
#include "present/surface.hpp"
#include "present/window.hpp"

namespace zarvo {

void CreateSurfaces(GameState& state, present::Window& window) {
    namespace art = present::art;
    // A column of masks, then one column per runner.
    state.SheetSurface.Reset(art::kCellWidth * (1 + data::kMaxRunners), art::kCellHeight * art::kFrameCount);
    state.ViewSurface.Reset(art::kTurfWidth, art::kTurfHeight);
    state.BackSurface.Reset(art::kTurfWidth, art::kTurfHeight);
    // Twice the gate's width, because the gate and its mask lie side by side.
    state.GateSurface.Reset(2 * art::kGateWidth, art::kTurfHeight);
    // Persistence is on only around the copy from Image().
    window.picBACK.SetPersistent(true);
    present::Blit(state.BackSurface, 0, 0, art::kTurfWidth, art::kTurfHeight, window.picBACK.Image(), 0, 0);
    window.picBACK.SetPersistent(false);
    window.picGATE.SetPersistent(true);
    present::Blit(state.GateSurface, 0, 0, 2 * art::kGateWidth, art::kTurfHeight, window.picGATE.Image(), 0,
                  0);
    window.picGATE.SetPersistent(false);
}

void ReleaseSurfaces(GameState& state) {
    // No pixels remain after this, so CreateSurfaces has to run again before the next drawing.
    state.SheetSurface.Reset(0, 0);
    state.ViewSurface.Reset(0, 0);
    state.BackSurface.Reset(0, 0);
    state.GateSurface.Reset(0, 0);
}

}  // namespace zarvo
