// The four off-screen surfaces every race frame is composed in, laid out for the runner sheet
// and the turf of the race view.
#pragma once

namespace zarvo {

struct GameState;
namespace present {
class Window;
}

// Creates them; BackSurface and GateSurface receive picBACK and picGATE.
void CreateSurfaces(GameState& state, present::Window& window);
void ReleaseSurfaces(GameState& state);

}  // namespace zarvo
