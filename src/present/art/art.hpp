// The pictures compiled into the program, each painted from text grids and a little code.
// Every sprite picture is black where it is transparent; every mask is black where the sprite
// is opaque and white elsewhere.
#pragma once

#include "present/surface.hpp"

namespace zarvo::present::art {

// picUMA (252 x 128: six coats across, four gallop poses down, 42 x 32 cells) and picUMAM
// (42 x 128: one mask per pose, shared by every coat).
void PaintHorses(Surface& picture, Surface& mask);

// picKISYU and picKISYUM (23 x 228): the fourteen rider poses stacked in the order and at the
// heights of the runner sheet's frame table.
void PaintJockeys(Surface& picture, Surface& mask);

// picBASOU (16 x 22): the hood and noseband template.
void PaintGearTemplate(Surface& picture);

// picBACK (489 x 200, the picture 480 x 200): turf seen from the side with the inside rail
// along the top.
inline constexpr int kTurfWidth = 489;
inline constexpr int kTurfHeight = 200;
inline constexpr int kStripPeriod = 48;
inline constexpr int kRailPostPitch = 24;
// Columns of the finish post, which only the finish view shows.
inline constexpr int kFinishPostLeft = 458;
inline constexpr int kFinishPostRight = 462;
void PaintTurfStrip(Surface& picture);

// picGATE (88 x 200): the starting gate in columns 0..43, its mask in columns 44..87.
inline constexpr int kGateWidth = 44;
void PaintGate(Surface& picture);

// picMAP (320 x 80): the course with its finish; the distance text goes in the top-left corner.
void PaintCourseMap(Surface& picture);

// picMOUSE (150 x 101): the tutorial's mouse in columns 0..74, its mask in columns 75..149.
inline constexpr int kMouseWidth = 75;
inline constexpr int kMouseHeight = 101;
inline constexpr int kLeftButtonX = 20, kLeftButtonY = 20;
inline constexpr int kRightButtonX = 55, kRightButtonY = 20;
void PaintMouse(Surface& picture);

}  // namespace zarvo::present::art
