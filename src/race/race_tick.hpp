// The pieces of one race tick, for the tick itself, the benchmark and the tests.
#pragma once

#include "race/replay_file.hpp"

namespace zarvo {
struct Game;
struct GameState;
}  // namespace zarvo

namespace zarvo::race {

inline constexpr unsigned kRaceTickMs = 100;

// Every runner in slot order: steering, decision, pace and the metre-by-metre moves. Returns
// the player's steering this tick (SteerInward, SteerStraight or SteerOutward).
int RunField(Game& game);
// The same with the player's command given: a recording played back, or a scripted rider.
int RunField(Game& game, const TickCommand& command);
// What the mouse and the pending click ask of the horse this tick (re-centres the pointer).
TickCommand ReadPlayerCommand(Game& game);
// One race tick after its period has passed: the sounds, the field, the view and the
// finishers. True when the last runner is placed.
bool StepRace(Game& game, const TickCommand& command);

// Runs `metres` forward steps of runner `slot`, each checked with CheckMove; a blocked metre is
// lost, the player may steer round by `steering`, a rival takes its blocked step.
void MoveRunner(Game& game, int slot, int metres, int steering);

// The race view, the player marker, the course map and the three indicators.
void DrawRaceTick(Game& game, int steering);

// Places every runner past the line, furthest first; equal distances go to the lower slot.
void PlaceFinishers(GameState& s);

}  // namespace zarvo::race
