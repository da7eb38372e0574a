// Placeholder until this screen is built; replaced by the screen itself.
#include "app/game.hpp"
#include "app/screens.hpp"

namespace zarvo {

void ShowScenarioSelect(Game&) {}
void ScenarioButton(Game&, int) {}

}  // namespace zarvo
