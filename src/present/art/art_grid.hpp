// Pixel art written as text: one string per row, one character per pixel, each character
// standing for a colour ("ink"). '.' is always transparent.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "present/surface.hpp"

namespace zarvo::present::art {

using Grid = std::span<const std::string_view>;

struct Ink {
    char key;
    Rgb colour;
};
using Inks = std::span<const Ink>;

inline constexpr char kClear = '.';

// Paints the grid with its top-left at (x, y); transparent cells are left as they are.
// A character without an ink is a programming error and paints magenta, so it shows.
void PaintGrid(Surface& s, int x, int y, Grid rows, Inks inks);

// Black wherever the grid is not transparent; the rest is left as it is.
void PaintGridMask(Surface& s, int x, int y, Grid rows);

constexpr bool GridIsRectangular(Grid rows, std::size_t width) {
    for (std::string_view r : rows) {
        if (r.size() != width) return false;
    }
    return true;
}

}  // namespace zarvo::present::art
