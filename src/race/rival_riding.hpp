// How the game rides every runner the player does not: its line and its ride state.
#pragma once

#include "core/race_field.hpp"
#include "model/race_rules.hpp"

namespace zarvo {
class Random;
}

namespace zarvo::race {

// The rival's ride state at its decision, by the difficulty and its jockey.
void DecideRivalRide(Game& game, Field& f, int slot);
// The same for a field of its own, drawing from its own generator at its own difficulty.
void DecideRivalRide(const Game& game, Field& f, Random& random, int difficulty, int slot);

}  // namespace zarvo::race
