// Placeholder until this screen is built; replaced by the screen itself.
#include "app/game.hpp"
#include "app/screens.hpp"

namespace zarvo {

void EpilogueScreen(Game&) {}
void EpilogueTick(Game&) {}
void EpilogueButton(Game&, int) {}

}  // namespace zarvo
