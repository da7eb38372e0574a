// Courses out in the country and abroad, through the seasons.
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "backgrounds.hpp"
#include "scenery.hpp"

namespace zarvo::make_data {
namespace {

constexpr Color kRail = Rgb(244, 244, 240);

// The mane is derived from the coat, so a caller picks just three colours. `ridden` is set for
// every look made here.
HorseLook Rider(Color coat, Color silk, Color cap) {
    HorseLook look;
    look.coat = coat;
    look.mane = Shade(coat, -0.5f);
    look.silk = silk;
    look.cap = cap;
    look.ridden = true;
    return look;
}

// A rail that follows the ground's curve y = f(x), posts every `gap` px.
void CurvedRail(Canvas& c, const std::function<float(float)>& f, float height, float gap) {
    // f(x) is the top of the rail, and the posts run down from it by `height`. Their width is 9%
    // of the height but at least 1.2 px, so a 10 px rail gets 1.2 rather than 0.9. `gap` must be
    // above zero or the loop never ends.
    for (float x = 0; x < 650; x += gap)
        c.FillRect(x, f(x), x + std::max(1.2f, height * 0.09f), f(x) + height, Shade(kRail, -0.08f));
    // Short 2 px pieces follow the curve, each starting where the last one ended so that no gap
    // opens. Drawn after the posts, they cover the post tops.
    for (float x = -2; x < 650; x += 2)
        c.Line(x, f(x), x + 2, f(x + 2), std::max(1.4f, height * 0.16f), kRail);
}

// Grass between two curves, stripes across.
void CurvedTurf(Canvas& c, const std::function<float(float)>& top, const std::function<float(float)>& bottom,
                Color a, Color b) {
    // Works one pixel column at a time, so the band can follow any two curves as long as `top`
    // stays above `bottom`.
    for (int x = 0; x < 640; ++x) {
        const float y0 = top(static_cast<float>(x)), y1 = bottom(static_cast<float>(x));
        // Integer division makes stripes 40 px wide: columns 0 to 39 give 0 and take `a`, columns
        // 40 to 79 give 1 and take `b`.
        const bool stripe = (x / 40) % 2 == 0;
        c.FillRect(static_cast<float>(x), y0, static_cast<float>(x + 1), y1, stripe ? a : b);
    }
}

// A range of mountains with straight slopes through `ridge` (peaks and saddles in turn, from a
// saddle), filled down to `baseY`: each peak's right face in shade and a cap of snow on it.
template <std::size_t N>
void Peaks(Canvas& c, const std::array<Point, N>& ridge, float baseY, Color rock, Color snow,
           float capDepth) {
    // The ridge must run from left to right. The two extra points, under its last and then its
    // first point, close the outline along `baseY`; in the other order the outline would cross
    // itself.
    std::vector<Point> body(ridge.begin(), ridge.end());
    body.push_back(Point{ridge.back().x, baseY});
    body.push_back(Point{ridge.front().x, baseY});
    c.FillPolygon(body, rock);
    // Odd entries are peaks and even ones saddles. An odd N gives every peak a saddle on both
    // sides; with nine points the peaks are 1, 3, 5 and 7.
    for (std::size_t i = 1; i + 1 < N; i += 2) {
        const Point top = ridge[i], left = ridge[i - 1], right = ridge[i + 1];
        // The shaded face runs from the peak to the right saddle and back to a foot 30% of the way
        // across. For the peak (90, 118) with its right saddle at (200, 170) and a base of 200,
        // the foot is at (123, 200).
        const std::array<Point, 3> shade{top, right, Point{top.x + (right.x - top.x) * 0.3f, baseY}};
        c.FillPolygon(shade, Shade(rock, -0.18f));
        // The cap's lower edge zigzags between the two slopes.
        auto along = [&](Point to, float t) {
            return Point{top.x + (to.x - top.x) * t, top.y + (to.y - top.y) * t};
        };
        // The share of each slope after which it has dropped by `capDepth`. A peak at 118 with
        // saddles at 176 and 170 and a depth of 26 gives 26/58 = 0.45 and 26/52 = 0.5, so both
        // ends of the cap lie at y 144. The lower limit of 1 avoids dividing by zero beside a
        // level saddle. A cap deeper than the slope would give a share above 1 and run past the
        // saddle.
        const float tl = capDepth / std::max(1.0f, left.y - top.y),
                    tr = capDepth / std::max(1.0f, right.y - top.y);
        const Point l = along(left, tl), r = along(right, tr);
        // The three inner points lie higher than the two ends, which makes the ragged edge. With
        // the peak at 118 and a depth of 26 they are at about 136, 139 and 137.5, against 144 at
        // the ends.
        const std::array<Point, 6> cap{top,
                                       r,
                                       Point{top.x + (r.x - top.x) * 0.5f, r.y - capDepth * 0.3f},
                                       Point{top.x, top.y + capDepth * 0.8f},
                                       Point{top.x + (l.x - top.x) * 0.5f, l.y - capDepth * 0.25f},
                                       l};
        c.FillPolygon(cap, snow);
    }
}

}  // namespace

// Painted from back to front, with each layer covering what lies behind it: sky, hills and church,
// hedges and trees, then the track. The track's two edges are functions of x, and the turf, the
// rail, the riders and the foreground all read them, so changing a curve moves everything that
// rests on it.
void PaintEuropeanCourse(Canvas& c) {
    Rng rng(109);
    Sky(c, 200, Rgb(100, 140, 190), Rgb(160, 186, 214), Rgb(218, 226, 232));
    CloudLayer(c, 0, 170, 0.55f, Rgb(250, 250, 250), Rgb(170, 180, 196), 91, 3.5f);
    Hills(c, 200, 50, 240, Rgb(120, 150, 120), Rgb(110, 146, 104), 480, 92);
    // The village church on the far hill.
    c.FillRect(468, 150, 490, 176, Rgb(190, 180, 160));
    c.FillRect(486, 160, 524, 178, Rgb(180, 170, 150));
    const std::array<Point, 3> spire{Point{466, 152}, Point{492, 152}, Point{479, 112}};
    c.FillPolygon(spire, Rgb(110, 104, 100));
    const std::array<Point, 4> nave{Point{484, 162}, Point{526, 162}, Point{520, 150}, Point{490, 150}};
    c.FillPolygon(nave, Rgb(120, 100, 90));
    Hills(c, 250, 60, 200, Rgb(104, 150, 88), Rgb(94, 142, 78), 480, 93);
    for (int i = 0; i < 5; ++i) {
        // Hedgerows along the fields.
        const float y = 230 + 18.0f * static_cast<float>(i);
        // Steps of 3 to 6 px with radii of 2.5 to 4.5 make the circles run together into a hedge.
        // The random start left of the canvas keeps the rows from beginning alike at the edge.
        for (float x = rng.Range(-40, 0); x < 660; x += rng.Range(3, 6)) {
            const float yy =
                y + 20 * std::sin(x / (150 + 30.0f * static_cast<float>(i)) + static_cast<float>(i));
            c.FillCircle(x, yy, rng.Range(2.5f, 4.5f), Rgb(56, 92, 56), 0.9f);
        }
    }
    for (int i = 0; i < 12; ++i) {
        RoundTree(c, rng, rng.Range(0, 640), rng.Range(236, 300), rng.Range(26, 44), Rgb(70, 110, 64),
                  Rgb(80, 64, 50));
    }
    // The two sines are nearly in phase, so the band between them stays between 71 and 89 px deep
    // and the curves never cross.
    auto top = [](float x) { return 330 + 26 * std::sin(x / 170 + 0.6f); };
    auto bottom = [](float x) { return 410 + 34 * std::sin(x / 170 + 0.5f); };
    CurvedTurf(c, top, bottom, Rgb(110, 166, 84), Rgb(100, 156, 76));
    CurvedRail(c, top, 10, 28);
    for (int i = 0; i < 3; ++i) {
        const float x = 240 + 60.0f * static_cast<float>(i);
        // The height comes from the rail's curve at the same x, so the riders follow the bend. The
        // rail's posts end 10 px below the curve, and 16 puts the horses' position below that.
        Horse(c, x, top(x) + 16, 36, true, Gait::Galloping, 0.3f * static_cast<float>(i),
              Rider(Rgb(110, 64, 40), i == 0 ? Rgb(30, 80, 50) : Rgb(200, 160, 40), Rgb(240, 240, 240)));
    }
    // Fills from the lower edge of the turf to the bottom of the canvas, hiding whatever the
    // earlier layers left there.
    for (int x = 0; x < 640; ++x) {
        const float y0 = bottom(static_cast<float>(x));
        c.FillRect(static_cast<float>(x), y0, static_cast<float>(x + 1), 480, Rgb(88, 138, 70));
    }
    // Calm is the last step of each painter here, so it works on the whole finished picture;
    // anything drawn after it would miss it.
    Calm(c, 0.9f, 0.92f);
}

// The gate is built in layers inside each stall, rider first, then the horse's head, then the
// doors. The posts and the top beam wait until all stalls are done, so no stall can paint over the
// frame.
void PaintBackstretchGate(Canvas& c) {
    Rng rng(110);
    Sky(c, 196, Rgb(80, 136, 200), Rgb(140, 180, 222), Rgb(210, 224, 236));
    CloudLayer(c, 10, 100, 0.4f, Rgb(255, 255, 255), Rgb(190, 200, 216), 101);
    Mountains(c, 196, 90, Rgb(110, 124, 150), Rgb(236, 240, 246), 0.35f, 102, 260);
    Hills(c, 196, 18, 140, Rgb(80, 120, 90), Rgb(90, 130, 90), 200, 103);
    Grass(c, 198, 480, Rgb(110, 160, 86), Rgb(80, 140, 62), 0, 104);
    // The field loaded in the gate, seen from down the track: eight stalls, each a horse's
    // head over its closed front doors and its rider crouched behind.
    constexpr float kLeft = 96, kStall = 56, kTop = 132, kGround = 244;
    constexpr int kStalls = 8;
    const Color frame = Rgb(46, 100, 80), pad = Rgb(238, 238, 232), door = Rgb(226, 196, 60);
    // One silk per stall, read without a bounds check, so raising kStalls needs more colours here.
    static constexpr std::array<Color, 8> kSilks{Rgb(250, 250, 250), Rgb(30, 30, 30),   Rgb(220, 40, 40),
                                                 Rgb(40, 80, 190),   Rgb(240, 210, 40), Rgb(40, 140, 70),
                                                 Rgb(240, 130, 40),  Rgb(230, 110, 170)};
    static constexpr std::array<Color, 4> kCoats{Rgb(120, 68, 38), Rgb(70, 44, 30), Rgb(150, 92, 52),
                                                 Rgb(110, 110, 112)};
    const float right = kLeft + kStall * kStalls;
    c.FillRect(kLeft - 10, kGround - 4, right + 10, kGround + 2, Shade(frame, -0.3f));  // its shadow
    for (int k = 0; k < kStalls; ++k) {
        const float x = kLeft + kStall * static_cast<float>(k), mid = x + kStall / 2;
        const Color silk = kSilks[static_cast<std::size_t>(k)];
        // The bounds 0 and 3 match the four coats and must change with that table.
        const Color coat = kCoats[static_cast<std::size_t>(rng.Int(0, 3))];
        // The rider over the withers: back, shoulders and cap.
        c.FillEllipse(mid, 172, 13, 9, silk);
        c.FillEllipse(mid, 160, 6.5f, 6, silk);
        c.FillRect(mid - 7, 154, mid + 7, 158, Shade(silk, -0.25f));
        // The head from the front: long face, ears, a white blaze on some.
        c.FillEllipse(mid, 188, 8, 17, coat);
        c.FillEllipse(mid, 200, 6, 6, Shade(coat, -0.25f));
        const std::array<Point, 3> earL{Point{mid - 7, 176}, Point{mid - 3, 174}, Point{mid - 7, 164}};
        const std::array<Point, 3> earR{Point{mid + 7, 176}, Point{mid + 3, 174}, Point{mid + 7, 164}};
        c.FillPolygon(earL, coat);
        c.FillPolygon(earR, coat);
        c.FillCircle(mid - 5, 182, 1.6f, Rgb(20, 16, 14));
        c.FillCircle(mid + 5, 182, 1.6f, Rgb(20, 16, 14));
        if (rng.Chance(0.5f)) c.FillRect(mid - 1.5f, 178, mid + 1.5f, 198, Rgb(240, 236, 228));
        // The two front doors, padded, meeting in the middle.
        c.FillRect(x + 4, 204, mid - 1, kGround - 6, door);
        c.FillRect(mid + 1, 204, x + kStall - 4, kGround - 6, door);
        c.FillRect(x + 4, 210, x + kStall - 4, 214, pad);
        c.FillRect(x + 4, 228, x + kStall - 4, 232, pad);
    }
    // Eight stalls need nine posts, hence `<=`. The last one stands at 96 + 8 * 56 = 544.
    for (int k = 0; k <= kStalls; ++k) {
        const float x = kLeft + kStall * static_cast<float>(k);
        c.FillRect(x - 4, kTop, x + 4, kGround, frame);
        c.FillRect(x - 4, 190, x + 4, 200, pad);
    }
    // The beam reaches 8 px beyond the outer post centres, and the posts are 4 px wide on each
    // side, so it overhangs them by 4. The pale strip lies inside it.
    c.FillRect(kLeft - 8, kTop - 10, right + 8, kTop + 6, frame);
    c.FillRect(kLeft - 8, kTop - 4, right + 8, kTop, pad);
    Calm(c, 0.9f, 0.92f);
}

// The lift for this scene is 140 rows, so the horses placed at 380 and 390 end up at 240 and 250,
// around kCalmTop. Coordinates here are those before the lift.
void PaintSpringBlossom(Canvas& c) {
    Rng rng(111);
    Sky(c, 260, Rgb(120, 164, 214), Rgb(176, 204, 230), Rgb(232, 226, 232));
    CloudLayer(c, 10, 140, 0.35f, Rgb(255, 255, 255), Rgb(216, 212, 226), 111);
    Hills(c, 250, 40, 200, Rgb(140, 170, 150), Rgb(130, 166, 130), 260, 112);
    TreeLine(c, rng, 262, 22, Rgb(80, 120, 80), Rgb(120, 160, 110));
    Grass(c, 262, 480, Rgb(130, 182, 100), Rgb(84, 148, 66), 9, 113);
    // The random step of 60 to 90 px keeps the trees from standing in an even row. They are drawn
    // after the grass but before the rail, which therefore passes in front of them.
    for (float x = 10; x < 650; x += rng.Range(60, 90)) {
        RoundTree(c, rng, x, 292, rng.Range(80, 110), Rgb(244, 186, 206), Rgb(96, 70, 64));
    }
    Rail(c, 288, 10, 30, kRail);
    for (int i = 0; i < 2; ++i) {
        Horse(c, 250 + 120.0f * static_cast<float>(i), 380 + 10.0f * static_cast<float>(i), 46, true,
              Gait::Galloping, 0.5f * static_cast<float>(i),
              Rider(Rgb(130, 80, 46), i ? Rgb(230, 120, 160) : Rgb(60, 90, 180), Rgb(250, 250, 250)));
    }
    // Petals drift over the whole canvas and are drawn last, so they also fall in front of the
    // horses. Those in the top 140 rows go with the lift.
    for (int i = 0; i < 260; ++i) {
        c.FillEllipse(rng.Range(0, 640), rng.Range(0, 480), rng.Range(1.2f, 2.6f), rng.Range(0.8f, 1.5f),
                      Rgb(252, 214, 226), 0.8f);
    }
    Calm(c, 0.9f, 0.92f);
}

void PaintAutumnCourse(Canvas& c) {
    Rng rng(112);
    Sky(c, 260, Rgb(84, 120, 180), Rgb(170, 170, 190), Rgb(240, 206, 160));
    CloudLayer(c, 30, 170, 0.4f, Rgb(255, 236, 210), Rgb(180, 150, 150), 121, 4);
    Hills(c, 256, 50, 180, Rgb(150, 110, 80), Rgb(140, 100, 70), 292, 122);
    // One palette serves the tree crowns, the riders' silks and the fallen leaves, so a change to
    // a colour shows in all three.
    static constexpr std::array<Color, 4> kLeaves{Rgb(200, 70, 40), Rgb(226, 140, 40), Rgb(230, 190, 60),
                                                  Rgb(160, 60, 40)};
    for (float x = -10; x < 660; x += rng.Range(30, 50)) {
        RoundTree(c, rng, x, 290 + rng.Range(-6, 4), rng.Range(70, 110),
                  kLeaves[static_cast<std::size_t>(rng.Int(0, 3))], Rgb(80, 56, 44));
    }
    // The grass comes after the trees and starts at 290, so it covers whatever of them reaches
    // below that row.
    Grass(c, 290, 480, Rgb(150, 160, 80), Rgb(100, 130, 56), 9, 123);
    Rail(c, 292, 10, 30, kRail);
    for (int i = 0; i < 3; ++i) {
        Horse(c, 200 + 90.0f * static_cast<float>(i), 382 + 8.0f * static_cast<float>(i % 2), 44, false,
              Gait::Galloping, 0.3f * static_cast<float>(i),
              Rider(Rgb(100, 60, 40), kLeaves[static_cast<std::size_t>(i)], Rgb(40, 40, 60)));
    }
    // Unlike the spring petals, these leaves start at row 300, so they lie on the ground and not
    // across the sky.
    for (int i = 0; i < 160; ++i) {
        c.FillEllipse(rng.Range(0, 640), rng.Range(300, 480), rng.Range(1.5f, 3), rng.Range(1, 1.8f),
                      kLeaves[static_cast<std::size_t>(rng.Int(0, 3))], 0.8f);
    }
    Calm(c, 0.88f, 0.92f);
}

void PaintSeasideCourse(Canvas& c) {
    Rng rng(113);
    Sky(c, 230, Rgb(60, 126, 200), Rgb(120, 176, 226), Rgb(210, 230, 240));
    PuffyCloud(c, rng, 140, 80, 120, Rgb(253, 253, 253), Rgb(196, 210, 228));
    PuffyCloud(c, rng, 420, 120, 90, Rgb(253, 253, 253), Rgb(196, 210, 228));
    Water(c, 230, 290, Rgb(60, 120, 170), Rgb(50, 110, 150), Rgb(230, 240, 250), 131);
    // Headland with a lighthouse.
    const std::array<Point, 5> cape{Point{480, 290}, Point{520, 224}, Point{580, 210}, Point{660, 214},
                                    Point{660, 290}};
    c.FillPolygon(cape, Rgb(110, 130, 90));
    // The tower's foot at 214 meets the sloping top of the cape, which is at about 214.7 under its
    // left side and 210.9 under its right.
    c.FillRect(560, 150, 576, 214, Rgb(246, 246, 240));
    for (float y = 160; y < 214; y += 16) c.FillRect(560, y, 576, y + 7, Rgb(200, 50, 50));
    c.FillRect(556, 142, 580, 150, Rgb(60, 60, 60));
    const std::array<Point, 3> lamp{Point{556, 142}, Point{580, 142}, Point{568, 132}};
    c.FillPolygon(lamp, Rgb(200, 50, 50));
    // The boats sit at x 80, 220 and 360 and y 250, 258 and 266, between the water's rows 230 and
    // 290 and left of the cape, which begins at 480.
    for (int i = 0; i < 3; ++i) {
        const float x = 80 + 140.0f * static_cast<float>(i), y = 250 + 8.0f * static_cast<float>(i);
        const std::array<Point, 3> sail{Point{x, y}, Point{x, y - 22}, Point{x + 12, y}};
        c.FillPolygon(sail, Rgb(250, 250, 250));
        c.FillRect(x - 6, y, x + 14, y + 3, Rgb(120, 80, 60));
    }
    // The sand overlaps the last two rows of water and ends where the grass begins, so no seam
    // shows between them.
    c.FillRect(0, 288, 640, 302, Rgb(226, 210, 170));
    // The conifers stop before x 460 to leave the cape and its lighthouse in view.
    for (float x = 10; x < 460; x += rng.Range(50, 80)) {
        Conifer(c, x, 304, rng.Range(40, 60), Rgb(50, 90, 60), Rgb(90, 70, 50));
    }
    Grass(c, 302, 480, Rgb(116, 170, 88), Rgb(78, 140, 62), 9, 132);
    Rail(c, 306, 10, 30, kRail);
    Horse(c, 320, 392, 48, true, Gait::Galloping, 0.6f,
          Rider(Rgb(70, 44, 30), Rgb(250, 250, 250), Rgb(30, 80, 180)));
    Calm(c, 0.9f, 0.92f);
}

void PaintMountainCourse(Canvas& c) {
    Rng rng(114);
    Sky(c, 200, Rgb(64, 116, 192), Rgb(124, 168, 220), Rgb(206, 222, 236));
    CloudLayer(c, 10, 80, 0.25f, Rgb(255, 255, 255), Rgb(196, 206, 220), 141);
    // Clean ridges against the sky: a far range in the haze, a near one with snow on its peaks.
    static constexpr std::array<Point, 9> kFar{Point{-20, 150}, Point{60, 112},  Point{130, 140},
                                               Point{230, 86},  Point{330, 132}, Point{420, 104},
                                               Point{500, 136}, Point{580, 96},  Point{660, 128}};
    static constexpr std::array<Point, 7> kNear{Point{-20, 176}, Point{90, 118},  Point{200, 170},
                                                Point{330, 100}, Point{450, 168}, Point{560, 124},
                                                Point{660, 172}};
    // The far range goes first so that the near one covers it. Both are filled down to 200, the
    // row where the grass starts, which leaves no sky between rock and turf.
    Peaks(c, kFar, 200, Rgb(150, 164, 190), Rgb(226, 232, 242), 14);
    Peaks(c, kNear, 200, Rgb(96, 108, 132), Rgb(244, 246, 250), 26);
    TreeLine(c, rng, 198, 14, Rgb(40, 76, 56), Rgb(70, 110, 80));
    Grass(c, 200, 480, Rgb(104, 160, 84), Rgb(76, 140, 62), 0, 144);
    Rail(c, 206, 7, 24, kRail);
    for (int i = 0; i < 3; ++i) {
        // This scene is not lifted, so its horses are placed at 236 and 240 directly, above
        // kCalmTop, and drawn smaller than in the lifted scenes.
        Horse(c, 230 + 80.0f * static_cast<float>(i), 236 + 4.0f * static_cast<float>(i % 2), 30, true,
              Gait::Galloping, 0.3f * static_cast<float>(i),
              Rider(i == 1 ? Rgb(70, 44, 30) : Rgb(128, 76, 42), i ? Rgb(220, 60, 40) : Rgb(40, 80, 170),
                    Rgb(250, 250, 250)));
    }
    Calm(c, 0.9f, 0.92f);
}

void PaintDesertCourse(Canvas& c) {
    Rng rng(117);
    Sky(c, 280, Rgb(70, 130, 200), Rgb(140, 180, 214), Rgb(236, 220, 190));
    Sun(c, 520, 70, 16, Rgb(255, 252, 236), Rgb(255, 236, 190), 160);
    Hills(c, 280, 14, 200, Rgb(200, 170, 130), Rgb(196, 164, 120), 290, 171, 0.05f);
    Skyline(c, rng, 284, 40, Rgb(170, 160, 150), Rgb(220, 220, 230), 0.1f);
    StandLook look;
    look.wall = Rgb(230, 226, 216);
    look.roof = Rgb(250, 250, 248);
    look.flags = false;
    FlatStand(c, rng, 60, 580, 300, 110, look);
    // A sail-like canopy over the stand.
    for (int i = 0; i < 6; ++i) {
        const float x0 = 50 + 90.0f * static_cast<float>(i);
        const std::array<Point, 4> sail{Point{x0, 212}, Point{x0 + 45, 178}, Point{x0 + 90, 212},
                                        Point{x0 + 45, 204}};
        c.FillPolygon(sail, Rgb(250, 250, 250));
        c.Line(x0 + 45, 178, x0 + 45, 204, 1, Rgb(200, 200, 204));
    }
    // Grass is given sand colours here and serves as the desert floor. The speckles have to follow
    // it or it would cover them.
    Grass(c, 300, 480, Rgb(206, 170, 124), Rgb(178, 138, 96), 0, 172);
    Speckle(c, 0, 300, 640, 480, Rgb(150, 112, 80), 0.08f, 173);
    Rail(c, 304, 10, 30, kRail);
    for (float x = 30; x < 640; x += 130)
        PalmTree(c, x, 300, 100, Rgb(60, 120, 60), Rgb(140, 110, 80), 0.15f);
    for (int i = 0; i < 4; ++i) {
        Horse(c, 180 + 70.0f * static_cast<float>(i), 390 + 6.0f * static_cast<float>(i % 2), 42, true,
              Gait::Galloping, 0.25f * static_cast<float>(i),
              Rider(Rgb(90, 54, 34), i % 2 ? Rgb(200, 30, 60) : Rgb(30, 60, 140), Rgb(250, 250, 250)));
    }
    Calm(c, 0.88f, 0.92f);
}

void PaintSummerClouds(Canvas& c) {
    Rng rng(118);
    Sky(c, 280, Rgb(30, 90, 190), Rgb(80, 150, 220), Rgb(190, 220, 240));
    // A towering summer thunderhead.
    for (int i = 0; i < 6; ++i) {
        const float w = 230 - 26.0f * static_cast<float>(i);
        PuffyCloud(c, rng, 400 + rng.Range(-30, 30), 260 - 38.0f * static_cast<float>(i), w,
                   Rgb(254, 254, 254), Rgb(190, 200, 220));
    }
    PuffyCloud(c, rng, 110, 230, 140, Rgb(254, 254, 254), Rgb(190, 204, 224));
    Hills(c, 270, 30, 160, Rgb(50, 110, 60), Rgb(46, 104, 56), 290, 181);
    TreeLine(c, rng, 290, 26, Rgb(36, 90, 46), Rgb(70, 130, 70));
    Grass(c, 290, 480, Rgb(100, 176, 74), Rgb(60, 140, 50), 9, 182);
    Rail(c, 296, 10, 30, kRail);
    for (int i = 0; i < 2; ++i) {
        Horse(c, 230 + 100.0f * static_cast<float>(i), 380 + 10.0f * static_cast<float>(i), 48, false,
              Gait::Galloping, 0.45f * static_cast<float>(i),
              Rider(Rgb(140, 84, 44), i ? Rgb(240, 200, 30) : Rgb(30, 150, 80), Rgb(240, 240, 240)));
    }
    Calm(c, 0.88f, 0.92f);
}

// The stand and its crowd are painted between two sets of hills, so the nearer hills can cover
// their foot. The fence, the horse above it and the foreground grass follow in that order.
void PaintSteeplechase(Canvas& c) {
    Rng rng(121);
    Sky(c, 240, Rgb(100, 140, 190), Rgb(160, 186, 214), Rgb(218, 224, 226));
    CloudLayer(c, 0, 200, 0.5f, Rgb(250, 250, 250), Rgb(160, 170, 186), 211, 3);
    Hills(c, 240, 50, 250, Rgb(110, 140, 110), Rgb(104, 136, 100), 480, 212);
    // A little wooden stand on the rise.
    c.FillRect(80, 214, 220, 246, Rgb(140, 100, 70));
    const std::array<Point, 4> roof{Point{72, 216}, Point{228, 216}, Point{220, 200}, Point{80, 200}};
    c.FillPolygon(roof, Rgb(90, 60, 50));
    Crowd(c, rng, 84, 218, 216, 244, 8, 0.7f, 1.0f);
    Hills(c, 300, 40, 180, Rgb(100, 150, 84), Rgb(86, 140, 70), 480, 213);
    for (int i = 0; i < 8; ++i) {
        RoundTree(c, rng, rng.Range(0, 640), rng.Range(250, 290), rng.Range(30, 50), Rgb(60, 100, 60),
                  Rgb(80, 60, 40));
    }
    // The fence: birch brush over a wooden frame, white wings at the ends.
    const float fx0 = 150, fx1 = 560, ftop = 350, fbase = 404;
    // The dark backing starts at 356, the lowest height a brush tip can reach, so it does not
    // stick out above the ragged top.
    c.FillRect(fx0, ftop + 6, fx1, fbase, Rgb(70, 60, 40));
    // A stroke every 1.5 px gives 274 of them. Each tip is shifted up to 4 px sideways and 6 px up
    // or down from 350, and its shade varies, so the brush looks uneven.
    for (float x = fx0; x < fx1; x += 1.5f) {
        c.Line(x, fbase, x + rng.Range(-4, 4), ftop + rng.Range(-6, 6), 1.2f,
               Shade(Rgb(80, 96, 50), rng.Range(-0.3f, 0.2f)));
    }
    // The board spans 394 to 406 and hides the feet of the strokes, which all start at 404.
    c.FillRect(fx0 - 10, fbase - 10, fx1 + 10, fbase + 2, Rgb(236, 232, 220));
    // The wings cover x 126 to 146 and 564 to 584. Both use the same shape, higher on the right,
    // and are not mirrored.
    for (float x : {fx0 - 24, fx1 + 4}) {
        const std::array<Point, 4> wing{Point{x, fbase}, Point{x + 20, fbase}, Point{x + 20, ftop - 20},
                                        Point{x, ftop + 10}};
        c.FillPolygon(wing, kRail);
    }
    Horse(c, 360, 350, 58, true, Gait::Galloping, 0.0f,
          Rider(Rgb(60, 40, 30), Rgb(40, 120, 70), Rgb(240, 200, 40)));
    Grass(c, 410, 480, Rgb(90, 142, 70), Rgb(70, 124, 56), 0, 214);
    // Joins the fence's foot at 404 to the grass that starts at 410, in the first colour given to
    // that grass. It is drawn after the fence, so it also covers the last two rows of the board.
    c.FillRect(0, 404, 640, 412, Rgb(90, 142, 70));
    Calm(c, 0.9f, 0.92f);
}

}  // namespace zarvo::make_data
