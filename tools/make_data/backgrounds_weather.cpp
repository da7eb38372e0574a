// Scenes of weather and the time of day: rain, snow, fog, dusk, night, dawn.
#include <array>
#include <cmath>
#include <vector>

#include "backgrounds.hpp"
#include "scenery.hpp"

namespace zarvo::make_data {
namespace {

// Gives horse and rider one flat colour for scenes lit from behind. PaintDusk and PaintDawnGallop
// use it with their own dark tones.
HorseLook Silhouette(Color c) {
    HorseLook look;
    look.coat = c;
    look.mane = c;
    look.silk = c;
    look.cap = c;
    look.ridden = true;
    look.silhouette = true;
    return look;
}

}  // namespace

void PaintRainyDay(Canvas& c) {
    Rng rng(105);
    Camera cam{240, 190, 520, 5.5f};
    Sky(c, 190, Rgb(96, 102, 112), Rgb(130, 136, 144), Rgb(170, 174, 178));
    CloudLayer(c, 0, 180, 0.7f, Rgb(150, 154, 162), Rgb(96, 100, 110), 51, 4, 0.9f);
    TreeLine(c, rng, 192, 16, Rgb(70, 86, 80), Rgb(90, 106, 98));
    Grass(c, 191, 480, Rgb(104, 124, 100), Rgb(64, 96, 58), 0, 52);
    StraightTrack(c, cam, -6, 24, 2, 900, Rgb(84, 122, 70), Rgb(76, 114, 64), 9);
    // Standing water on the going mirrors the grey sky.
    for (int i = 0; i < 26; ++i) {
        // Puddle centres keep 2 m inside the track, which runs from -6 to 24. The nearest possible
        // rim is 6 - 3.5 = 2.5 m away, so each point stays in front of the camera.
        const float x = rng.Range(-4, 22), z = rng.Range(6, 120), w = rng.Range(0.8f, 2.5f),
                    d = rng.Range(0.8f, 3.5f);
        std::vector<Point> puddle;
        for (int k = 0; k < 24; ++k) {
            const float a = 6.2832f * static_cast<float>(k) / 24;
            puddle.push_back(cam.Project(x + w * std::cos(a), 0, z + d * std::sin(a)));
        }
        // The low opacity lets the mowing stripes show through the water. The rails come later and
        // so stand above it.
        c.FillPolygon(puddle, Rgb(150, 156, 164), 0.35f);
    }
    StraightRail(c, cam, -6, 3, 900, 4, Rgb(226, 228, 228));
    StraightRail(c, cam, 24.5f, 3, 900, 4, Rgb(226, 228, 228));
    StandLook look;
    look.crowd = 0.45f;
    look.glass = Rgb(200, 190, 150);
    look.wall = Rgb(176, 172, 166);
    look.roof = Rgb(190, 192, 196);
    PerspectiveStand(c, rng, cam, StandFrame{{34, 0, 14}, {34, 0, 420}, 34, 24, true}, look);
    // Here the apron is laid after the stand, unlike in PaintHomeStraight, so it stops at 33.8,
    // just short of the stand's line at 34.
    GroundQuad(c, cam, 25, 33.8f, 2, 420, Rgb(150, 150, 150));
    Calm(c, 0.75f, 0.88f, -6);
    // The rain falls after Calm, so the streaks keep the colour and strength given here.
    Rain(c, rng, 1400, 0.18f, 22, Rgb(220, 226, 234), 0.35f);
}

void PaintSnowyDay(Canvas& c) {
    Rng rng(106);
    Sky(c, 230, Rgb(150, 164, 184), Rgb(178, 190, 204), Rgb(206, 212, 220));
    Mountains(c, 232, 90, Rgb(130, 140, 160), Rgb(236, 240, 246), 0.7f, 107, 200);
    Hills(c, 240, 30, 120, Rgb(226, 232, 240), Rgb(214, 220, 230), 300, 108);
    for (int i = 0; i < 26; ++i) {
        const float x = rng.Range(0, 640);
        Conifer(c, x, 262 + rng.Range(-18, 10), rng.Range(30, 60), Rgb(46, 74, 64), Rgb(70, 54, 44));
    }
    c.FillRect(0, 290, 640, 480, Rgb(222, 228, 236));
    Speckle(c, 0, 290, 640, 480, Rgb(196, 204, 218), 0.2f, 109);
    // The dirt course, ploughed clear, between snowy verges.
    Grass(c, 318, 392, Rgb(150, 118, 96), Rgb(130, 98, 78), 0, 110);
    Speckle(c, 0, 318, 640, 392, Rgb(236, 240, 246), 0.04f, 111);
    Rail(c, 306, 10, 34, Rgb(244, 244, 240));
    // Fields that are not set keep the defaults of HorseLook, such as the mane of the first horse
    // and both caps.
    HorseLook a, b;
    a.coat = Rgb(70, 44, 32);
    a.ridden = true;
    a.silk = Rgb(40, 80, 170);
    b.coat = Rgb(150, 96, 56);
    b.mane = Rgb(90, 50, 30);
    b.ridden = true;
    b.silk = Rgb(200, 40, 40);
    Horse(c, 250, 338, 40, true, Gait::Galloping, 0.3f, a);
    Horse(c, 350, 344, 42, true, Gait::Galloping, 0.75f, b);
    Calm(c, 0.85f, 0.88f, -10);
    // As with the rain, the flakes go on after Calm and are not toned down by it.
    Snowfall(c, rng, 900, 2.6f, 0.8f);
}

void PaintDusk(Canvas& c) {
    Rng rng(107);
    Sky(c, 300, Rgb(44, 40, 92), Rgb(170, 84, 100), Rgb(250, 170, 90));
    CloudLayer(c, 40, 200, 0.38f, Rgb(250, 150, 120), Rgb(110, 60, 90), 71, 5);
    Sun(c, 430, 292, 22, Rgb(255, 236, 180), Rgb(255, 150, 80), 220);
    // The sun's centre is at 292 with a radius of 22, so its disc reaches down to 314. Painting
    // the hills afterwards makes it sink behind them.
    Hills(c, 300, 24, 180, Rgb(70, 50, 80), Rgb(60, 44, 70), 310, 72);
    StandLook look;
    look.wall = Rgb(50, 40, 60);
    look.roof = Rgb(60, 48, 70);
    look.seats = Rgb(40, 32, 52);
    look.shadow = Rgb(20, 14, 30);
    look.lit = true;
    look.crowd = 0.5f;
    look.flags = false;
    // The stand ends at 250 to leave the right side open for the sun at 430.
    FlatStand(c, rng, -20, 250, 310, 140, look);
    // The reflection runs down to 480, but the turf covers it from 380, so a strip 70 pixels high
    // remains as water. The horses are painted later and are not mirrored.
    Reflection(c, 310, 480, Rgb(60, 40, 60), 0.45f, 73);
    Grass(c, 380, 480, Rgb(50, 40, 56), Rgb(30, 24, 36), 0, 74);
    for (int i = 0; i < 5; ++i) {
        // Steps of 0.21 put the five horses at 0, 0.21, 0.42, 0.63 and 0.84 of the stride, so no
        // two move alike.
        Horse(c, 300 + 62.0f * static_cast<float>(i), 372 + 4.0f * static_cast<float>(i % 2), 40, true,
              Gait::Galloping, 0.21f * static_cast<float>(i), Silhouette(Rgb(28, 20, 34)));
    }
    // Painted after the horses, so the rail passes in front of them.
    Rail(c, 374, 10, 36, Rgb(90, 70, 90));
    Calm(c, 0.95f, 0.95f);
}

void PaintNightRace(Canvas& c) {
    Rng rng(108);
    Camera cam{240, 200, 520, 5.5f};
    Sky(c, 200, Rgb(6, 10, 30), Rgb(14, 24, 56), Rgb(40, 50, 80));
    Stars(c, rng, 200, 180, 0.7f);
    TreeLine(c, rng, 202, 16, Rgb(10, 16, 20), Rgb(20, 28, 34));
    c.FillRect(0, 200, 640, 480, Rgb(18, 40, 24));
    // The floodlit course is brightest under the towers.
    StraightTrack(c, cam, -6, 24, 2, 900, Rgb(60, 120, 56), Rgb(54, 110, 50), 9);
    GroundQuad(c, cam, 24, 40, 2, 900, Rgb(90, 88, 86));
    // These depths must match the list of towers further down, since each pool of light belongs to
    // one tower.
    for (float z : {250.0f, 130.0f, 60.0f}) {
        const Point p = cam.Project(-12, 0, z);
        // Both the shift towards the track and the radius shrink with distance: at 60 m the pool
        // moves 53 pixels and has radius 70, at 250 m it moves 13 and has radius 40. The fixed 30
        // keeps far pools from vanishing.
        c.Glow(p.x + 160 * 20 / z, p.y, 2400 / z + 30, Rgb(200, 220, 200), 0.25f);
    }
    StraightRail(c, cam, -6, 3, 900, 4, Rgb(230, 234, 230));
    StraightRail(c, cam, 24.5f, 3, 900, 4, Rgb(230, 234, 230));
    StandLook look;
    look.lit = true;
    look.wall = Rgb(110, 104, 110);
    look.roof = Rgb(130, 130, 140);
    look.seats = Rgb(60, 62, 78);
    look.shadow = Rgb(10, 10, 24);
    PerspectiveStand(c, rng, cam, StandFrame{{34, 0, 14}, {34, 0, 420}, 34, 24, true}, look);
    // The depths run from far to near so that a closer tower covers those behind it.
    for (float z : {250.0f, 130.0f, 60.0f}) LightTower(c, cam, -12, z, 40, Rgb(110, 116, 124), true);
    Calm(c, 1.0f, 0.95f);
}

void PaintFoggyMorning(Canvas& c) {
    Rng rng(119);
    Camera cam{300, 210, 520, 3.5f};
    Sky(c, 210, Rgb(184, 190, 194), Rgb(200, 204, 206), Rgb(214, 216, 216));
    c.FillRect(0, 210, 640, 480, Rgb(120, 150, 110));
    StraightTrack(c, cam, -8, 18, 2, 900, Rgb(96, 146, 80), Rgb(88, 136, 74), 9);
    // Twelve rounds from 420 m down to 24 m, each painting a pair of trees and then a thin veil.
    // The far trees lie under all the later veils and keep about 0.92 to the twelfth power, or 37
    // per cent, of their colour; the nearest keep 92. Reversing the loop would undo the depth.
    for (float z = 420; z > 20; z -= 36) {
        const Point p = cam.Project(-16, 0, z);
        RoundTree(c, rng, p.x, p.y, 14 * cam.PixelsPerMetre(z), Rgb(70, 100, 70), Rgb(70, 60, 50));
        // The right-hand trees stand half a step further back, so the two rows are staggered.
        const Point q = cam.Project(30, 0, z + 18);
        RoundTree(c, rng, q.x, q.y, 12 * cam.PixelsPerMetre(z + 18), Rgb(70, 100, 70), Rgb(70, 60, 50));
        // The mist swallows whatever lies beyond.
        for (int y = static_cast<int>(p.y) - 260; y < static_cast<int>(p.y) + 2; ++y) {
            for (int x = 0; x < 640; ++x) c.Blend(x, y, Rgb(212, 214, 214), 0.08f);
        }
    }
    StraightRail(c, cam, -8, 2.5f, 900, 4, Rgb(244, 244, 240));
    StraightRail(c, cam, 18.5f, 2.5f, 900, 4, Rgb(244, 244, 240));
    HorseLook rider;
    rider.coat = Rgb(96, 60, 40);
    rider.ridden = true;
    rider.silk = Rgb(70, 90, 130);
    rider.cap = Rgb(70, 90, 130);
    const Point p = cam.Project(4, 0, 48);
    Horse(c, p.x, p.y, 1.6f * cam.PixelsPerMetre(48), true, Gait::Galloping, 0.4f, rider);
    // This last bank of fog comes after the rider and the rails, so it lies over them as well.
    Fog(c, 150, 330, Rgb(214, 216, 216), 0.45f);
    Calm(c, 0.75f, 0.9f);
}

void PaintMoonlitCourse(Canvas& c) {
    Rng rng(123);
    Sky(c, 290, Rgb(8, 14, 36), Rgb(22, 36, 70), Rgb(52, 66, 96));
    Stars(c, rng, 260, 260, 0.8f);
    // The last colour repeats the middle colour of the sky above; change the two together.
    Moon(c, 470, 90, 26, Rgb(22, 36, 70));
    CloudLayer(c, 100, 220, 0.3f, Rgb(120, 130, 160), Rgb(40, 50, 80), 131, 5, 0.8f);
    Hills(c, 290, 40, 200, Rgb(20, 30, 46), Rgb(16, 24, 38), 300, 132);
    TreeLine(c, rng, 300, 24, Rgb(12, 20, 28), Rgb(24, 34, 46));
    // The empty stand, a few lamps still lit.
    c.FillRect(20, 240, 250, 302, Rgb(14, 20, 32));
    const std::array<Point, 4> roof{Point{10, 242}, Point{260, 242}, Point{250, 230}, Point{20, 230}};
    c.FillPolygon(roof, Rgb(20, 28, 42));
    for (float x = 34; x < 240; x += 22) {
        // Ten windows, each lit with a chance of 0.35, so three or four on average. The draw is
        // made for dark windows too. The glow below has a fixed place and does not depend on which
        // are lit.
        if (rng.Chance(0.35f)) c.FillRect(x, 252, x + 8, 258, Rgb(230, 200, 130));
    }
    c.Glow(120, 246, 40, Rgb(230, 200, 130), 0.12f);
    Grass(c, 300, 480, Rgb(36, 56, 56), Rgb(20, 36, 34), 9, 133);
    // Moonlight picks out the rails.
    Rail(c, 318, 10, 34, Rgb(170, 180, 200));

    // The pool of light has the same x as the moon, 470, and must follow if the moon is moved.
    c.Glow(470, 360, 160, Rgb(120, 140, 170), 0.12f);
    Calm(c, 1.0f, 0.95f);
}

void PaintRainbow(Canvas& c) {
    Rng rng(124);
    Sky(c, 280, Rgb(76, 110, 160), Rgb(140, 170, 200), Rgb(214, 222, 226));
    CloudLayer(c, 0, 110, 0.55f, Rgb(230, 234, 240), Rgb(110, 118, 134), 141, 4);
    // The bow goes over the clouds but before the hills and trees, which hide its feet.
    Rainbow(c, 380, 390, 280, 34, 0.45f, 280);
    Hills(c, 270, 34, 150, Rgb(90, 140, 90), Rgb(84, 134, 80), 290, 142);
    TreeLine(c, rng, 282, 22, Rgb(50, 90, 60), Rgb(96, 140, 96));
    Grass(c, 282, 480, Rgb(116, 170, 90), Rgb(76, 140, 62), 9, 143);
    Rail(c, 296, 9, 30, Rgb(244, 244, 240));
    // Back to a canter on the soft ground after the shower.
    for (int i = 0; i < 2; ++i) {
        HorseLook look;
        // The first horse, i = 0, takes the second colour of each pair, and the next one the
        // first.
        look.coat = i ? Rgb(140, 86, 50) : Rgb(70, 46, 34);
        look.mane = Shade(look.coat, -0.5f);
        look.ridden = true;
        look.silk = i ? Rgb(40, 100, 180) : Rgb(230, 200, 40);
        look.cap = Rgb(240, 240, 240);
        Horse(c, 260 + 110.0f * static_cast<float>(i), 330 + 6.0f * static_cast<float>(i), 40, false,
              Gait::Galloping, 0.4f * static_cast<float>(i) + 0.1f, look);
    }
    Calm(c, 0.92f, 0.92f);
}

void PaintDawnGallop(Canvas& c) {
    Rng rng(115);
    Sky(c, 320, Rgb(70, 90, 140), Rgb(210, 150, 150), Rgb(255, 206, 150));
    // The sun's centre lies on the line where the hills begin, so they cover its lower part once
    // they are painted.
    Sun(c, 200, 318, 30, Rgb(255, 240, 200), Rgb(255, 180, 110), 260);
    CloudLayer(c, 150, 280, 0.3f, Rgb(255, 200, 170), Rgb(170, 110, 120), 151, 6, 0.8f);
    Hills(c, 318, 34, 220, Rgb(120, 90, 110), Rgb(110, 86, 100), 330, 152);
    TreeLine(c, rng, 330, 22, Rgb(70, 56, 72), Rgb(100, 80, 96));
    Grass(c, 330, 480, Rgb(110, 100, 90), Rgb(60, 66, 56), 0, 153);
    // The mist covers the foot of the hills, the trees and the top of the turf. It comes before
    // the horses so that their dark shapes stay crisp.
    Fog(c, 300, 380, Rgb(250, 210, 180), 0.45f);
    for (int i = 0; i < 3; ++i) {
        // Each horse stands 10 pixels lower and is 6 larger than the one before, so the loop runs
        // from the farthest to the nearest and the overlaps come out right.
        Horse(c, 330 + 90.0f * static_cast<float>(i), 398 + 10.0f * static_cast<float>(i),
              58 + 6.0f * static_cast<float>(i), false, Gait::Galloping, 0.33f * static_cast<float>(i),
              Silhouette(Rgb(40, 30, 40)));
    }

    Calm(c, 0.95f, 0.95f);
}

}  // namespace zarvo::make_data
