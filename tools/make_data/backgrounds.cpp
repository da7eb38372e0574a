/*
 * Turns a scene number into a finished background: a painter draws the scene at full size, its
 * rows move up by that scene's lift, the freed rows at the bottom get one flat colour, and the
 * ground is settled before the canvas is quantized. The painter and the lift come from two tables
 * read with the same index, so both must keep the same order.
 */
#include "backgrounds.hpp"

#include <array>

#include "scenery.hpp"

namespace zarvo::make_data {

Image PaintBackground(int index) {
    using Painter = void (*)(Canvas&);
    // A table one entry short still compiles and leaves a null painter in its last slot. An index
    // outside the tables throws from at().
    static constexpr std::array<Painter, kBackgroundCount> kScenes{
        PaintGrandstand,    PaintHomeStraight, PaintParadeRing,    PaintStableYard,     PaintRainyDay,
        PaintSnowyDay,      PaintDusk,         PaintNightRace,     PaintEuropeanCourse, PaintBackstretchGate,
        PaintSpringBlossom, PaintAutumnCourse, PaintSeasideCourse, PaintMountainCourse, PaintDawnGallop,
        PaintWinningPost,   PaintAerialCourse, PaintDesertCourse,  PaintFoggyMorning,   PaintSummerClouds,
        PaintInfieldLake,   PaintSteeplechase, PaintCityCourse,    PaintMoonlitCourse,  PaintRainbow,
        PaintFireworks};
    // Rows of sky each scene gives up so that its subject stands above the calm ground; the
    // rows it lifts up from the bottom take the average colour of its nearest ground.
    static constexpr std::array<int, kBackgroundCount> kLift{80, 0,   40,  60,  0,  100, 130, 0,   100,
                                                             0,  140, 140, 120, 0,  150, 100, 130, 140,
                                                             0,  145, 0,   150, 40, 50,  90,  60};
    Canvas scene(kBackgroundWidth, kBackgroundHeight);
    kScenes.at(static_cast<std::size_t>(index))(scene);
    const int lift = kLift.at(static_cast<std::size_t>(index));
    Color bottom{};
    for (int x = 0; x < kBackgroundWidth; ++x) {
        const Color c = scene.Get(x, kBackgroundHeight - 1);
        bottom = Color{bottom.r + c.r, bottom.g + c.g, bottom.b + c.b};
    }
    bottom = Scale(bottom, 1.0f / kBackgroundWidth);
    Canvas canvas(kBackgroundWidth, kBackgroundHeight, bottom);
    // With a lift of 80, rows 80 to 479 land on 0 to 399, and rows 400 to 479 keep the fill
    // colour.
    for (int y = 0; y + lift < kBackgroundHeight; ++y) {
        for (int x = 0; x < kBackgroundWidth; ++x) canvas.Set(x, y, scene.Get(x, y + lift));
    }
    SettleGround(canvas, kCalmTop);
    return Quantize(canvas);
}

}  // namespace zarvo::make_data
