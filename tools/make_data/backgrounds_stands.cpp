// Scenes around the stands: the grandstand, the straight, the paddock and the post.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "backgrounds.hpp"
#include "scenery.hpp"

namespace zarvo::make_data {
namespace {

// The daylight scenes with a rail share this colour. PaintCityCourse and PaintFireworks pass their
// own greyer rail colours, so a change here leaves those two alone.
constexpr Color kWhiteRail = Rgb(242, 242, 238);
// This pair is used by the track in PaintHomeStraight alone; the other scenes write their greens
// in place.
constexpr Color kTurfLight = Rgb(98, 160, 74);
constexpr Color kTurfDark = Rgb(84, 146, 64);

// Makes a ridden horse with random colours. Each call takes three draws from the scene's
// generator, so adding or removing a call shifts the random choices that follow it in that scene.
// Callers that need a led horse clear ridden afterwards.
HorseLook Runner(Rng& rng) {
    static constexpr std::array<Color, 5> kCoats{Rgb(120, 66, 36), Rgb(80, 46, 30), Rgb(150, 90, 50),
                                                 Rgb(46, 34, 30), Rgb(160, 150, 140)};
    static constexpr std::array<Color, 8> kSilks{Rgb(210, 40, 40),  Rgb(40, 80, 190),   Rgb(240, 200, 40),
                                                 Rgb(30, 140, 70),  Rgb(240, 240, 240), Rgb(120, 50, 150),
                                                 Rgb(240, 120, 30), Rgb(30, 30, 40)};
    HorseLook look;
    // The upper bound is the last index of the palette, here and for the silks below. A colour
    // added to either array is not picked until its bound grows too, and one removed needs the
    // bound lowered.
    look.coat = kCoats[static_cast<std::size_t>(rng.Int(0, 4))];
    // The mane follows from the coat instead of being drawn, so the two stay in keeping.
    look.mane = Shade(look.coat, -0.5f);
    look.silk = kSilks[static_cast<std::size_t>(rng.Int(0, 7))];
    // Cap and silk are drawn separately from one palette, so they sometimes come out the same.
    look.cap = kSilks[static_cast<std::size_t>(rng.Int(0, 7))];
    look.ridden = true;
    return look;
}

// Points of a ground ellipse round (cx, cz), from angle a0 to a1 (radians).
std::vector<Point> GroundArc(const Camera& cam, float cx, float cz, float rx, float rz, float a0, float a1,
                             float y = 0) {
    // The 96 steps give 97 points, both ends included. Angle 0 lies towards +x and a quarter turn
    // towards greater depth: from 0 to pi, i = 48 gives the point (cx, cz + rz), the farthest one.
    // Over a full turn the last point falls practically on the first, which suits FillPolygon.
    std::vector<Point> points;
    for (int i = 0; i <= 96; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / 96.0f;
        points.push_back(cam.Project(cx + rx * std::cos(a), y, cz + rz * std::sin(a)));
    }
    return points;
}

// The white rail of a round ring, the half behind (far) or in front (near) of its centre.
void RingRail(Canvas& c, const Camera& cam, float cx, float cz, float rx, float rz, bool farHalf) {
    const float pi = 3.14159265f;
    // Depth is cz + rz * sin(a), so angles 0 to pi lie behind the centre and pi to 2 pi in front.
    // Splitting the ring there lets a caller paint the far half, then whatever stands inside, then
    // the near half.
    const float a0 = farHalf ? 0.0f : pi, a1 = farHalf ? pi : 2 * pi;
    for (int i = 0; i <= 40; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / 40.0f;
        PostAt(c, cam, cx + rx * std::cos(a), cz + rz * std::sin(a), 1.0f, 0.1f, Shade(kWhiteRail, -0.08f));
    }
    const auto top = GroundArc(cam, cx, cz, rx, rz, a0, a1, 1.05f);
    // The rail is drawn piece by piece because its width changes with depth. Writing the test as i
    // + 1 < size also keeps an empty list from wrapping round below zero.
    for (std::size_t i = 0; i + 1 < top.size(); ++i) {
        // Recovers the depth of point i, which the projected points no longer carry. The 96 must
        // equal the step count in GroundArc, or the widths drift away from the points they belong
        // to.
        const float z = cz + rz * std::sin(a0 + (a1 - a0) * static_cast<float>(i) / 96.0f);
        // The rail is 0.1 m thick at its own depth, but not thinner than 1.2 pixels, so the far
        // side does not fade out.
        c.Line(top[i].x, top[i].y, top[i + 1].x, top[i + 1].y, std::max(1.2f, 0.1f * cam.PixelsPerMetre(z)),
               kWhiteRail);
    }
}

}  // namespace

// Painted from back to front, as nothing but the order of calls decides what covers what: sky,
// clouds, trees, stand, crowd, turf, rail, horses. The stand runs from -30 to 670 so that both its
// ends lie outside the 640-pixel picture.
void PaintGrandstand(Canvas& c) {
    Rng rng(101);
    Sky(c, 300, Rgb(66, 124, 196), Rgb(122, 170, 220), Rgb(204, 224, 238));
    PuffyCloud(c, rng, 110, 70, 150, Rgb(252, 252, 252), Rgb(196, 208, 224));
    PuffyCloud(c, rng, 470, 48, 120, Rgb(252, 252, 252), Rgb(196, 208, 224));
    PuffyCloud(c, rng, 600, 100, 90, Rgb(250, 250, 250), Rgb(200, 210, 226));
    TreeLine(c, rng, 200, 46, Rgb(52, 92, 62), Rgb(96, 144, 96));
    StandLook look;
    FlatStand(c, rng, -30, 670, 300, 210, look);
    c.FillRect(0, 300, 640, 316, Rgb(176, 170, 156));
    Crowd(c, rng, 0, 292, 640, 312, 16, 0.55f, 1.0f);
    Grass(c, 316, 480, Rgb(112, 170, 86), Rgb(72, 136, 58), 9, 11);
    Rail(c, 312, 12, 36, kWhiteRail);
    for (int i = 0; i < 4; ++i) {
        HorseLook runner = Runner(rng);
        // The horses start 70 pixels apart and shift by up to 10 either way, so neighbours stay at
        // least 50 apart and the field looks uneven without changing order.
        Horse(c, 200 + 70.0f * static_cast<float>(i) + rng.Range(-10, 10), 326 + rng.Range(-3, 3), 34, false,
              Gait::Galloping, rng.Unit(), runner);
    }
    // Calm is given nothing but the canvas and its settings, so it works on what is already
    // painted and has to come after the scene's other calls.
    Calm(c, 0.92f, 0.92f);
}

void PaintHomeStraight(Canvas& c) {
    Rng rng(102);
    // The 196 here is repeated as the lower edge of the sky and the top of the ground fill. Move
    // all three together, or the track will no longer run to the horizon.
    Camera cam{220, 196, 520, 5.5f};
    Sky(c, 196, Rgb(74, 132, 204), Rgb(130, 178, 226), Rgb(210, 228, 240));
    CloudLayer(c, 20, 150, 0.45f, Rgb(255, 255, 255), Rgb(190, 200, 218), 12);
    Hills(c, 196, 26, 160, Rgb(120, 150, 150), Rgb(130, 160, 150), 200, 3, 0.1f);
    TreeLine(c, rng, 198, 18, Rgb(60, 100, 70), Rgb(100, 140, 100));
    c.FillRect(0, 196, 640, 480, Rgb(86, 146, 64));
    Grass(c, 197, 480, Rgb(110, 160, 86), Rgb(70, 132, 56), 0, 5);
    StraightTrack(c, cam, -6, 24, 2, 900, kTurfLight, kTurfDark, 9);
    // The apron reaches to 40 although the stand's line is at 34. The stand is painted afterwards
    // and covers the surplus, so no gap shows at its foot.
    GroundQuad(c, cam, 24, 40, 2, 900, Rgb(176, 170, 160));  // the apron in front of the stand
    StraightRail(c, cam, -6, 3, 900, 4, kWhiteRail);
    StraightRail(c, cam, 24.5f, 3, 900, 4, kWhiteRail);
    StandLook look;
    PerspectiveStand(c, rng, cam, StandFrame{{34, 0, 14}, {34, 0, 420}, 34, 24, true}, look);
    // The post stands 0.6 m outside the rail at -6. The same depth, 46, serves for its foot and
    // its scale, so the 4.5 m height fits the place where it stands.
    const Point post = cam.Project(-6.6f, 0, 46);
    FinishPost(c, post.x, post.y, 4.5f * cam.PixelsPerMetre(46));
    Calm(c, 0.92f, 0.92f);
}

void PaintParadeRing(Canvas& c) {
    Rng rng(103);
    Camera cam{320, 150, 560, 7.5f};
    Sky(c, 150, Rgb(96, 146, 206), Rgb(150, 190, 228), Rgb(214, 230, 240));
    PuffyCloud(c, rng, 520, 60, 110, Rgb(252, 252, 252), Rgb(200, 210, 226));
    CloudLayer(c, 10, 90, 0.35f, Rgb(255, 255, 255), Rgb(200, 208, 222), 31);
    // The weighing room with its clock, among the trees.
    TreeLine(c, rng, 152, 44, Rgb(46, 86, 56), Rgb(90, 136, 88));
    c.FillRect(190, 96, 450, 152, Rgb(198, 170, 140));
    const std::array<Point, 4> roof{Point{180, 98}, Point{460, 98}, Point{430, 74}, Point{210, 74}};
    c.FillPolygon(roof, Rgb(92, 70, 64));
    // The clock tower comes after the roof because it rises through it. The face and then the
    // hands follow, each on top of the one before.
    c.FillRect(300, 52, 340, 98, Rgb(206, 180, 150));
    const std::array<Point, 3> spire{Point{296, 54}, Point{344, 54}, Point{320, 32}};
    c.FillPolygon(spire, Rgb(80, 62, 58));
    c.FillCircle(320, 72, 11, Rgb(248, 246, 236));
    c.Line(320, 72, 320, 64, 1.4f, Rgb(40, 40, 40));
    c.Line(320, 72, 326, 74, 1.4f, Rgb(40, 40, 40));
    // The windows start at 206 and repeat every 26 pixels. The ninth begins at 414 and ends at
    // 426, well inside the wall, which ends at 450.
    for (float x = 206; x < 440; x += 26) c.FillRect(x, 112, x + 12, 140, Rgb(90, 96, 110));
    Grass(c, 152, 480, Rgb(104, 158, 82), Rgb(74, 134, 60), 0, 17);
    // Gravel path, lawn, flower bed.
    const float cx = 0, cz = 40, rx = 20, rz = 9;
    c.FillPolygon(GroundArc(cam, cx, cz, rx, rz, 0, 6.2832f), Rgb(196, 176, 140));
    // The smaller ellipse covers the middle of the gravel and leaves a path 3.2 m wide, whose
    // middle line the horses follow further down.
    c.FillPolygon(GroundArc(cam, cx, cz, rx - 3.2f, rz - 3.2f, 0, 6.2832f), Rgb(96, 156, 72));
    c.FillPolygon(GroundArc(cam, cx, cz, 5, 2.4f, 0, 6.2832f), Rgb(130, 90, 70));
    for (int i = 0; i < 140; ++i) {
        // The square root spreads the flowers evenly over the bed. Without it they would crowd the
        // centre: a draw of 0.25 becomes radius 0.5, which encloses just a quarter of the area.
        const float a = rng.Range(0, 6.2832f), r = std::sqrt(rng.Unit());
        // The reach of 4.6 by 2.1 m stays inside the 5 by 2.4 m bed, so a rim of bare earth
        // remains.
        const Point p = cam.Project(cx + 4.6f * r * std::cos(a), 0.2f, cz + 2.1f * r * std::sin(a));
        static constexpr std::array<Color, 4> kFlowers{Rgb(230, 80, 90), Rgb(250, 210, 70),
                                                       Rgb(240, 240, 240), Rgb(200, 90, 180)};
        c.FillCircle(p.x, p.y, 1.6f, kFlowers[static_cast<std::size_t>(i % 4)]);
    }
    RingRail(c, cam, cx, cz, rx + 0.4f, rz + 0.4f, true);
    // Horses walking round, far side first.
    struct Walker {
        float angle;
        HorseLook look;
    };
    std::vector<Walker> walkers;
    for (float a : {0.55f, 1.2f, 1.95f, 2.6f, 3.75f, 4.35f, 5.05f, 5.7f}) {
        HorseLook look = Runner(rng);
        // Angles below 3.14 are the far side, where about half the horses are led; those on the
        // near side are all ridden. A horse without a rider wears a rug.
        look.ridden = a < 3.14f ? rng.Chance(0.5f) : true;
        look.rug = !look.ridden;
        walkers.push_back(Walker{a, look});
    }
    // A greater sine means greater depth, so this puts the farthest first and lets nearer horses
    // cover them. The angles 0.55, 1.2, 1.95 and 2.6 come out as 1.2, 1.95, 0.55, 2.6, ahead of
    // all four near ones.
    std::sort(walkers.begin(), walkers.end(),
              [](const Walker& a, const Walker& b) { return std::sin(a.angle) > std::sin(b.angle); });
    for (const Walker& w : walkers) {
        const float wx = cx + (rx - 1.6f) * std::cos(w.angle), wz = cz + (rz - 1.6f) * std::sin(w.angle);
        const Point p = cam.Project(wx, 0, wz);
        // The two halves get opposite values because horses going round one way cross the picture
        // in opposite directions at the front and at the back.
        const bool near = std::sin(w.angle) < 0;
        // The foot is the projected ground point and the size is 1.6 m at that same depth, so the
        // horses shrink correctly towards the far side.
        Horse(c, p.x, p.y, 1.6f * cam.PixelsPerMetre(wz), near, Gait::Walking, rng.Unit(), w.look);
        if (!w.look.ridden) {
            // The lad walks 0.8 m nearer to the viewer than his horse and is painted after it, so
            // he stands in front of it. His scale uses his own depth.
            const Point lad = cam.Project(wx + (near ? 1.4f : -1.4f), 0, wz - 0.8f);
            Person(c, rng, lad.x, lad.y, 1.75f * cam.PixelsPerMetre(wz - 0.8f), Rgb(60, 70, 110));
        }
    }
    // The near half of the rail waits until the horses are done, because it has to cross in front
    // of their legs.
    RingRail(c, cam, cx, cz, rx + 0.4f, rz + 0.4f, false);
    Calm(c, 0.9f, 0.9f);
}

void PaintStableYard(Canvas& c) {
    Rng rng(104);
    Sky(c, 200, Rgb(110, 156, 210), Rgb(160, 196, 230), Rgb(220, 232, 240));
    CloudLayer(c, 10, 140, 0.42f, Rgb(255, 255, 255), Rgb(196, 204, 220), 41);
    TreeLine(c, rng, 150, 60, Rgb(52, 88, 58), Rgb(96, 140, 92));
    // The stable block: brick, white doors, a slate roof with a cupola.
    const float top = 170, base = 330;
    const std::array<Point, 4> roof{Point{-10, top + 6}, Point{650, top + 6}, Point{620, top - 52},
                                    Point{20, top - 52}};
    c.FillPolygon(roof, Rgb(74, 80, 92));
    // The slate courses come before the cupola, which would otherwise be striped by them.
    for (float y = top - 48; y < top + 4; y += 6) c.Line(0, y, 640, y, 0.8f, Rgb(62, 66, 78), 0.7f);
    c.FillRect(296, top - 96, 344, top - 48, Rgb(236, 232, 222));
    const std::array<Point, 3> cap{Point{290, top - 94}, Point{350, top - 94}, Point{320, top - 120}};
    c.FillPolygon(cap, Rgb(70, 110, 100));
    c.FillRect(306, top - 88, 334, top - 56, Rgb(70, 60, 56));
    c.Line(320, top - 120, 320, top - 140, 1.5f, Rgb(50, 50, 50));
    c.Line(310, top - 134, 332, top - 134, 1.5f, Rgb(50, 50, 50));
    c.FillRect(0, top + 6, 640, base, Rgb(168, 86, 64));
    for (float y = top + 10; y < base; y += 5) {
        c.Line(0, y, 640, y, 0.6f, Rgb(150, 76, 58), 0.6f);
    }
    for (int door = 0; door < 6; ++door) {
        // Six doors at a pitch of 104 pixels: the first frame begins at 24 and the last, with x =
        // 548, ends at 616, inside the 640-pixel picture.
        const float x = 28 + 104.0f * static_cast<float>(door);
        c.FillRect(x - 4, top + 30, x + 68, base, Rgb(240, 238, 230));
        c.FillRect(x + 2, top + 36, x + 62, top + 96, Rgb(36, 30, 28));
        c.FillRect(x + 2, top + 98, x + 62, base, Rgb(58, 96, 80));
        c.Line(x + 2, top + 98, x + 62, base, 2, Rgb(236, 232, 222));
        c.Line(x + 62, top + 98, x + 2, base, 2, Rgb(236, 232, 222));
        // Doors 0, 2, 3 and 4 have a horse; 1 and 5 stay dark. A look is drawn for occupied doors
        // alone, so changing this choice also changes the colours of the horses after it.
        if (door % 2 == 0 || door == 3) {
            // A head looking out over the half-door.
            const HorseLook look = Runner(rng);
            const float hx = x + 30, hy = top + 96;
            // Doors 0 and 3 give false, 2 and 4 true, so the occupied doors alternate between the
            // two directions.
            const bool right = door % 3 != 0;
            // Multiplying each sideways offset by d mirrors the whole head about hx. The nose
            // point, 30 pixels out, lies at 296 for door 2, where hx is 266, and at 28 for door 0,
            // where hx is 58.
            const float d = right ? 1.0f : -1.0f;
            const std::array<Point, 4> neck{Point{hx - 14 * d, hy + 2}, Point{hx + 10 * d, hy + 2},
                                            Point{hx + 10 * d, hy - 34}, Point{hx - 8 * d, hy - 44}};
            c.FillPolygon(neck, look.coat);
            const std::array<Point, 4> head{Point{hx - 8 * d, hy - 50}, Point{hx + 6 * d, hy - 42},
                                            Point{hx + 30 * d, hy - 18}, Point{hx + 22 * d, hy - 8}};
            c.FillPolygon(head, look.coat);
            // The disc covers the joint between the neck and head polygons. The eye and mane must
            // come after it.
            c.FillCircle(hx + 1 * d, hy - 36, 10, look.coat);
            const std::array<Point, 3> ear{Point{hx - 8 * d, hy - 48}, Point{hx - 2 * d, hy - 50},
                                           Point{hx - 8 * d, hy - 60}};
            c.FillPolygon(ear, look.coat);
            c.FillCircle(hx + 4 * d, hy - 38, 1.8f, Rgb(20, 16, 14));
            c.Line(hx - 10 * d, hy - 46, hx - 14 * d, hy - 10, 5, look.mane);
        }
    }
    // Cobbled yard.
    Grass(c, static_cast<int>(base), 480, Rgb(150, 140, 128), Rgb(120, 110, 100), 0, 43);
    // The rows spread out as they come nearer, by 7.2 pixels at y = 334 and by 12 at y = 430.
    // Spacing and size of the stones grow the same way, which gives the flat yard its depth.
    for (float y = base + 4; y < 480; y += 7 + (y - base) * 0.05f) {
        // The remainder shifts each row differently so that the joints do not line up, and taking
        // off 16 starts the row at or left of the picture's edge. For y = 334, 2338 leaves 2 and
        // the row begins at -14.
        for (float x = std::fmod(y * 7, 16.0f) - 16; x < 650; x += 12 + (y - base) * 0.08f) {
            c.FillEllipse(x, y, 4 + (y - base) * 0.03f, 2 + (y - base) * 0.02f, Rgb(164, 154, 140), 0.6f);
        }
    }
    // A groom leading a horse across the yard; hay by the wall.
    for (float x : {80.0f, 118.0f}) {
        c.FillRect(x, base - 26, x + 34, base, Rgb(214, 186, 110));
        c.Line(x, base - 16, x + 34, base - 16, 1.2f, Rgb(170, 140, 80));
    }
    HorseLook led = Runner(rng);
    led.ridden = false;
    led.rug = true;
    // Set after Runner, so this fixed blue replaces the random silk; the coat remains random.
    led.silk = Rgb(40, 60, 120);
    Horse(c, 430, 306, 64, false, Gait::Walking, 0.2f, led);
    Person(c, rng, 372, 308, 70, Rgb(70, 90, 70));
    Calm(c, 0.88f, 0.9f);
}

void PaintWinningPost(Canvas& c) {
    Rng rng(116);
    Sky(c, 250, Rgb(78, 136, 204), Rgb(130, 178, 224), Rgb(208, 226, 240));
    PuffyCloud(c, rng, 420, 60, 170, Rgb(253, 253, 253), Rgb(198, 210, 226));
    TreeLine(c, rng, 196, 30, Rgb(58, 96, 66), Rgb(96, 140, 96));
    StandLook look;
    look.roof = Rgb(200, 60, 50);
    look.flags = false;
    FlatStand(c, rng, -20, 660, 270, 150, look);
    Grass(c, 270, 480, Rgb(112, 168, 86), Rgb(74, 138, 60), 10, 61);
    Rail(c, 282, 10, 30, kWhiteRail);
    // The judge's box beside the post.
    c.FillRect(446, 180, 496, 290, Rgb(240, 238, 230));
    c.FillRect(452, 190, 490, 214, Rgb(90, 130, 170));
    const std::array<Point, 3> boxRoof{Point{440, 182}, Point{502, 182}, Point{471, 162}};
    c.FillPolygon(boxRoof, Rgb(200, 60, 50));
    for (int i = 0; i < 3; ++i) {
        HorseLook runner = Runner(rng);
        // Place, size and stride all follow from i. The sizes are 46, 49 and 52, so the horse
        // nearest to the post is the largest and is painted last.
        Horse(c, 120 + 110.0f * static_cast<float>(i), 336 + 8.0f * static_cast<float>(i % 2),
              46 + 3.0f * static_cast<float>(i), true, Gait::Galloping, 0.2f + 0.3f * static_cast<float>(i),
              runner);
    }
    FinishPost(c, 520, 350, 220);
    Calm(c, 0.92f, 0.92f);
}

void PaintAerialCourse(Canvas& c) {
    Rng rng(117);
    Camera cam{320, 250, 640, 260, 0.3f};
    // The horizon is found by projecting a ground point 20 km away instead of being written down,
    // so it follows the camera. Sky, hills, grass and haze all hang on this row.
    const int skyline = static_cast<int>(cam.Project(0, 0, 20000).y);
    Sky(c, skyline, Rgb(110, 160, 214), Rgb(168, 200, 228), Rgb(212, 226, 232));
    Hills(c, static_cast<float>(skyline) + 2, 14, 140, Rgb(120, 148, 150), Rgb(128, 156, 140), skyline + 6,
          71, 0.1f);
    Grass(c, skyline + 2, 480, Rgb(128, 160, 110), Rgb(88, 140, 70), 0, 72);
    // Fields and woods round the course.
    for (int i = 0; i < 40; ++i) {
        const float x = rng.Range(-700, 700), z = rng.Range(260, 1500);
        const float w = rng.Range(40, 140), d = rng.Range(30, 120);
        // The fields are partly transparent, so overlapping ones mix. Those that fall under the
        // course are covered when the oval is filled.
        GroundQuad(c, cam, x, x + w, z, z + d, Shade(Rgb(110, 150, 80), rng.Range(-0.2f, 0.15f)), 0.7f);
    }
    // A river winding across the plain, and woods along it.
    for (float x = -900; x < 900; x += 6) {
        const float z = 1150 + 120 * std::sin(x / 260) + 40 * std::sin(x / 90);
        // The end of each piece uses the same formula at x + 6, which is the start of the next, so
        // the river has no breaks. Its depth stays between 990 and 1310, beyond the oval's far
        // edge at about 850.
        const float z2 = 1150 + 120 * std::sin((x + 6) / 260) + 40 * std::sin((x + 6) / 90);
        const Point a = cam.Project(x, 0, z), b = cam.Project(x + 6, 0, z2);
        c.Line(a.x, a.y, b.x, b.y, std::max(1.0f, 9 * cam.PixelsPerMetre(z)), Rgb(96, 140, 170));
    }
    for (int wood = 0; wood < 14; ++wood) {
        const float wx = rng.Range(-800, 800), wz = rng.Range(850, 1600);
        // Keeps the woods off the far side of the course. Trees stray up to 50 m from wz, so a
        // wood at 900 reaches to 850, where the turf ends; one at 870 with wx = 100 is dropped.
        if (std::abs(wx) < 330 && wz < 900) continue;
        for (int t = 0; t < 40; ++t) {
            const float tz = wz + rng.Range(-50, 50);
            const Point p = cam.Project(wx + rng.Range(-90, 90), 0, tz);
            c.FillCircle(p.x, p.y, std::max(1.0f, 7 * cam.PixelsPerMetre(tz)),
                         Shade(Rgb(56, 96, 56), rng.Range(-0.15f, 0.1f)), 0.9f);
        }
    }
    // The oval: two straights and two bends.
    auto oval = [&](float inset) {
        std::vector<Point> pts;
        const float half = 190, r = 150 - inset, cz = 700;
        for (int i = 0; i <= 48; ++i) {
            const float a = -1.5708f + 3.14159f * static_cast<float>(i) / 48;
            pts.push_back(cam.Project(half + r * std::cos(a), 0, cz + r * std::sin(a)));
        }
        for (int i = 0; i <= 48; ++i) {
            const float a = 1.5708f + 3.14159f * static_cast<float>(i) / 48;
            pts.push_back(cam.Project(-half + r * std::cos(a), 0, cz + r * std::sin(a)));
        }
        return pts;
    };
    // Filled from the outside in, each shape covering the middle of the last, so the order cannot
    // change. What stays visible is a 4 m rim, 24 m of turf, a 2 m line, 18 m of dirt, another 2 m
    // line and the infield.
    c.FillPolygon(oval(-4), Rgb(240, 240, 236));
    c.FillPolygon(oval(0), Rgb(92, 150, 68));
    c.FillPolygon(oval(24), Rgb(240, 240, 236));
    c.FillPolygon(oval(26), Rgb(178, 144, 104));  // the dirt course inside the turf
    c.FillPolygon(oval(44), Rgb(240, 240, 236));
    c.FillPolygon(oval(46), Rgb(112, 166, 84));
    std::vector<Point> lake;
    for (int i = 0; i < 64; ++i) {
        const float a = 6.2832f * static_cast<float>(i) / 64;
        lake.push_back(
            cam.Project(-30 + 150 * std::cos(a) + 20 * std::sin(3 * a), 0, 700 + 66 * std::sin(a)));
    }
    c.FillPolygon(lake, Rgb(76, 130, 170));
    for (int i = 0; i < 30; ++i) {
        const float tx = rng.Range(-300, 300), tz = rng.Range(590, 810);
        // The excluded box is larger than the lake by 30 m sideways and 24 m in depth, so the
        // crowns keep clear of the shore. Skipped trees are not replaced, so fewer than 30 may
        // appear.
        if (std::abs(tz - 700) < 90 && std::abs(tx + 30) < 200) continue;  // not in the lake
        const Point p = cam.Project(tx, 0, tz);
        c.FillCircle(p.x, p.y, rng.Range(2, 4), Rgb(60, 110, 60));
    }
    // The stands along the home straight, roofs seen from above.
    for (float x = -200; x < 190; x += 104) {
        const std::array<Point, 4> top{cam.Project(x, 14, 508), cam.Project(x + 96, 14, 508),
                                       cam.Project(x + 96, 14, 532), cam.Project(x, 14, 532)};
        const std::array<Point, 4> front{cam.Project(x, 0, 532), cam.Project(x + 96, 0, 532),
                                         cam.Project(x + 96, 14, 532), cam.Project(x, 14, 532)};
        c.FillPolygon(front, Rgb(150, 140, 130));
        c.FillPolygon(top, Rgb(226, 226, 230));
    }
    GroundQuad(c, cam, -220, 220, 450, 500, Rgb(150, 150, 154));  // car park
    for (int i = 0; i < 400; ++i) {
        // The cars keep 5 m from the sides and 3 m from the ends of the car park, so none sits on
        // its edge.
        const Point p = cam.Project(rng.Range(-215, 215), 0, rng.Range(453, 497));
        c.FillRect(p.x, p.y, p.x + 2.2f, p.y + 1.4f, CrowdColour(rng));
    }
    Fog(c, skyline - 40, skyline + 2, Rgb(206, 218, 226), 0.0f);
    for (int y = skyline; y < skyline + 90; ++y) {
        for (int x = 0; x < 640; ++x)
            c.Blend(x, y, Rgb(206, 218, 226), 0.45f * (1 - static_cast<float>(y - skyline) / 90));
    }
    Calm(c, 0.9f, 0.9f);
}

void PaintInfieldLake(Canvas& c) {
    // Across the infield lake the stands stand at the water's edge and lie mirrored in it; the
    // course runs along this side of the lake on dry turf.
    Rng rng(120);
    Sky(c, 150, Rgb(84, 140, 206), Rgb(134, 182, 226), Rgb(212, 228, 240));
    PuffyCloud(c, rng, 160, 60, 130, Rgb(253, 253, 253), Rgb(198, 210, 226));
    PuffyCloud(c, rng, 500, 86, 90, Rgb(253, 253, 253), Rgb(198, 210, 226));
    TreeLine(c, rng, 152, 24, Rgb(58, 96, 66), Rgb(96, 140, 96));
    StandLook look;
    look.flags = false;
    FlatStand(c, rng, 60, 580, 162, 56, look);
    c.FillRect(0, 158, 640, 162, Rgb(150, 160, 140));  // the far bank
    // The mirroring needs the stand and the far bank to be finished first. The near turf, rail and
    // horses follow later and so do not appear in the water.
    Reflection(c, 162, 220, Rgb(60, 110, 150), 0.3f, 82);
    Grass(c, 220, 480, Rgb(112, 166, 86), Rgb(84, 146, 68), 0, 81);
    c.FillRect(0, 220, 640, 223, Rgb(90, 130, 76));  // the near bank's edge
    Rail(c, 228, 6, 22, kWhiteRail);
    for (int i = 0; i < 3; ++i) {
        HorseLook runner = Runner(rng);
        Horse(c, 220 + 90.0f * static_cast<float>(i), 246 + 2.0f * static_cast<float>(i % 2), 26, true,
              Gait::Galloping, 0.35f * static_cast<float>(i), runner);
    }
    Calm(c, 0.92f, 0.92f);
}

void PaintCityCourse(Canvas& c) {
    Rng rng(122);
    Sky(c, 250, Rgb(30, 44, 92), Rgb(80, 96, 150), Rgb(232, 160, 120));
    Stars(c, rng, 40, 80, 0.5f);
    Skyline(c, rng, 250, 150, Rgb(40, 46, 70), Rgb(255, 214, 140), 0.35f);
    StandLook look;
    look.lit = true;
    look.wall = Rgb(120, 114, 120);
    look.roof = Rgb(150, 150, 160);
    look.seats = Rgb(70, 74, 90);
    look.shadow = Rgb(20, 22, 36);
    look.crowd = 0.7f;
    FlatStand(c, rng, -20, 660, 300, 130, look);
    Grass(c, 300, 480, Rgb(60, 90, 70), Rgb(40, 70, 50), 9, 91);
    Rail(c, 306, 8, 26, Rgb(220, 220, 226));
    // Lamps stand at 40, 190, 340 and 490; the next would fall on 640 and is left out. The glow
    // goes on before the lamp head so that the head stays sharp.
    for (float x = 40; x < 640; x += 150) {
        c.Line(x, 420, x, 330, 2.5f, Rgb(60, 60, 70));
        c.Glow(x, 330, 60, Rgb(255, 230, 180), 0.4f);
        c.FillCircle(x, 330, 4, Rgb(255, 250, 230));
    }
    Calm(c, 0.95f, 0.95f);
}

void PaintFireworks(Canvas& c) {
    Rng rng(125);
    Sky(c, 300, Rgb(8, 10, 30), Rgb(20, 26, 60), Rgb(50, 50, 86));
    Stars(c, rng, 160, 250, 0.6f);
    Firework(c, rng, 170, 110, 80, Rgb(255, 120, 120));
    Firework(c, rng, 420, 80, 100, Rgb(140, 200, 255));
    Firework(c, rng, 560, 170, 60, Rgb(255, 220, 110));
    Firework(c, rng, 300, 190, 50, Rgb(150, 255, 160));
    StandLook look;
    look.lit = true;
    look.wall = Rgb(80, 76, 86);
    look.roof = Rgb(110, 110, 124);
    look.seats = Rgb(50, 52, 66);
    look.shadow = Rgb(10, 10, 24);
    look.crowd = 0.85f;
    // Painted after the bursts, so the stand hides any sparks that fall behind it.
    FlatStand(c, rng, -20, 660, 340, 110, look);
    Grass(c, 342, 480, Rgb(24, 34, 40), Rgb(14, 22, 26), 9, 126);
    // The bursts shine on the wet turf.
    c.Glow(170, 420, 90, Rgb(255, 120, 120), 0.12f);
    c.Glow(420, 440, 110, Rgb(140, 200, 255), 0.12f);
    c.Glow(560, 400, 70, Rgb(255, 220, 110), 0.12f);
    Rail(c, 350, 8, 28, Rgb(200, 200, 210));
    Calm(c, 0.95f, 0.95f);
}

}  // namespace zarvo::make_data
