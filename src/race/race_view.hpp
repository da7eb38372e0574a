// The side-on race view, the course map and the pose rows shared by race, tutorial and epilogue.
#pragma once

#include "core/race_field.hpp"
#include "data/calendar.hpp"
#include "model/race_step.hpp"

namespace zarvo::race {

// The SheetSurface row for a runner's ride state and gallop frame (row 5 or 7 for strong
// urging on frame 1 depends on the view).
int PoseRow(Ride ride, int animFrame, bool finishView);

// Composes the view of `f` into ViewSurface (FinishView when `finish`); without `f`, the game's field.
void ComposeRaceView(Game& game, const Field& f, bool finish);
void ComposeRaceView(Game& game, bool finish);
// The same straight into the window's image where the view is shown (the part of ViewSurface
// that a copy would put there), marked for showing; ViewSurface is left alone.
void ComposeRaceViewInWindow(Game& game, const Field& f, bool finish);

// The race screen up to the field in the gate with "Ready!": background (drawn from `random`),
// the race's name, labels, panels, map. Without a field, the game's race, field and generator.
void DrawRaceScreen(Game& game, Field& f, Random& random, const data::RaceEntry& race);
void DrawRaceScreen(Game& game);

// Redraws the course-map box for the player's covered distance `r`, the marker where the map's
// section puts it; moves the field on to the next section when `r` reaches it.
void DrawCourseMap(Game& game, Field& f, int r);
// The game's field.
void DrawCourseMap(Game& game, int r);
// The box with the marker at `spot`, the field left alone: what a race tick found.
void DrawCourseMapAt(Game& game, const Field& f, int r, const MapSpot& spot);

}  // namespace zarvo::race
