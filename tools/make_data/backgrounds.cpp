/*
 * Selects a scene painter from a table by index, runs it on a new canvas of the background size
 * and returns the quantized result.
 */
#include "backgrounds.hpp"

#include <array>

namespace zarvo::make_data {

Image PaintBackground(int index) {
    using Painter = void (*)(Canvas&);
    // An entry's position is its background index, so reordering the table renumbers the
    // backgrounds.
    static constexpr std::array<Painter, kBackgroundCount> kScenes{
        PaintGrandstand,    PaintHomeStraight, PaintParadeRing,    PaintStableYard,     PaintRainyDay,
        PaintSnowyDay,      PaintDusk,         PaintNightRace,     PaintEuropeanCourse, PaintBackstretchGate,
        PaintSpringBlossom, PaintAutumnCourse, PaintSeasideCourse, PaintMountainCourse, PaintDawnGallop,
        PaintWinningPost,   PaintAerialCourse, PaintDesertCourse,  PaintFoggyMorning,   PaintSummerClouds,
        PaintInfieldLake,   PaintSteeplechase, PaintCityCourse,    PaintMoonlitCourse,  PaintRainbow,
        PaintFireworks};
    Canvas canvas(kBackgroundWidth, kBackgroundHeight);
    // A negative index becomes a huge value in the cast, so at() throws for it too.
    kScenes.at(static_cast<std::size_t>(index))(canvas);
    return Quantize(canvas);
}

}  // namespace zarvo::make_data
