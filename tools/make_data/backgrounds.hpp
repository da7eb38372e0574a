// The 26 full-screen backgrounds of the menus and the race screens.
#pragma once

#include "canvas.hpp"

namespace zarvo::make_data {

inline constexpr int kBackgroundCount = 26;
inline constexpr int kBackgroundWidth = 640;
inline constexpr int kBackgroundHeight = 480;
// Every scene keeps its subject above this row: below it lie the menus' buttons, the race's
// panels and labels and the tables, over ground that is settled to a calm blur.
inline constexpr int kCalmTop = 250;

// Background `index` (0..25), painted from its own fixed seed.
Image PaintBackground(int index);

// Each scene paints the whole canvas.
void PaintGrandstand(Canvas& canvas);
void PaintHomeStraight(Canvas& canvas);
void PaintParadeRing(Canvas& canvas);
void PaintStableYard(Canvas& canvas);
void PaintRainyDay(Canvas& canvas);
void PaintSnowyDay(Canvas& canvas);
void PaintDusk(Canvas& canvas);
void PaintNightRace(Canvas& canvas);
void PaintEuropeanCourse(Canvas& canvas);
void PaintBackstretchGate(Canvas& canvas);
void PaintSpringBlossom(Canvas& canvas);
void PaintAutumnCourse(Canvas& canvas);
void PaintSeasideCourse(Canvas& canvas);
void PaintMountainCourse(Canvas& canvas);
void PaintDawnGallop(Canvas& canvas);
void PaintWinningPost(Canvas& canvas);
void PaintAerialCourse(Canvas& canvas);
void PaintDesertCourse(Canvas& canvas);
void PaintFoggyMorning(Canvas& canvas);
void PaintSummerClouds(Canvas& canvas);
void PaintInfieldLake(Canvas& canvas);
void PaintSteeplechase(Canvas& canvas);
void PaintCityCourse(Canvas& canvas);
void PaintMoonlitCourse(Canvas& canvas);
void PaintRainbow(Canvas& canvas);
void PaintFireworks(Canvas& canvas);

}  // namespace zarvo::make_data
