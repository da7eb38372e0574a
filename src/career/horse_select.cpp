// Placeholder until this screen is built; replaced by the screen itself.
#include "app/game.hpp"
#include "app/screens.hpp"

namespace zarvo {

void ShowHorseSelect(Game&) {}
void HorseSelectTick(Game&) {}
void HorseButton(Game&, int) {}

}  // namespace zarvo
