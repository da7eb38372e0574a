// The race screen's tick: the race's step (model/race_step.hpp) with its sounds, and what it
// draws of the field it holds. For the tick itself, its replay, the benchmark and the tests.
#pragma once

#include "core/race_field.hpp"
#include "core/ride_command.hpp"
#include "model/race_step.hpp"

namespace zarvo::race {

inline constexpr unsigned kRaceTickMs = 100;

// The game's field and generator at the game's difficulty, one RunField.
int RunField(Game& game, const RideCommand& command);

// One race tick once its period has passed: the sounds, the step of `f` as `command` rides it
// (from `random`, its rivals at `difficulty`) and, where the window shows anything, the view of
// it. True when the last runner is placed. The race steps the game's field, a replay its own.
bool StepRace(Game& game, Field& f, Random& random, int difficulty, const RideCommand& command);
bool StepRace(Game& game, const RideCommand& command);

// The race view of `f`, the player marker, the course map with the marker at the tick's spot,
// and the three indicators.
void DrawRaceTick(Game& game, const Field& f, const StepResult& step);
// The game's field, its map's spot found from its section now and followed.
void DrawRaceTick(Game& game, int steering);

}  // namespace zarvo::race
