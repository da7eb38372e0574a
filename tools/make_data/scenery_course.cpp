// Stands, rails, posts and the town behind the course.
#include <algorithm>
#include <array>
#include <cmath>

#include "scenery.hpp"

namespace zarvo::make_data {

// Paints racecourse structures straight onto a Canvas, some placed in pixels with y growing
// downwards, others placed in world coordinates that pass through Camera::Project first. Nothing
// is returned or kept between calls, so the order of painting alone decides what hides what, and
// background parts go down before the parts in front. StraightTrack is built on GroundQuad and
// StraightRail on PostAt. Scaled line widths have a minimum in pixels, so thin parts survive at a
// distance. The flat stand fills its seats through Crowd, while the perspective stand places its
// own spectators and borrows only CrowdColour.
void Rail(Canvas& canvas, float y, float height, float gap, Color color, float x0, float x1) {
    const float bar = std::max(1.5f, height * 0.16f);
    const float post = std::max(1.2f, height * 0.09f);
    // The gap must be positive or x never passes x1. A post lands exactly on x1 only when the span
    // is a whole number of gaps.
    for (float x = x0; x <= x1; x += gap) {
        // The shadow runs from 0.6 to 1.6 post widths and the post then covers the first 1.0, so a
        // sliver 0.6 wide stays visible on the right.
        canvas.FillRect(x + post * 0.6f, y, x + post * 1.6f, y + height, Shade(color, -0.55f),
                        0.25f);  // shadow side
        canvas.FillRect(x, y, x + post, y + height, Shade(color, -0.08f));
    }
    // Drawn after the posts so that the bar covers their tops.
    canvas.FillRect(x0, y, x1, y + bar, color);
    canvas.FillRect(x0, y + bar, x1, y + bar * 1.5f, Shade(color, -0.45f), 0.5f);
}

// The levels are fractions of height measured up from baseY. With baseY 300 and height 100, the
// ground floor starts at 280, the seats at 238, the glazing at 220, and the roof spans 216 to 208.
void FlatStand(Canvas& canvas, Rng& rng, float x0, float x1, float baseY, float height,
               const StandLook& look) {
    const float groundTop = baseY - height * 0.2f;
    const float seatTop = baseY - height * 0.62f;
    const float glassTop = baseY - height * 0.8f;
    const float roofBottom = baseY - height * 0.84f;
    const float roofTop = baseY - height * 0.92f;

    // Upper glazed floor, then the raked seats and their spectators.
    canvas.FillRect(x0, glassTop, x1, seatTop, look.wall);
    // The inset leaves the wall colour showing as a frame around the glass.
    canvas.FillRect(x0 + 4, glassTop + 3, x1 - 4, seatTop - 2, look.lit ? Rgb(250, 226, 160) : look.glass);
    for (float x = x0 + 4; x < x1 - 4; x += 14)
        canvas.FillRect(x, glassTop + 3, x + 1.5f, seatTop - 2, Shade(look.wall, -0.2f));
    canvas.FillRect(x0, seatTop, x1, groundTop, look.seats);
    // The row count only sets the size of the spectators; Crowd spaces its rows itself. Seats 42
    // pixels deep give 6 rows and people 11.2 pixels tall. Below 21 pixels the minimum of 3 rows
    // applies and people shrink with the stand.
    const float rows = std::max(3.0f, (groundTop - seatTop) / 7.0f);
    const float personHeight = (groundTop - seatTop) / rows * 1.6f;
    // The start offset and the quarter height that Crowd adds put the first row 0.45 of a person
    // down, just enough to keep hats off the glazing. Crowd may run past the lower edge, so the
    // ground floor wall has to be painted afterwards to cut those figures off.
    Crowd(canvas, rng, x0 + 2, seatTop + personHeight * 0.2f, x1 - 2, groundTop - 1, personHeight, look.crowd,
          look.lit ? 0.85f : 1.0f);
    // The roof's shadow falls on the upper rows.
    for (float y = seatTop; y < seatTop + (groundTop - seatTop) * 0.45f; y += 1) {
        // Runs from 0 at the top of the seats to 1 at 45% of their depth, so the shadow fades from
        // 0.55 to nothing. It comes after the crowd in order to darken the people too.
        const float t = (y - seatTop) / ((groundTop - seatTop) * 0.45f);
        canvas.FillRect(x0, y, x1, y + 1, look.shadow, 0.55f * (1 - t));
    }
    // Ground floor: wall with openings.
    canvas.FillRect(x0, groundTop, x1, baseY, look.wall);
    canvas.FillRect(x0, groundTop, x1, groundTop + 2, Shade(look.wall, 0.25f));
    // Openings are 18 wide and start more than 20 before x1, so the last one never cuts into the
    // end of the wall.
    for (float x = x0 + 10; x < x1 - 20; x += 34) {
        canvas.FillRect(x, groundTop + (baseY - groundTop) * 0.35f, x + 18, baseY,
                        look.lit ? Rgb(240, 200, 130) : Shade(look.wall, -0.45f));
    }
    // Roof on slender columns.
    for (float x = x0 + 20; x < x1 - 10; x += 80) {
        canvas.FillRect(x, roofBottom, x + 3, groundTop, Shade(look.roof, -0.15f));
    }
    // The eaves overhang the walls by 12 pixels and the top edge by 6, which gives the roof
    // sloping ends. The corners go round the outline in order.
    const std::array<Point, 4> roof{Point{x0 - 12, roofBottom}, Point{x1 + 12, roofBottom},
                                    Point{x1 + 6, roofTop}, Point{x0 - 6, roofTop}};
    canvas.FillPolygon(roof, look.roof);
    canvas.FillRect(x0 - 12, roofBottom - 2, x1 + 12, roofBottom, Shade(look.roof, -0.35f));
    if (look.lit) {
        for (float x = x0; x < x1; x += 26) canvas.Glow(x, roofBottom + 2, 14, Rgb(255, 230, 170), 0.5f);
    }
    if (look.flags) {
        const std::array<Color, 5> colours{Rgb(200, 40, 50), Rgb(40, 80, 170), Rgb(240, 200, 40),
                                           Rgb(40, 140, 70), Rgb(240, 240, 240)};
        int i = 0;
        // The counter picks the colour, so the sixth flag repeats the first.
        for (float x = x0 + 10; x < x1; x += 60, ++i) {
            const float top = roofTop - height * 0.16f;
            canvas.Line(x, roofTop, x, top, 1.2f, Rgb(90, 90, 90));
            const Color c = colours[static_cast<std::size_t>(i) % colours.size()];
            const std::array<Point, 4> flag{Point{x, top}, Point{x + 12, top + 1.5f}, Point{x + 12, top + 8},
                                            Point{x, top + 7}};
            canvas.FillPolygon(flag, c);
        }
    }
}

// Buildings are laid from left to right with random widths and gaps of up to 6 pixels. Starting at
// -10 and running 10 past the right edge lets buildings be cut off by the picture's sides instead
// of stopping short of them.
void Skyline(Canvas& canvas, Rng& rng, float baseY, float maxHeight, Color body, Color windows,
             float litShare) {
    float x = -10;
    while (x < static_cast<float>(canvas.Width()) + 10) {
        const float w = rng.Range(18, 46);
        const float h = maxHeight * rng.Range(0.3f, 1.0f);
        const Color c = Shade(body, rng.Range(-0.12f, 0.12f));
        canvas.FillRect(x, baseY - h, x + w, baseY, c);
        // About one building in four carries a mast 10 pixels high.
        if (rng.Chance(0.25f)) canvas.Line(x + w * 0.5f, baseY - h, x + w * 0.5f, baseY - h - 10, 1, c);
        for (float wy = baseY - h + 4; wy < baseY - 3; wy += 5) {
            for (float wx = x + 3; wx < x + w - 3; wx += 4) {
                // The chance is drawn per window, so litShare is the expected share of lit ones.
                // Dark windows are not painted and show the plain wall.
                if (rng.Chance(litShare))
                    canvas.FillRect(wx, wy, wx + 2, wy + 2, windows, rng.Range(0.5f, 1.0f));
            }
        }
        x += w + rng.Range(0, 6);
    }
}

// The disc's centre sits one radius below the full height, so its upper edge meets baseY - height
// exactly. At height 100 the radius is 13 and the centre 87 above the ground.
void FinishPost(Canvas& canvas, float x, float baseY, float height) {
    const float w = std::max(2.0f, height * 0.035f);
    const float discR = height * 0.13f;
    const float discY = baseY - height + discR;
    canvas.FillRect(x - w * 0.5f + 2, discY, x + w * 0.5f + 2, baseY, Rgb(0, 0, 0), 0.25f);
    canvas.FillRect(x - w * 0.5f, discY, x + w * 0.5f, baseY, Rgb(245, 245, 240));
    canvas.FillCircle(x, discY, discR, Rgb(200, 30, 40));
    canvas.FillCircle(x, discY, discR * 0.75f, Rgb(250, 250, 250));
    // The bar is as wide as the post and spans only the white inner disc, leaving the red ring
    // unbroken.
    canvas.FillRect(x - w * 0.5f, discY - discR * 0.75f, x + w * 0.5f, discY + discR * 0.75f,
                    Rgb(200, 30, 40));
}

// Only the corners are projected, which is enough because perspective keeps straight edges
// straight. They must follow the outline in order, or the polygon would cross itself.
void GroundQuad(Canvas& canvas, const Camera& cam, float x0, float x1, float z0, float z1, Color c,
                float alpha) {
    const std::array<Point, 4> quad{cam.Project(x0, 0, z0), cam.Project(x1, 0, z0), cam.Project(x1, 0, z1),
                                    cam.Project(x0, 0, z1)};
    canvas.FillPolygon(quad, c, alpha);
}

// The average colour goes down over the full length first, so the part where the stripes stop is
// already filled. stripeDepth must be positive for the loop to advance.
void StraightTrack(Canvas& canvas, const Camera& cam, float x0, float x1, float zNear, float zFar, Color a,
                   Color b, float stripeDepth) {
    GroundQuad(canvas, cam, x0, x1, zNear, zFar, Mix(a, b, 0.5f));
    int i = 0;
    for (float z = zNear; z < zFar; z += stripeDepth, ++i) {
        // Near minus far gives the stripe's height on screen, since ground further away lies
        // higher in the picture.
        const float pixels = cam.Project(0, 0, z).y - cam.Project(0, 0, z + stripeDepth).y;
        if (pixels < 1.2f) break;  // beyond this the stripes blur into the average
        // The last stripe is cut at zFar. From 10 to 35 with a depth of 10 the stripes are 10-20
        // in b, 20-30 in a and 30-35 in b.
        GroundQuad(canvas, cam, x0, x1, z, std::min(z + stripeDepth, zFar), i % 2 ? a : b);
    }
}

void StraightRail(Canvas& canvas, const Camera& cam, float x, float zNear, float zFar, float postGap,
                  Color c) {
    // Posts are drawn from far to near so that closer ones cover those behind. Taking off the
    // remainder keeps them on whole gaps counted from zNear: from 5 to 48 with a gap of 10 the
    // first is at 45 and the last at 5.
    for (float z = zFar - std::fmod(zFar - zNear, postGap); z >= zNear; z -= postGap) {
        // This skips instead of stopping, because the loop moves towards the viewer and later
        // posts are further apart on screen.
        if (postGap * cam.PixelsPerMetre(z) < 2.5f) continue;  // too dense to read as posts
        PostAt(canvas, cam, x, z, 1.0f, 0.09f, Shade(c, -0.06f));
    }
    // The bar spans heights 0.96 to 1.1 and the posts end at 1.0, so painting it last hides their
    // tops.
    const std::array<Point, 4> bar{cam.Project(x, 1.1f, zNear), cam.Project(x, 1.1f, zFar),
                                   cam.Project(x, 0.96f, zFar), cam.Project(x, 0.96f, zNear)};
    canvas.FillPolygon(bar, c);
    const std::array<Point, 4> underside{cam.Project(x, 0.96f, zNear), cam.Project(x, 0.96f, zFar),
                                         cam.Project(x, 0.9f, zFar), cam.Project(x, 0.9f, zNear)};
    canvas.FillPolygon(underside, Shade(c, -0.4f), 0.6f);
}

void PostAt(Canvas& canvas, const Camera& cam, float x, float z, float height, float width, Color c) {
    const Point base = cam.Project(x, 0, z), top = cam.Project(x, height, z);
    // A post 0.09 wide at 5 pixels per metre would be 0.45 pixels, so the minimum of 0.8 takes
    // over.
    const float w = std::max(0.8f, width * cam.PixelsPerMetre(z));
    canvas.FillRect(base.x - w / 2, top.y, base.x + w / 2, base.y, c);
}

// The stand is described by a position along its length, a depth away from the front and a height,
// and painted from the back forwards. The end at frame.start is painted last as the visible side
// wall, so start has to be the end nearer the camera.
void PerspectiveStand(Canvas& canvas, Rng& rng, const Camera& cam, const StandFrame& frame,
                      const StandLook& look) {
    const float away = frame.awayIsPositiveX ? 1.0f : -1.0f;
    const float H = frame.height, D = frame.depth;
    // Here s runs from 0 at start to 1 at end, d shifts x only, and y is the height. With start
    // (10, 20), end (10, 120) and away positive, at(0.5, 6, 3) projects the point x 16, y 3, z 70.
    auto at = [&](float s, float d, float y) {
        const float x = frame.start.x + (frame.end.x - frame.start.x) * s + away * d;
        const float z = frame.start.z + (frame.end.z - frame.start.z) * s;
        return cam.Project(x, y, z);
    };
    // Sweeps one edge of the cross-section along the whole length. Equal depths make an upright
    // wall, different ones a slope.
    auto face = [&](float d0, float y0, float d1, float y1, Color c) {
        const std::array<Point, 4> quad{at(0, d0, y0), at(1, d0, y0), at(1, d1, y1), at(0, d1, y1)};
        canvas.FillPolygon(quad, c);
    };
    // The front wall has a fixed height, so H must exceed about 5.9 for the seats to rise towards
    // the back. H 20 and D 15 put the top of the rake at depth 9.3 and height 12.
    const float front = 3.5f, rakeTopD = D * 0.62f, rakeTopY = H * 0.6f, glassTopY = H * 0.82f;
    // Glazed upper floor set back from the seats.
    face(rakeTopD, rakeTopY, rakeTopD, glassTopY, look.wall);
    face(rakeTopD, rakeTopY + 0.6f, rakeTopD, glassTopY - 0.6f, look.lit ? Rgb(250, 226, 160) : look.glass);
    for (float s = 0; s <= 1.0f; s += 0.025f) {
        const Point a = at(s, rakeTopD, rakeTopY + 0.6f), b = at(s, rakeTopD, glassTopY - 0.6f);
        canvas.Line(
            a.x, a.y, b.x, b.y,
            std::max(0.7f, 0.25f * cam.PixelsPerMetre(frame.start.z + (frame.end.z - frame.start.z) * s)),
            Shade(look.wall, -0.15f));
    }
    // The raked seats, filled row by row from the back.
    face(0, front, rakeTopD, rakeTopY, look.seats);
    const int rows = 22;
    // Going from the back row to the front lets nearer spectators cover those behind. The half
    // step puts each row in the middle of its strip.
    for (int r = rows - 1; r >= 0; --r) {
        const float v = (static_cast<float>(r) + 0.5f) / rows;
        const float d = rakeTopD * v, y = front + (rakeTopY - front) * v;
        const Point rowNear = at(0, d, y), rowFar = at(1, d, y);
        canvas.Line(rowNear.x, rowNear.y, rowFar.x, rowFar.y, 0.8f, Shade(look.seats, -0.25f), 0.5f);
        // Steps are fractions of the length averaging 0.004, so a row offers about 250 places
        // whatever the stand's size, and look.crowd is the chance that a place is taken.
        for (float s = rng.Range(0.0f, 0.004f); s < 1.0f; s += rng.Range(0.002f, 0.006f)) {
            if (!rng.Chance(look.crowd)) continue;
            const float z = frame.start.z + (frame.end.z - frame.start.z) * s;
            const float ppm = cam.PixelsPerMetre(z);
            const Point p = at(s, d, y);
            const Color shirt = CrowdColour(rng);
            // Below about 3.3 pixels per metre a person is too small for shapes and becomes a
            // single blended pixel.
            if (ppm * 0.45f < 1.5f) {
                canvas.Blend(static_cast<int>(p.x), static_cast<int>(p.y), shirt, 0.8f);
                continue;
            }
            canvas.FillEllipse(p.x, p.y - 0.25f * ppm, 0.24f * ppm, 0.28f * ppm, shirt);
            canvas.FillCircle(p.x, p.y - 0.62f * ppm, 0.12f * ppm, Rgb(222, 180, 150));
        }
    }
    // The roof's shadow over the upper rows.
    for (int i = 0; i < 12; ++i) {
        // Twelve bands cover the rake from 0.55 to its top, and the strength grows by 0.06 per
        // band up to 0.66 at the back.
        const float v0 = 0.55f + 0.45f * static_cast<float>(i) / 12.0f, v1 = v0 + 0.45f / 12.0f;
        const std::array<Point, 4> band{at(0, rakeTopD * v0, front + (rakeTopY - front) * v0),
                                        at(1, rakeTopD * v0, front + (rakeTopY - front) * v0),
                                        at(1, rakeTopD * v1, front + (rakeTopY - front) * v1),
                                        at(0, rakeTopD * v1, front + (rakeTopY - front) * v1)};
        canvas.FillPolygon(band, look.shadow, 0.06f * static_cast<float>(i));
    }
    // Painted after the seats so that the front wall covers whatever the first rows leave below
    // its edge.
    face(0, 0, 0, front, look.wall);
    face(0, front - 0.4f, 0, front, Shade(look.wall, 0.25f));
    // Columns and the cantilevered roof.
    for (float s = 0.02f; s < 1.0f; s += 0.08f) {
        const Point a = at(s, 0.5f, front), b = at(s, 0.5f, H * 0.9f);
        const float z = frame.start.z + (frame.end.z - frame.start.z) * s;
        canvas.Line(a.x, a.y, b.x, b.y, std::max(0.8f, 0.5f * cam.PixelsPerMetre(z)),
                    Shade(look.roof, -0.2f));
    }
    // The negative depth carries the roof 5 units out over the front. The underside goes first and
    // the upright front edge then covers its border.
    face(-5, H * 0.9f, D, H * 0.96f, Shade(look.roof, -0.3f));
    face(-5, H * 0.9f, -5, H * 0.97f, look.roof);
    if (look.lit) {
        for (float s = 0.01f; s < 1.0f; s += 0.04f) {
            const Point p = at(s, -2, H * 0.9f);
            const float z = frame.start.z + (frame.end.z - frame.start.z) * s;
            canvas.Glow(p.x, p.y + 2, 2.5f * cam.PixelsPerMetre(z) + 6, Rgb(255, 230, 170), 0.55f);
        }
    }
    // The near end wall, seen face on.
    const std::array<Point, 7> end{at(0, 0, 0),
                                   at(0, 0, front),
                                   at(0, rakeTopD, rakeTopY),
                                   at(0, rakeTopD, glassTopY),
                                   at(0, D, H * 0.96f),
                                   at(0, D, 0),
                                   at(0, 0, 0)};
    canvas.FillPolygon(end, Shade(look.wall, -0.12f));
    const std::array<Point, 4> endRoof{at(0, -5, H * 0.9f), at(0, D, H * 0.96f), at(0, D, H),
                                       at(0, -5, H * 0.97f)};
    canvas.FillPolygon(endRoof, look.roof);
}

// The tower is two legs leaning together, a lattice between them and a bank of twelve lamps on
// top.
void LightTower(Canvas& canvas, const Camera& cam, float x, float z, float height, Color pole, bool on) {
    const float ppm = cam.PixelsPerMetre(z);
    const Point base = cam.Project(x, 0, z), top = cam.Project(x, height, z);
    const float half = 1.1f * ppm;
    canvas.Line(base.x - half, base.y, top.x - half * 0.3f, top.y, std::max(0.8f, 0.25f * ppm), pole);
    canvas.Line(base.x + half, base.y, top.x + half * 0.3f, top.y, std::max(0.8f, 0.25f * ppm), pole);
    for (float t = 0; t < 0.95f; t += 0.08f) {
        const float y0 = base.y + (top.y - base.y) * t, y1 = base.y + (top.y - base.y) * (t + 0.08f);
        // The half width shrinks to 0.3 at the top just as the legs do, so the braces end on them.
        // Halfway up it is 0.65 of the base.
        const float w0 = half * (1 - 0.7f * t), w1 = half * (1 - 0.7f * (t + 0.08f));
        canvas.Line(base.x - w0, y0, base.x + w1, y1, std::max(0.6f, 0.12f * ppm), pole, 0.8f);
    }
    const float bankW = 3.2f * ppm, bankH = 2.0f * ppm;
    canvas.FillRect(top.x - bankW / 2, top.y - bankH, top.x + bankW / 2, top.y, Shade(pole, -0.3f));
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            // The half offsets centre the lamps in a grid of 4 by 3 cells.
            const float lx = top.x - bankW / 2 + bankW * (static_cast<float>(col) + 0.5f) / 4;
            const float ly = top.y - bankH + bankH * (static_cast<float>(row) + 0.5f) / 3;
            canvas.FillCircle(lx, ly, std::max(0.8f, 0.3f * ppm),
                              on ? Rgb(255, 252, 235) : Rgb(150, 150, 150));
        }
    }
    if (on) {
        // A wide faint halo is followed by a tight bright one. A bank 32 pixels wide gives sizes
        // of 180 and 57.2.
        canvas.Glow(top.x, top.y - bankH / 2, bankW * 5 + 20, Rgb(255, 240, 200), 0.5f);
        canvas.Glow(top.x, top.y - bankH / 2, bankW * 1.6f + 6, Rgb(255, 250, 235), 0.9f);
    }
}

}  // namespace zarvo::make_data
