/*
 * Turns text rows into pixels, either in colour or as a black mask. Both routines skip the same
 * clear cells and place the rest by the same offsets, so a picture and a mask painted from one
 * grid line up cell for cell.
 */
#include "present/art/art_grid.hpp"

namespace zarvo::present::art {

void PaintGrid(Surface& s, int x, int y, Grid rows, Inks inks) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string_view row = rows[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
            const char key = row[c];
            if (key == kClear) continue;
            Rgb colour = MakeRgb(255, 0, 255);
            // The first ink with a matching key wins.
            for (const Ink& ink : inks) {
                if (ink.key == key) {
                    colour = ink.colour;
                    break;
                }
            }
            s.SetPixel(x + static_cast<int>(c), y + static_cast<int>(r), colour);
        }
    }
}

void PaintGridMask(Surface& s, int x, int y, Grid rows) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string_view row = rows[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (row[c] != kClear) s.SetPixel(x + static_cast<int>(c), y + static_cast<int>(r), kBlack);
        }
    }
}

}  // namespace zarvo::present::art
