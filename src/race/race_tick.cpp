// Placeholder until this screen is built; replaced by the screen itself.
#include "app/game.hpp"
#include "app/screens.hpp"

namespace zarvo {

void RaceTick(Game&) {}

}  // namespace zarvo
