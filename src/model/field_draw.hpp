// Who runs the next race and how they leave the gate: how many run and which rivals, where the
// player's horse is drawn, who rides each horse, the betting order and each runner's state.
#pragma once

#include "data/game_tables.hpp"
#include "model/field.hpp"
#include "model/random.hpp"

namespace zarvo::race {

// The field of race `raceIndex` of `scenario` with the player on rideable horse `horse`, drawn
// from `random`. A kept race is drawn again this way beside another, on a field of its own.
void DrawRunners(Field& f, Random& random, const data::GameTables& tables, int scenario, int raceIndex,
                 int horse);

}  // namespace zarvo::race
