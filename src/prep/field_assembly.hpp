// Building a race's field: runner count, rivals, the player's gate, riders, popularity and
// every runner's starting race state, then the sprites.
#pragma once

namespace zarvo {
struct Game;
}

namespace zarvo::prep {

void AssembleField(Game& game);

}  // namespace zarvo::prep
