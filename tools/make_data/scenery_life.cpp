// Horses, riders and people.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "scenery.hpp"

namespace zarvo::make_data {
namespace {

// A leg from the body down to the hoof, in horse units (withers height 1, forward +u, up +v).
struct Leg {
    Point top, joint, hoof;
};

// Moves the three points separately in straight lines, with 0 giving a and 1 giving b. Segment
// lengths are not preserved, so a leg shortens or stretches slightly between poses.
Leg Between(const Leg& a, const Leg& b, float t) {
    auto m = [t](Point p, Point q) { return Point{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t}; };
    return Leg{m(a.top, b.top), m(a.joint, b.joint), m(a.hoof, b.hoof)};
}

// Legs in the order far hind, far fore, near hind, near fore.
std::array<Leg, 4> Legs(Gait gait, float phase) {
    // The tops stay inside the body shapes that Horse draws, which hides where the legs are
    // attached.
    const Leg hindStand{{-0.36f, 0.7f}, {-0.45f, 0.34f}, {-0.41f, 0.02f}};
    const Leg foreStand{{0.33f, 0.66f}, {0.35f, 0.33f}, {0.35f, 0.02f}};
    switch (gait) {
        case Gait::Standing:
            // The far legs stand a little inwards of the near ones so that all four can be seen.
            return {Leg{{-0.3f, 0.7f}, {-0.38f, 0.34f}, {-0.33f, 0.02f}},
                    Leg{{0.28f, 0.66f}, {0.29f, 0.33f}, {0.3f, 0.02f}}, hindStand, foreStand};
        case Gait::Walking: {
            // One full stride is a phase of 1, and the sine makes the ends of the swing slow and
            // the middle fast.
            const float s = std::sin(phase * 2 * std::numbers::pi_v<float>);
            const Leg hindBack{{-0.36f, 0.7f}, {-0.52f, 0.36f}, {-0.55f, 0.02f}};
            const Leg hindFwd{{-0.36f, 0.7f}, {-0.38f, 0.33f}, {-0.24f, 0.02f}};
            const Leg foreBack{{0.33f, 0.66f}, {0.3f, 0.34f}, {0.2f, 0.02f}};
            const Leg foreFwd{{0.33f, 0.66f}, {0.45f, 0.38f}, {0.47f, 0.08f}};
            const float a = 0.5f + 0.5f * s, b = 1 - a;
            // Diagonal pairs move together and against the other pair. At phase 0.25 a is 1, so
            // the near hind and far fore are forward while the other two are back.
            return {Between(hindBack, hindFwd, b), Between(foreBack, foreFwd, a),
                    Between(hindBack, hindFwd, a), Between(foreBack, foreFwd, b)};
        }
        case Gait::Galloping: {
            const float t =
                0.5f + 0.5f * std::cos(phase * 2 * std::numbers::pi_v<float>);  // 1 stretched, 0 gathered
            const Leg hindOut{{-0.38f, 0.72f}, {-0.66f, 0.5f}, {-0.9f, 0.3f}};
            const Leg hindIn{{-0.36f, 0.72f}, {-0.22f, 0.42f}, {0.02f, 0.26f}};
            const Leg foreOut{{0.36f, 0.7f}, {0.62f, 0.52f}, {0.86f, 0.36f}};
            const Leg foreIn{{0.34f, 0.68f}, {0.46f, 0.44f}, {0.28f, 0.3f}};
            const Leg hindOut2{{-0.36f, 0.72f}, {-0.52f, 0.38f}, {-0.6f, 0.05f}};
            const Leg foreOut2{{0.34f, 0.68f}, {0.52f, 0.4f}, {0.62f, 0.08f}};
            // The pairs stretch and gather together, but the far legs reach towards lower, shorter
            // poses so that they don't vanish behind the near ones. Phase 0 is fully stretched and
            // 0.5 fully gathered.
            return {Between(hindIn, hindOut2, t), Between(foreIn, foreOut2, t), Between(hindIn, hindOut, t),
                    Between(foreIn, foreOut, t)};
        }
    }
    // Reached only for a value outside the listed gaits; the horse then simply stands.
    return {hindStand, foreStand, hindStand, foreStand};
}

}  // namespace

// The horse is built in the units of Leg and painted from the far side to the near: far legs,
// tail, body, neck and head, near legs, then rug and rider. Changing that order changes what
// covers what.
void Horse(Canvas& canvas, float x, float yGround, float size, bool facingRight, Gait gait, float phase,
           const HorseLook& look) {
    const float dir = facingRight ? 1.0f : -1.0f;
    const float lift = gait == Gait::Galloping ? 0.08f : 0.0f;
    // Mirrors for a horse facing left, flips v because y grows downwards, and raises the galloping
    // body. With x 200, ground 300 and size 100, the point (0.5, 1) of a left-facing galloper
    // lands at (150, 192).
    auto P = [&](float u, float v) { return Point{x + dir * u * size, yGround - (v + lift) * size}; };
    auto poly = [&](std::initializer_list<Point> pts, Color c, float alpha = 1) {
        std::vector<Point> out;
        for (const Point& p : pts) out.push_back(P(p.x, p.y));
        canvas.FillPolygon(out, c, alpha);
    };
    auto disc = [&](float u, float v, float rx, float ry, Color c, float alpha = 1) {
        const Point p = P(u, v);
        canvas.FillEllipse(p.x, p.y, rx * size, ry * size, c, alpha);
    };
    // P adds the lift, so it is taken off again here: the leg poses are already measured from the
    // ground, and only body and rider rise.
    auto limb = [&](const Leg& leg, Color c) {
        const Point a = P(leg.top.x, leg.top.y - lift), b = P(leg.joint.x, leg.joint.y - lift),
                    h = P(leg.hoof.x, leg.hoof.y - lift);
        canvas.Line(a.x, a.y, b.x, b.y, size * 0.1f, c);
        canvas.Line(b.x, b.y, h.x, h.y, size * 0.065f, c);
        // A disc at the joint rounds the corner where the thick and thin segments meet.
        canvas.FillCircle(b.x, b.y, size * 0.045f, c);
        canvas.FillCircle(h.x, h.y, size * 0.04f, Shade(c, -0.5f));
    };
    const Color coat = look.coat, far = Shade(coat, -0.3f), lightCoat = Shade(coat, 0.15f);
    const bool running = gait == Gait::Galloping;
    const auto legs = Legs(gait, phase);
    limb(legs[0], far);
    limb(legs[1], far);

    // Tail, then body, neck and head.
    if (running) {
        poly({{-0.52f, 0.86f}, {-0.78f, 0.86f}, {-0.95f, 0.72f}, {-0.72f, 0.74f}}, look.mane);
    } else {
        poly({{-0.52f, 0.88f}, {-0.62f, 0.8f}, {-0.66f, 0.42f}, {-0.58f, 0.4f}, {-0.55f, 0.75f}}, look.mane);
    }
    disc(0, 0.75f, 0.52f, 0.19f, coat);
    disc(-0.36f, 0.78f, 0.2f, 0.2f, coat);
    disc(0.33f, 0.76f, 0.19f, 0.19f, coat);
    // Galloping stretches neck and head forwards and low, while the other gaits carry them
    // upright. The mane follows whichever neck is drawn.
    if (running) {
        poly({{0.2f, 0.94f}, {0.48f, 0.64f}, {0.86f, 0.94f}, {0.74f, 1.12f}}, coat);
        poly({{0.72f, 1.16f}, {0.86f, 0.94f}, {1.12f, 0.82f}, {1.16f, 0.92f}}, coat);
        disc(0.8f, 1.03f, 0.1f, 0.09f, coat);
        poly({{0.74f, 1.12f}, {0.76f, 1.2f}, {0.7f, 1.22f}}, coat);
        poly({{0.22f, 0.96f}, {0.5f, 1.1f}, {0.74f, 1.14f}, {0.4f, 0.98f}}, look.mane);
    } else {
        poly({{0.22f, 0.92f}, {0.46f, 0.64f}, {0.7f, 1.06f}, {0.59f, 1.28f}}, coat);
        poly({{0.57f, 1.3f}, {0.67f, 1.06f}, {0.88f, 0.92f}, {0.94f, 1.01f}}, coat);
        disc(0.66f, 1.14f, 0.09f, 0.1f, coat);
        poly({{0.57f, 1.28f}, {0.61f, 1.29f}, {0.56f, 1.39f}}, coat);
        poly({{0.22f, 0.94f}, {0.57f, 1.3f}, {0.6f, 1.24f}, {0.32f, 0.92f}}, look.mane);
    }
    disc(-0.05f, 0.86f, 0.38f, 0.06f, lightCoat, 0.6f);  // light along the back

    // The near legs come after the body so that their tops lie over it.
    limb(legs[2], coat);
    limb(legs[3], coat);

    // Painted over the near legs' tops, so the rug hangs outside them. The lighter strip marks its
    // upper edge.
    if (look.rug) {
        poly({{-0.38f, 0.96f}, {0.28f, 0.96f}, {0.34f, 0.64f}, {-0.42f, 0.64f}}, look.silk);
        poly({{-0.38f, 0.96f}, {0.28f, 0.96f}, {0.29f, 0.9f}, {-0.39f, 0.9f}}, Shade(look.silk, 0.4f));
    }
    if (look.ridden) {
        // For a silhouette these three colours collapse into the coat. Mane, silk and cap still
        // come from look, so a uniform outline needs the same colour set there.
        const Color white = look.silhouette ? coat : Rgb(246, 246, 242);
        const Color boot = look.silhouette ? coat : Rgb(30, 28, 26);
        const Color skin = look.silhouette ? coat : Rgb(230, 186, 150);
        poly({{-0.1f, 0.95f}, {0.22f, 0.95f}, {0.24f, 0.7f}, {-0.08f, 0.7f}}, white);  // saddle cloth
        if (running) {
            poly({{0.0f, 1.02f}, {0.3f, 1.04f}, {0.28f, 0.86f}, {0.16f, 0.82f}}, white);  // thigh
            poly({{0.2f, 0.86f}, {0.28f, 0.9f}, {0.16f, 0.74f}, {0.1f, 0.76f}}, boot);    // boot
            // The galloping rider crouches with the head forward at u 0.56, against 0.17 when
            // upright. Arm, head and cap follow the torso so that they lie on top.
            poly({{-0.02f, 1.06f}, {0.12f, 1.14f}, {0.46f, 1.28f}, {0.5f, 1.16f}, {0.18f, 1.02f}}, look.silk);
            poly({{0.4f, 1.24f}, {0.48f, 1.22f}, {0.64f, 1.06f}, {0.58f, 1.04f}}, Shade(look.silk, -0.15f));
            disc(0.56f, 1.3f, 0.08f, 0.075f, skin);
            disc(0.55f, 1.34f, 0.085f, 0.05f, look.cap);
        } else {
            poly({{-0.02f, 0.98f}, {0.2f, 1.0f}, {0.26f, 0.82f}, {0.18f, 0.8f}}, white);
            poly({{0.18f, 0.84f}, {0.26f, 0.86f}, {0.2f, 0.7f}, {0.13f, 0.72f}}, boot);
            poly({{-0.04f, 0.98f}, {0.12f, 1.0f}, {0.22f, 1.34f}, {0.06f, 1.34f}}, look.silk);
            poly({{0.16f, 1.3f}, {0.22f, 1.28f}, {0.4f, 1.06f}, {0.35f, 1.03f}}, Shade(look.silk, -0.15f));
            disc(0.17f, 1.42f, 0.075f, 0.08f, skin);
            disc(0.17f, 1.47f, 0.08f, 0.045f, look.cap);
        }
    }
}

// Mixing half of a random colour with grey keeps a crowd varied but muted. A channel drawn between
// 40 and 235 ends up at roughly 79 to 177.
Color CrowdColour(Rng& rng) {
    const Color bright = Rgb(rng.Int(40, 235), rng.Int(40, 225), rng.Int(40, 225));
    return Mix(bright, Rgb(118, 118, 124), 0.5f);
}

// The figure is stacked from the feet up in fractions of height. The coat reaches down to 0.44 and
// covers the trouser tops at 0.46, and a hat's upper edge ends at the full height.
void Person(Canvas& canvas, Rng& rng, float x, float yGround, float height, Color coat) {
    const Color trousers = Shade(Rgb(60, 62, 74), rng.Range(-0.2f, 0.2f));
    const float w = height * 0.26f;
    canvas.Line(x - w * 0.22f, yGround, x - w * 0.18f, yGround - height * 0.46f, height * 0.1f, trousers);
    canvas.Line(x + w * 0.22f, yGround, x + w * 0.18f, yGround - height * 0.46f, height * 0.1f, trousers);
    canvas.FillRect(x - w * 0.5f, yGround - height * 0.82f, x + w * 0.5f, yGround - height * 0.44f, coat);
    canvas.FillCircle(x, yGround - height * 0.82f, w * 0.5f, coat);
    canvas.FillCircle(x, yGround - height * 0.9f, height * 0.085f, Rgb(226, 184, 150));
    if (rng.Chance(0.35f)) {
        canvas.FillEllipse(x, yGround - height * 0.97f, height * 0.11f, height * 0.03f, Shade(coat, -0.3f));
    }
}

// Fills the rectangle with overlapping rows from top to bottom, so lower rows cover the bodies
// behind them. personHeight must be positive, since it also sets the sideways step.
void Crowd(Canvas& canvas, Rng& rng, float x0, float y0, float x1, float y1, float personHeight,
           float density, float light) {
    const float rowStep = std::max(2.0f, personHeight * 0.42f);
    for (float y = y0 + personHeight * 0.25f; y <= y1 + personHeight * 0.2f; y += rowStep) {
        // The random start and uneven steps keep people from lining up in columns.
        for (float x = x0 + rng.Range(0, personHeight * 0.3f); x < x1;
             x += personHeight * rng.Range(0.28f, 0.42f)) {
            // An empty place still takes up its width, so a low density leaves gaps instead of
            // spreading people out.
            if (!rng.Chance(density)) continue;
            const Color shirt = Scale(CrowdColour(rng), light);
            const Color skin = Scale(Rgb(226, 184, 150), light);
            // Under 4 pixels the shapes would blur away, so a person becomes a shirt pixel with a
            // fainter skin pixel above it.
            if (personHeight < 4) {
                canvas.Blend(static_cast<int>(x), static_cast<int>(y), shirt, 0.9f);
                canvas.Blend(static_cast<int>(x), static_cast<int>(y) - 1, skin, 0.6f);
                continue;
            }
            canvas.FillEllipse(x, y, personHeight * 0.17f, personHeight * 0.22f, shirt);
            canvas.FillCircle(x, y - personHeight * 0.3f, personHeight * 0.1f, skin);
            // A quarter of the larger figures get a hat in a random colour, dimmed by the same
            // light as shirt and skin.
            if (rng.Chance(0.25f)) {
                canvas.FillEllipse(x, y - personHeight * 0.37f, personHeight * 0.12f, personHeight * 0.05f,
                                   Scale(Rgb(rng.Int(30, 240), rng.Int(30, 220), rng.Int(30, 200)), light));
            }
        }
    }
}

}  // namespace zarvo::make_data
