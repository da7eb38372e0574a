// The course map of the race screen: the oval with its two left bends (x 140 for the longer
// back straight, x 180 for the shorter), the sprint chute running out along the home straight,
// the finish at (280, 70) with its post, the stands along the home straight and a pond in the
// infield. The track is pale so the red position disc stands out; the top-left corner is kept
// plain for the distance text, which is printed there in black.
#include <algorithm>
#include <array>
#include <string_view>

#include "present/art/art.hpp"
#include "present/art/art_grid.hpp"

namespace zarvo::present::art {
namespace {

constexpr int kMapWidth = 320;
constexpr int kMapHeight = 80;
constexpr int kHomeY = 70;
constexpr int kBackY = 10;
constexpr int kRightX = 300;
constexpr int kInnerBendX = 180;
constexpr int kOuterBendX = 140;
constexpr int kFinishX = 280;

constexpr Rgb kGround = MakeRgb(212, 226, 196);
constexpr Rgb kInfield = MakeRgb(120, 178, 96);
constexpr Rgb kInfieldDark = MakeRgb(110, 170, 90);
constexpr Rgb kRailLine = MakeRgb(72, 96, 64);
constexpr Rgb kTrack = MakeRgb(244, 238, 214);

// A band of half-width r along a horizontal or vertical centre line, with round ends.
void Band(Surface& s, int x1, int y1, int x2, int y2, int r, Rgb colour) {
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    for (int y = top - r; y <= bottom + r; ++y) {
        for (int x = left - r; x <= right + r; ++x) {
            const int dx = x < left ? left - x : (x > right ? x - right : 0);
            const int dy = y < top ? top - y : (y > bottom ? y - bottom : 0);
            if (dx * dx + dy * dy <= r * r + r / 2) s.SetPixel(x, y, colour);
        }
    }
}

void PaintTrack(Surface& s) {
    struct Leg {
        int x1, y1, x2, y2;
    };
    // clang-format off
    constexpr std::array<Leg, 5> kLegs = {{
        {-8, kHomeY, kRightX, kHomeY},              // home straight with the sprint chute
        {kRightX, kBackY, kRightX, kHomeY},         // right bend
        {kOuterBendX, kBackY, kRightX, kBackY},     // back straight
        {kInnerBendX, kBackY, kInnerBendX, kHomeY}, // left bend of the shorter course
        {kOuterBendX, kBackY, kOuterBendX, kHomeY}, // left bend of the longer course
    }};
    // clang-format on
    // Rails first, then the racing surface over them, so the joins stay open.
    for (const Leg& l : kLegs) Band(s, l.x1, l.y1, l.x2, l.y2, 4, kRailLine);
    for (const Leg& l : kLegs) Band(s, l.x1, l.y1, l.x2, l.y2, 3, kTrack);
}

void PaintInfield(Surface& s) {
    FillBox(s, kOuterBendX + 5, kBackY + 5, kRightX - 5, kHomeY - 5, kInfield);
    // Mown squares, as seen from above.
    for (int y = kBackY + 5; y <= kHomeY - 5; ++y) {
        for (int x = kOuterBendX + 5; x <= kRightX - 5; ++x) {
            if (((x / 8) + (y / 8)) % 2 == 0) s.SetPixel(x, y, kInfieldDark);
        }
    }
    // The pond.
    const int cx = 242, cy = 40;
    for (int y = cy - 10; y <= cy + 10; ++y) {
        for (int x = cx - 26; x <= cx + 26; ++x) {
            const double u = (x - cx) / 24.0, v = (y - cy) / 9.0;
            const double d = u * u + v * v;
            if (d <= 1.0) s.SetPixel(x, y, d > 0.72 ? MakeRgb(150, 200, 228) : MakeRgb(88, 150, 210));
        }
    }
    FillBox(s, cx - 12, cy - 4, cx - 4, cy - 3, MakeRgb(200, 232, 248));
    // Trees between the two left bends.
    const std::array<std::string_view, 5> tree = {".ggg.", "ggggg", "gGggg", ".GGg.", "..t.."};
    // clang-format off
    const std::array<Ink, 3> inks = {
        {{'g', MakeRgb(56, 128, 56)}, {'G', MakeRgb(36, 96, 44)}, {'t', MakeRgb(112, 80, 48)}}};
    for (int k = 0; k < 4; ++k) PaintGrid(s, kOuterBendX + 9 + (k % 2) * 12, 18 + k * 11, tree, inks);
    // Outside the course, below the corner kept for the text: a row of trees and the car park.
    for (int k = 0; k < 7; ++k) PaintGrid(s, 14 + 16 * k + (k % 2) * 3, 48 + (k % 3), tree, inks);
    FillBox(s, 20, 28, 104, 40, MakeRgb(176, 180, 176));
    DrawBox(s, 20, 28, 104, 40, MakeRgb(144, 148, 144));
    for (int x = 26; x < 104; x += 8) FillBox(s, x, 30, x, 38, kWhite);
}

void PaintStands(Surface& s) {
    // The grandstand below the home straight, facing the finish.
    FillBox(s, 206, 75, 300, 75, MakeRgb(120, 128, 140));
    FillBox(s, 206, 76, 300, 79, MakeRgb(168, 176, 196));
    for (int x = 208; x <= 298; x += 4) FillBox(s, x, 77, x + 1, 78, MakeRgb(80, 104, 168));
}

void PaintFinish(Surface& s) {
    // Chequered line across the track.
    for (int y = kHomeY - 3; y <= kHomeY + 3; ++y) {
        for (int x = kFinishX - 1; x <= kFinishX + 1; ++x) {
            s.SetPixel(x, y, ((x + y) % 2 == 0) ? MakeRgb(24, 24, 24) : kWhite);
        }
    }
    // The post on the inside with its flag.
    const std::array<std::string_view, 10> flag = {
        "oooooooo",
        "orwrwrwo",
        "owrwrwro",
        "orwrwrwo",
        "oooooooo",
        "o.......",
        "o.......",
        "o.......",
        "o.......",
        "o.......",
    };
    // clang-format on
    const std::array<Ink, 3> inks = {
        {{'o', MakeRgb(40, 40, 40)}, {'r', MakeRgb(220, 30, 30)}, {'w', kWhite}}};
    PaintGrid(s, kFinishX, kHomeY - 15, flag, inks);
}

}  // namespace

void PaintCourseMap(Surface& picture) {
    picture.Reset(kMapWidth, kMapHeight, kGround);
    PaintInfield(picture);
    PaintStands(picture);
    PaintTrack(picture);
    PaintFinish(picture);
}

}  // namespace zarvo::present::art
