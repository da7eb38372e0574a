/*
 * Checks for text by printing it again over a copy of the frame: if no pixel changes, it was
 * already there. Both text checks pass their way of printing to one shared comparison, which also
 * rejects text without ink, and the colour counts work on plain boxes of pixels.
 */
#include "support/screen_text.hpp"

#include <stdexcept>
#include <string>

#include "present/font.hpp"
#include "text/utf8.hpp"

namespace zarvo::test {
namespace {

// print(surface, ink) draws the text; the frame shows it when drawing it again changes nothing.
template <typename Print>
bool Unchanged(const present::Surface& frame, std::string_view text, present::Rgb colour, Print print) {
    // White on black, apart from the frame, so the ink test does not depend on the colour asked
    // for.
    present::Surface blank(frame.Width(), frame.Height(), present::kBlack);
    print(blank, present::kWhite);
    if (CountOther(blank, 0, 0, blank.Width() - 1, blank.Height() - 1, present::kBlack) == 0) {
        throw std::logic_error("text without ink: " + std::string(text));
    }
    present::Surface copy = frame;
    print(copy, colour);
    // Only pixels the text would ink can differ, so whatever else is drawn around it does not
    // matter.
    return copy.Pixels() == frame.Pixels();
}

}  // namespace

bool ShowsText(present::Window& window, const present::Surface& frame, std::string_view text, double points,
               present::Rgb colour, int x, int y) {
    const int px = present::PointsToPixels(points);
    return Unchanged(frame, text, colour, [&](present::Surface& s, present::Rgb ink) {
        window.GothicFont().Draw(s, text, px, ink, x, y);
    });
}

bool ShowsSpacedText(present::Window& window, const present::Surface& frame, std::string_view text,
                     present::Rgb colour, int x, int y) {
    const int px = present::PointsToPixels(12.0);
    return Unchanged(frame, text, colour, [&](present::Surface& s, present::Rgb ink) {
        int k = 0;
        // Steps by character, not by byte, so the third character lands at x + 40 however many
        // bytes come before it.
        text::ForEachCharacter(text, [&](char32_t, std::string_view one) {
            window.GothicFont().Draw(s, one, px, ink, x + 20 * k, y);
            ++k;
        });
    });
}

std::string FullWidth(int n) {
    const std::string digits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    // 12 gives digits 1 and 2, and 7 a single one; from 100 on the first index would run past the
    // array.
    return n >= 10 ? digits[n / 10] + digits[n % 10] : digits[n];
}

int CountColour(const present::Surface& s, int x1, int y1, int x2, int y2, present::Rgb colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) n += s.Pixel(x, y) == colour ? 1 : 0;
    }
    return n;
}

int CountOther(const present::Surface& s, int x1, int y1, int x2, int y2, present::Rgb colour) {
    // Both corners count: (0, 0)-(9, 4) is 10 * 5 = 50 pixels, so 12 in the colour leave 38.
    return (x2 - x1 + 1) * (y2 - y1 + 1) - CountColour(s, x1, y1, x2, y2, colour);
}

}  // namespace zarvo::test
