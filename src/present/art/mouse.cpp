// The tutorial's two-button mouse seen from above, its cable running off the top. Each button
// is a light area closed all round by black, so a flood fill bounded by black from a point in
// it colours that button and nothing else.
#include <cmath>

#include "present/art/art.hpp"

namespace zarvo::present::art {
namespace {

constexpr int kCentreX = 37;
constexpr double kCentreY = 56.0;
constexpr double kHalfWidth = 28.5;
constexpr double kHalfHeight = 43.0;
constexpr int kButtonBottom = 44;  // the black line under both buttons

constexpr Rgb kButton = MakeRgb(236, 236, 240);
constexpr Rgb kButtonLight = MakeRgb(252, 252, 255);
constexpr Rgb kButtonShade = MakeRgb(212, 212, 220);
constexpr Rgb kShell = MakeRgb(204, 204, 210);
constexpr Rgb kShellLight = MakeRgb(226, 226, 232);
constexpr Rgb kShellShade = MakeRgb(160, 160, 170);
constexpr Rgb kCable = MakeRgb(96, 96, 104);

// How far inside the shell a point is: below 1 inside, 1 on the edge.
double ShellDistance(double x, double y) {
    const double u = std::fabs(x - kCentreX) / kHalfWidth;
    const double v = std::fabs(y - kCentreY) / kHalfHeight;
    return std::pow(u, 3.0) + std::pow(v, 3.0);
}

bool InShell(int x, int y) {
    return ShellDistance(x + 0.5, y + 0.5) <= 1.0;
}

int CableX(int y) {
    return kCentreX + static_cast<int>(std::lround(2.5 * std::sin(y / 4.0)));
}

}  // namespace

void PaintMouse(Surface& picture) {
    picture.Reset(2 * kMouseWidth, kMouseHeight, kBlack);
    Surface& s = picture;
    // The cable, left to the shell's outline where they meet.
    for (int y = 0; y < 16; ++y) {
        const int cx = CableX(y);
        s.SetPixel(cx - 1, y, kBlack);
        s.SetPixel(cx, y, kCable);
        s.SetPixel(cx + 1, y, MakeRgb(150, 150, 158));
        s.SetPixel(cx + 2, y, kBlack);
    }
    for (int y = 0; y < kMouseHeight; ++y) {
        for (int x = 0; x < kMouseWidth; ++x) {
            if (!InShell(x, y)) continue;
            const bool edge =
                !InShell(x - 1, y) || !InShell(x + 1, y) || !InShell(x, y - 1) || !InShell(x, y + 1);
            if (edge || y == kButtonBottom || (y < kButtonBottom && x == kCentreX)) {
                s.SetPixel(x, y, kBlack);
                continue;
            }
            const double d = ShellDistance(x + 0.5, y + 0.5);
            Rgb c;
            if (y < kButtonBottom) {
                // Buttons: lit from the top left, shaded along the divider and the bottom edge.
                c = kButton;
                if (y < 22 && x < kCentreX - 4 && d < 0.8) c = kButtonLight;
                if (y > kButtonBottom - 4 || x == kCentreX + 1 || x == kCentreX - 1) c = kButtonShade;
            } else {
                c = kShell;
                if (d > 0.62 && (x > kCentreX || y > 84)) c = kShellShade;
                if (d > 0.62 && x < kCentreX && y <= 84) c = kShellLight;
                if (y == kButtonBottom + 1) c = kShellShade;
            }
            s.SetPixel(x, y, c);
        }
    }
    // The mask: black over the shell and the cable.
    for (int y = 0; y < kMouseHeight; ++y) {
        for (int x = 0; x < kMouseWidth; ++x) {
            const bool cable = y < 16 && x >= CableX(y) - 1 && x <= CableX(y) + 2;
            s.SetPixel(kMouseWidth + x, y, (InShell(x, y) || cable) ? kBlack : kWhite);
        }
    }
}

}  // namespace zarvo::present::art
