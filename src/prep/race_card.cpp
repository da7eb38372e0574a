// Placeholder until this screen is built; replaced by the screen itself.
#include "app/game.hpp"
#include "app/screens.hpp"

namespace zarvo {

void ShowRaceCard(Game&) {}
void RaceCardTick(Game&) {}
void RaceCardButton(Game&, int) {}

}  // namespace zarvo
