// The side-on race view, the course map and the pose rows shared by race, tutorial and epilogue.
#pragma once

#include "core/race_field.hpp"

namespace zarvo::race {

// The SheetSurface row for a runner's ride state and gallop frame (row 5 or 7 for strong
// urging on frame 1 depends on the view).
int PoseRow(Ride ride, int animFrame, bool finishView);

// Composes the view for the current state into ViewSurface (FinishView when `finish`).
void ComposeRaceView(Game& game, bool finish);

// The race screen up to the field in the gate with "Ready!": background, labels, panels, map.
void DrawRaceScreen(Game& game);

// Where the map's marker stands in map section `section` for a covered distance `r` of a race
// of `d` metres, and the section that follows from it.
struct MapSpot {
    int x = 0;
    int y = 0;
    int section = 0;
};
MapSpot SpotOnMap(int section, int r, int d);

// Redraws the course-map box for the player's covered distance `r`; may advance CourseSection.
void DrawCourseMap(Game& game, int r);
// Only the CourseSection advance of DrawCourseMap, for a race nobody watches.
void FollowCourseSection(Field& f, int r);

}  // namespace zarvo::race
