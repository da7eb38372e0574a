// How the game rides every runner the player does not: its line and its ride state.
#pragma once

#include "model/race_rules.hpp"
#include "race/race_field.hpp"

namespace zarvo::race {

// The rival's ride state at its decision, by the difficulty and its jockey.
void DecideRivalRide(Game& game, Field& f, int slot);

}  // namespace zarvo::race
