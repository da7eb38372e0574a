/*
 * Gives the race's off-screen surfaces their sizes and copies the backdrop and gate pictures into
 * two of them; resetting to 0 by 0 undoes it.
 */
#include "core/surfaces.hpp"

#include "core/game_state.hpp"
#include "present/surface.hpp"
#include "present/window.hpp"

namespace zarvo {

void CreateSurfaces(GameState& state, present::Window& window) {
    state.SheetSurface.Reset(42 * 17, 32 * 14);
    state.ViewSurface.Reset(489, 200);
    state.BackSurface.Reset(489, 200);
    state.GateSurface.Reset(88, 200);
    // The flag is up only around the copy from Image(), and picGATE gets the same three steps.
    window.picBACK.SetPersistent(true);
    present::Blit(state.BackSurface, 0, 0, 489, 200, window.picBACK.Image(), 0, 0);
    window.picBACK.SetPersistent(false);
    window.picGATE.SetPersistent(true);
    present::Blit(state.GateSurface, 0, 0, 88, 200, window.picGATE.Image(), 0, 0);
    window.picGATE.SetPersistent(false);
}

void ReleaseSurfaces(GameState& state) {
    state.SheetSurface.Reset(0, 0);
    state.ViewSurface.Reset(0, 0);
    state.BackSurface.Reset(0, 0);
    state.GateSurface.Reset(0, 0);
}

}  // namespace zarvo
