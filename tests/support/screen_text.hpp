// Looking for text and colours on a frame the way a player would: is this text there, in this
// colour, at this place?
#pragma once

#include <string>
#include <string_view>

#include "present/surface.hpp"
#include "present/window.hpp"

namespace zarvo::test {

// True when printing `text` at (x, y) in `colour` would change no pixel of `frame`, i.e. every
// glyph pixel is already there in that colour. Throws when the text has no ink at all, so a
// blank text never passes by accident.
bool ShowsText(present::Window& window, const present::Surface& frame, std::string_view text, double points,
               present::Rgb colour, int x, int y);
// The same for a text printed one character every 20 pixels at 12 points.
bool ShowsSpacedText(present::Window& window, const present::Surface& frame, std::string_view text,
                     present::Rgb colour, int x, int y);

// A number 0..99 in full-width digits, as the tables print them ("７", "１２").
std::string FullWidth(int n);

// Pixels of `colour` in the box (x1, y1)-(x2, y2), both corners included.
int CountColour(const present::Surface& s, int x1, int y1, int x2, int y2, present::Rgb colour);
// Pixels not of `colour` in the box.
int CountOther(const present::Surface& s, int x1, int y1, int x2, int y2, present::Rgb colour);

}  // namespace zarvo::test
