/*
 * Compares a picture with text by printing the same text on a blank surface of the same size and
 * matching the two pixel by pixel inside a rectangle. Pixels outside the rectangle do not count.
 */
#include "race_screen.hpp"

#include <string>

#include "present/font.hpp"
#include "text/utf8.hpp"

namespace zarvo::test {
namespace {

bool SameRect(const present::Surface& a, const present::Surface& b, int x, int y, int width, int height) {
    for (int yy = y; yy < y + height; ++yy) {
        for (int xx = x; xx < x + width; ++xx) {
            if (a.Pixel(xx, yy) != b.Pixel(xx, yy)) return false;
        }
    }
    return true;
}

}  // namespace

bool ShowsText(present::Window& window, const present::Surface& image, std::string_view text, double points,
               present::Rgb colour, present::Rgb ground, int x, int y, int width, int height) {
    present::Surface expected(image.Width(), image.Height(), ground);
    const int px = present::PointsToPixels(points);
    // A size of zero or less is replaced before drawing, so both checks below use the same
    // rectangle.
    if (width <= 0) width = window.GothicFont().Measure(text, px);
    if (height <= 0) height = px + 2;
    window.GothicFont().Draw(expected, text, px, colour, x, y);
    // The ink test comes first because an expected picture with nothing drawn in the rectangle
    // would match any plain ground.
    return InkIn(expected, ground, x, y, width, height) > 0 && SameRect(expected, image, x, y, width, height);
}

bool ShowsSpacedText(present::Window& window, const present::Surface& image, std::string_view text,
                     present::Rgb colour, present::Rgb ground, int x, int y, int width, int height) {
    present::Surface expected(image.Width(), image.Height(), ground);
    int k = 0;
    text::ForEachCharacter(text, [&](char32_t, std::string_view one) {
        // Counting characters, not bytes, keeps multibyte text on the grid: the third character
        // starts at x + 40.
        window.GothicFont().Draw(expected, one, 16, colour, x + 20 * k, y);
        ++k;
    });
    return InkIn(expected, ground, x, y, width, height) > 0 && SameRect(expected, image, x, y, width, height);
}

int InkIn(const present::Surface& image, present::Rgb ground, int x, int y, int width, int height) {
    int ink = 0;
    for (int yy = y; yy < y + height; ++yy) {
        for (int xx = x; xx < x + width; ++xx) {
            if (image.Pixel(xx, yy) != ground) ++ink;
        }
    }
    return ink;
}

}  // namespace zarvo::test
