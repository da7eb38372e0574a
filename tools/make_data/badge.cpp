/*
 * Paints a small plaque with a gold horseshoe and a loading message, and returns it as a quantized
 * Image. Letters and horseshoe share one format, nine strings in which '#' marks ink, so the same
 * stamping routine draws both. The plaque goes down first, then the horseshoe, then the text,
 * because later pixels replace earlier ones.
 */
#include "badge.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace zarvo::make_data {
namespace {

// A tiny hand-drawn font: nine rows per glyph (caps on rows 0..6, descenders on 7..8).
struct Glyph {
    char letter;
    // Rows of one glyph must be equally long, since PrintTiny takes the width from the first.
    std::array<std::string_view, 9> rows;
};

// The space must stay last, as Find falls back on the final entry. Keep the count equal to the
// entries, or that entry would be an empty one.
constexpr std::array<Glyph, 11> kFont{{
    {'N', {"#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#", ".....", "....."}},
    {'o', {"....", "....", ".##.", "#..#", "#..#", "#..#", ".##.", "....", "...."}},
    {'w', {".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#.", ".....", "....."}},
    {'L', {"#...", "#...", "#...", "#...", "#...", "#...", "####", "....", "...."}},
    {'a', {"....", "....", ".##.", "...#", ".###", "#..#", ".###", "....", "...."}},
    {'d', {"...#", "...#", ".###", "#..#", "#..#", "#..#", ".###", "....", "...."}},
    {'i', {"#", ".", "#", "#", "#", "#", "#", ".", "."}},
    {'n', {"....", "....", "###.", "#..#", "#..#", "#..#", "#..#", "....", "...."}},
    {'g', {"....", "....", ".###", "#..#", "#..#", "#..#", ".###", "...#", ".##."}},
    {'.', {".", ".", ".", ".", ".", ".", "#", ".", "."}},
    {' ', {"..", "..", "..", "..", "..", "..", "..", "..", ".."}},
}};

// A character without a glyph comes back as the space, so it prints as a gap instead of failing.
const Glyph& Find(char letter) {
    for (const Glyph& g : kFont) {
        if (g.letter == letter) return g;
    }
    return kFont.back();
}

// A horseshoe, open end up, for luck while the player waits.
constexpr std::array<std::string_view, 9> kHorseshoe{
    ".#...#.", "##...##", "##...##", "##...##", "##...##", "###.###", ".#####.", "..###..", ".......",
};

void Stamp(Canvas& canvas, const std::array<std::string_view, 9>& rows, int x, int y, int scale, Color c) {
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < static_cast<int>(rows[row].size()); ++col) {
            // Cells without ink are skipped, so the background shows through.
            if (rows[row][col] != '#') continue;
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) canvas.Set(x + col * scale + dx, y + row * scale + dy, c);
            }
        }
    }
}

int PrintTiny(Canvas& canvas, std::string_view text, int x, int y, int scale, Color c) {
    for (char letter : text) {
        const Glyph& g = Find(letter);
        Stamp(canvas, g.rows, x, y, scale, c);
        // Advances by the glyph's width plus one blank column: 'N' at scale 2 takes (5 + 1) * 2 =
        // 12 pixels.
        x += (static_cast<int>(g.rows[0].size()) + 1) * scale;
    }
    return x;
}

}  // namespace

Image PaintBusyBadge() {
    const Color frame = Rgb(236, 232, 214);
    const Color inner = Rgb(24, 46, 36);
    const Color gold = Rgb(232, 190, 84);
    Canvas canvas(kBadgeWidth, kBadgeHeight, Rgb(0, 0, 0));
    // Plaque with a light rim and clipped corners, like a racecourse board.
    for (int y = 0; y < kBadgeHeight; ++y) {
        for (int x = 0; x < kBadgeWidth; ++x) {
            const int edge = std::min(std::min(x, kBadgeWidth - 1 - x), std::min(y, kBadgeHeight - 1 - y));
            const int corner = std::min(x, kBadgeWidth - 1 - x) + std::min(y, kBadgeHeight - 1 - y);
            // The three pixels nearest each corner keep the black background. Testing corner < 3
            // below carries the rim diagonally across the cut, where (1, 1) would otherwise get
            // the dark inner line.
            if (corner < 2) continue;
            // Darkens the board downwards, from 1.0 at the top to about 0.76 on the last row.
            const float shade = 1.0f - 0.25f * static_cast<float>(y) / kBadgeHeight;
            canvas.Set(x, y,
                       edge < 1 || corner < 3 ? frame
                       : edge < 2             ? Rgb(10, 20, 16)
                                              : Scale(inner, shade));
        }
    }
    Stamp(canvas, kHorseshoe, 8, 6, 2, gold);
    const char* text = "Now Loading...";
    PrintTiny(canvas, text, 29, 6, 2, Rgb(0, 0, 0));  // drop shadow
    // The message is 116 pixels wide at this scale, so from x = 28 it ends at 144, inside the 160
    // of the badge.
    PrintTiny(canvas, text, 28, 5, 2, Rgb(250, 250, 244));
    return Quantize(canvas);
}

}  // namespace zarvo::make_data
