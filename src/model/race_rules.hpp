// The rules every runner is moved by: the collision tests, the speed bonus of a ride state and
// the whip.
#pragma once

#include "model/field.hpp"

namespace zarvo::race {

// A runner's length along the course, in metres.
inline constexpr int kRunnerLength = 42;

enum Direction : int { Inward = 1, Forward = 2, Outward = 3 };

// `p` when runner p may move one unit that way now, otherwise the slot that blocks it.
int CheckMove(const Field& f, int p, Direction direction);

// The first runner ahead of p within 4 lane units, however far ahead; p when there is none.
int FindRunnerAhead(const Field& f, int p);

// Metres per tick a ride state adds (states 3 and 4 scale with the stamina snapshot).
double SpeedBonus(const Field& f, int slot, Ride ride);

// A whip in ride state 3 or 4: the snapshot, the speed for the ground lost to the leader, the
// stamina and the spurt phase. Nothing once both whips have been taken.
void ApplyWhip(Field& f, int slot, Ride whip);

// One runner's pace for this tick: animation, stamina, spurt, hold-back, fade, exhaustion and
// bends. Returns the whole metres it may run.
int PaceStep(Field& f, int slot);

// Every tick, before the rival's decision: pulling out to pass in the final 1000 metres,
// working towards the rail early in longer races, and the blocked cool-down.
void RivalLaneStep(Field& f, int slot);

// Each time a forward metre of the rival is blocked.
void RivalBlockedStep(Field& f, int slot);

// Places every runner past the line, furthest first; equal distances go to the lower slot.
void PlaceFinishers(Field& f);

}  // namespace zarvo::race
