/*
 * Helps tests look at pictures as pixel maps. One function pours a flood fill into a copy of a
 * picture and lists the pixels it changed, row by row; the other takes a grid of flags and counts
 * its connected groups with a depth-first walk. They share no state and leave their input as it
 * was.
 */
#include "resource_pictures.hpp"

#include <algorithm>

#include "present/surface.hpp"

namespace zarvo::test {

std::vector<std::pair<int, int>> FloodRegion(const present::Surface& picture, int x, int y) {
    // Pour a colour the picture does not use, then collect it.
    present::Rgb marker = present::MakeRgb(1, 2, 3);
    // Stepping on until the colour is absent means that a marker pixel found after the fill can
    // only have come from the fill.
    while (std::find(picture.Pixels().begin(), picture.Pixels().end(), marker) != picture.Pixels().end())
        ++marker;
    present::Surface copy = picture;
    present::FloodFill(copy, x, y, present::kBlack, marker);
    std::vector<std::pair<int, int>> region;
    for (int py = 0; py < copy.Height(); ++py) {
        for (int px = 0; px < copy.Width(); ++px) {
            if (copy.Pixel(px, py) == marker) region.emplace_back(px, py);
        }
    }
    return region;
}

int CountPieces(const std::vector<std::vector<bool>>& opaque) {
    const int h = static_cast<int>(opaque.size());
    // The width comes from the first row, so the rows must be equally long; an empty grid is 0 by
    // 0 and has 0 pieces.
    const int w = h ? static_cast<int>(opaque[0].size()) : 0;
    std::vector<std::vector<bool>> seen(static_cast<std::size_t>(h),
                                        std::vector<bool>(static_cast<std::size_t>(w)));
    int pieces = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!opaque[y][x] || seen[y][x]) continue;
            ++pieces;
            std::vector<std::pair<int, int>> stack{{x, y}};
            seen[y][x] = true;
            while (!stack.empty()) {
                auto [cx, cy] = stack.back();
                stack.pop_back();
                const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
                for (int k = 0; k < 4; ++k) {
                    const int nx = cx + dx[k], ny = cy + dy[k];
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || !opaque[ny][nx] || seen[ny][nx]) continue;
                    // Marking a cell when it is pushed, not when it is popped, keeps it from
                    // entering the stack twice.
                    seen[ny][nx] = true;
                    stack.emplace_back(nx, ny);
                }
            }
        }
    }
    return pieces;
}

}  // namespace zarvo::test
