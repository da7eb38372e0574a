// The race screen's fixed layout and its per-tick indicators, shared by the race and the tutorial.
#pragma once

#include <string_view>

#include "model/race_step.hpp"
#include "present/window.hpp"

namespace zarvo::race {

// "DIRECTION", "FRONT", "STAMINA", the horse's name and its running style, white with a black rim.
void DrawRiderLabels(present::Window& window, std::string_view horseName, std::string_view styleName);

// The view panel, the direction box, the front lamp's double ring, the stamina panel and the map panel.
void DrawRacePanels(present::Window& window);

// The course-map box at (300, 352): persistent image on, shown, cleared to the bare course.
void OpenCourseMap(present::Window& window);
// The box hidden again, its persistent image off.
void CloseCourseMap(present::Window& window);

// ViewSurface's 480 x 200 shown in the view panel at (80, 123).
void CopyViewToWindow(present::Window& window, const present::Surface& view);

// The white frame round the player's horse in the scrolling view (and at the gate).
void DrawPlayerMarker(present::Window& window, int lane);

// The arrow in the direction box: "↑" inward, "→" straight, "↓" outward.
void DrawSteeringArrow(present::Window& window, int steering);

// Red is the stamina left, blue what the horse can hold in its spurt phase.
void DrawStaminaBar(present::Window& window, double stamina, int spurtPhase);

// Red while some runner is ahead in nearly the same lane, blue when the way is clear.
void DrawFrontLamp(present::Window& window, bool blocked);

}  // namespace zarvo::race
