// How the game rides every runner the player does not: its line and its ride state.
#pragma once

#include "race/race_field.hpp"

namespace zarvo::race {

// Every tick, before the rival's decision: pulling out to pass in the final 1000 metres,
// working towards the rail early in longer races, and the blocked cool-down.
void RivalLaneStep(Field& f, int slot);

// Each time a forward metre of the rival is blocked.
void RivalBlockedStep(Field& f, int slot);

// The rival's ride state at its decision, by the difficulty and its jockey.
void DecideRivalRide(Game& game, Field& f, int slot);

}  // namespace zarvo::race
