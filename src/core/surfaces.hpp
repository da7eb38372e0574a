// The four off-screen surfaces every race frame is composed in.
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
