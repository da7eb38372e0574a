// One race tick as the rules see it: every runner steered, decided, paced and moved, the course
// map's section followed and the finishers placed. It runs on a field and a generator handed to
// it, so the live race, its replay, the analysis and a ghost step the same code on their own.
#pragma once

#include "data/game_tables.hpp"
#include "model/field.hpp"
#include "model/race_rules.hpp"
#include "model/random.hpp"
#include "model/ride_command.hpp"

namespace zarvo::race {

// The player's steering this tick, as the direction box shows it.
enum Steering : int { SteerInward = 1, SteerStraight = 2, SteerOutward = 3 };

// Where the course map's marker stands in map section `section` for a covered distance `r` of a
// race of `d` metres, and the section that follows from it. The section bends the pace, so the
// race follows it whether or not a map is drawn.
struct MapSpot {
    int x = 0;
    int y = 0;
    int section = 0;
};
MapSpot SpotOnMap(int section, int r, int d);
// The section the map moves on to for the player's distance `r`.
void FollowCourseSection(Field& f, int r);

// The rival's ride state at its decision, by the difficulty and its jockey; the chance draws come
// from `random`.
void DecideRivalRide(const data::GameTables& tables, Field& f, Random& random, int difficulty, int slot);

// Runs `metres` forward steps of runner `slot`, each checked with CheckMove; a blocked metre is
// lost, the player may steer round by `steering`, a rival takes its blocked step.
void MoveRunner(Field& f, int slot, int metres, int steering);

// Every runner in slot order, the player as `command` asks: steering, decision, pace and the
// metre-by-metre moves. Returns the player's steering.
int RunField(const data::GameTables& tables, Field& f, Random& random, int difficulty,
             const RideCommand& command);

struct StepResult {
    int steering = SteerStraight;
    MapSpot spot;  // the map's marker for this tick: from the section the tick started in
};

// The whole tick: RunField, the course section, the finishers.
StepResult StepField(const data::GameTables& tables, Field& f, Random& random, int difficulty,
                     const RideCommand& command);

inline bool RaceOver(const Field& f) {
    return f.FinishedCount > f.LastRunner;
}

// A race on its own: its field, its generator and the difficulty its rivals ride at. A copy runs
// on without touching the one it was taken from.
struct RaceModel {
    Field field{};
    Random random;
    int difficulty = 0;

    StepResult Step(const data::GameTables& tables, const RideCommand& command) {
        return StepField(tables, field, random, difficulty, command);
    }
};

}  // namespace zarvo::race
