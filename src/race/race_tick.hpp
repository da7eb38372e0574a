// The pieces of one race tick, for the tick itself, the benchmark and the tests.
#pragma once

#include "core/race_field.hpp"
#include "core/ride_command.hpp"
#include "model/race_rules.hpp"

namespace zarvo {
class Random;
}

namespace zarvo::race {

inline constexpr unsigned kRaceTickMs = 100;

// Every runner in slot order, the player as `command` asks: steering, decision, pace and the
// metre-by-metre moves. Returns the player's steering this tick (SteerInward, SteerStraight or
// SteerOutward).
int RunField(Game& game, const RideCommand& command);
// The same for a field and generator of their own, at their own difficulty: a kept race run
// beside the live one.
int RunField(const Game& game, Field& f, Random& random, int difficulty, const RideCommand& command);

// One race tick once its period has passed: the sounds, the field as `command` rides it, the
// view and the finishers. True when the last runner is placed. The race and its replay share it.
bool StepRace(Game& game, const RideCommand& command);

// Runs `metres` forward steps of runner `slot`, each checked with CheckMove; a blocked metre is
// lost, the player may steer round by `steering`, a rival takes its blocked step.
void MoveRunner(Field& f, int slot, int metres, int steering);

// The race view, the player marker, the course map and the three indicators.
void DrawRaceTick(Game& game, int steering);

}  // namespace zarvo::race
