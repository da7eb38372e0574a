#include "present/surface.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zarvo::present {

Surface::Surface(int width, int height, Rgb fill) {
    Reset(width, height, fill);
}

void Surface::Reset(int width, int height, Rgb fill) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<std::size_t>(width_) * height_, fill);
}

void Surface::Resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.resize(static_cast<std::size_t>(width_) * height_);
}

Rect Union(const Rect& a, const Rect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

Rect Intersection(const Rect& a, const Rect& b) {
    const Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    return r.Empty() ? Rect{} : r;
}

void Surface::Fill(Rgb colour) {
    // Black, the colour of every cleared screen, has four equal bytes: memset stores those far
    // faster than a loop of 32-bit stores.
    const auto byte = static_cast<std::uint8_t>(colour);
    if (colour == byte * 0x01010101u) {
        if (!pixels_.empty()) std::memset(pixels_.data(), byte, pixels_.size() * sizeof(Rgb));
        return;
    }
    std::fill(pixels_.begin(), pixels_.end(), colour);
}

namespace {

// Sprites are drawn between different surfaces, so the rows never overlap; saying so lets the
// compiler combine several pixels at a time. A same-surface transfer goes pixel by pixel.
template <typename Op>
void CombineRow(Rgb* d, const Rgb* s, int w, Op op) {
    if (d + w <= s || s + w <= d) {
        Rgb* __restrict out = d;
        const Rgb* __restrict in = s;
        for (int i = 0; i < w; ++i) out[i] = op(out[i], in[i]);
    } else {
        for (int i = 0; i < w; ++i) d[i] = op(d[i], s[i]);
    }
}

}  // namespace

void Blit(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy, RasterOp op) {
    // Clip against the source, then the destination, moving both origins together.
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    w = std::min({w, src.Width() - sx, dst.Width() - dx});
    h = std::min({h, src.Height() - sy, dst.Height() - dy});
    if (w <= 0 || h <= 0) return;
    const bool sameSurface = &dst == &src;
    for (int row = 0; row < h; ++row) {
        // Overlapping copies within one surface go bottom-up when moving down.
        const int r = (sameSurface && dy > sy) ? h - 1 - row : row;
        const Rgb* s = src.Row(sy + r) + sx;
        Rgb* d = dst.Row(dy + r) + dx;
        switch (op) {
            case RasterOp::Copy:
                std::memmove(d, s, static_cast<std::size_t>(w) * sizeof(Rgb));
                break;
            case RasterOp::And:
                CombineRow(d, s, w, [](Rgb a, Rgb b) { return a & b; });
                break;
            case RasterOp::Or:
                CombineRow(d, s, w, [](Rgb a, Rgb b) { return a | b; });
                break;
        }
    }
}

void MaskedBlit(Surface& dst, int dx, int dy, int w, int h, const Surface& picture, int px, int py,
                const Surface& mask, int mx, int my) {
    const bool inside = px >= 0 && py >= 0 && px + w <= picture.Width() && py + h <= picture.Height() &&
                        mx >= 0 && my >= 0 && mx + w <= mask.Width() && my + h <= mask.Height();
    // Both transfers then clip alike, against the destination alone, and neither source changes
    // under the other: one pass gives what the two give.
    if (!inside || &dst == &picture || &dst == &mask) {
        Blit(dst, dx, dy, w, h, mask, mx, my, RasterOp::And);
        Blit(dst, dx, dy, w, h, picture, px, py, RasterOp::Or);
        return;
    }
    const int x0 = std::max(0, -dx);
    const int y0 = std::max(0, -dy);
    const int x1 = std::min(w, dst.Width() - dx);
    const int y1 = std::min(h, dst.Height() - dy);
    if (x0 >= x1 || y0 >= y1) return;
    for (int r = y0; r < y1; ++r) {
        Rgb* __restrict d = dst.Row(dy + r) + dx + x0;
        const Rgb* __restrict m = mask.Row(my + r) + mx + x0;
        const Rgb* __restrict p = picture.Row(py + r) + px + x0;
        for (int i = 0; i < x1 - x0; ++i) d[i] = (d[i] & m[i]) | p[i];
    }
}

void StretchBlit(Surface& dst, int dx, int dy, int dw, int dh, const Surface& src, int sx, int sy, int sw,
                 int sh) {
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    // Unscaled, it is a block transfer: whole rows at a time, clipped the same way.
    if (dw == sw && dh == sh && &dst != &src) {
        Blit(dst, dx, dy, dw, dh, src, sx, sy);
        return;
    }
    for (int y = 0; y < dh; ++y) {
        const int ty = dy + y;
        if (ty < 0 || ty >= dst.Height()) continue;
        const int fy = sy + static_cast<int>(static_cast<long long>(y) * sh / dh);
        if (fy < 0 || fy >= src.Height()) continue;
        const Rgb* s = src.Row(fy);
        Rgb* d = dst.Row(ty);
        for (int x = 0; x < dw; ++x) {
            const int tx = dx + x;
            if (tx < 0 || tx >= dst.Width()) continue;
            const int fx = sx + static_cast<int>(static_cast<long long>(x) * sw / dw);
            if (fx < 0 || fx >= src.Width()) continue;
            d[tx] = s[fx];
        }
    }
}

void FloodFill(Surface& s, int x, int y, Rgb border, Rgb fill) {
    if (!s.Contains(x, y) || s.Pixel(x, y) == border) return;
    // Scanline fill with an explicit stack; a visited map keeps fill == existing colour finite.
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(s.Width()) * s.Height(), 0);
    std::vector<std::pair<int, int>> stack{{x, y}};
    auto open = [&](int px, int py) {
        return s.Contains(px, py) && !seen[static_cast<std::size_t>(py) * s.Width() + px] &&
               s.Pixel(px, py) != border;
    };
    while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        stack.pop_back();
        if (!open(cx, cy)) continue;
        int left = cx;
        while (open(left - 1, cy)) --left;
        int right = cx;
        while (open(right + 1, cy)) ++right;
        for (int px = left; px <= right; ++px) {
            seen[static_cast<std::size_t>(cy) * s.Width() + px] = 1;
            s.SetPixel(px, cy, fill);
            if (open(px, cy - 1)) stack.emplace_back(px, cy - 1);
            if (open(px, cy + 1)) stack.emplace_back(px, cy + 1);
        }
    }
}

void DrawLine(Surface& s, int x1, int y1, int x2, int y2, Rgb colour) {
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1;
    const int stepY = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        s.SetPixel(x1, y1, colour);
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += stepX;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += stepY;
        }
    }
}

void DrawBox(Surface& s, int x1, int y1, int x2, int y2, Rgb colour) {
    DrawLine(s, x1, y1, x2, y1, colour);
    DrawLine(s, x1, y2, x2, y2, colour);
    DrawLine(s, x1, y1, x1, y2, colour);
    DrawLine(s, x2, y1, x2, y2, colour);
}

void FillBox(Surface& s, int x1, int y1, int x2, int y2, Rgb colour) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, s.Width() - 1);
    y2 = std::min(y2, s.Height() - 1);
    if (x1 > x2) return;  // wholly left or right of the surface
    if (y1 > y2) return;
    // The first row pixel by pixel, the others as copies of it: a row copy is many pixels at a
    // time, the fill one at a time.
    Rgb* first = s.Row(y1) + x1;
    const auto count = static_cast<std::size_t>(x2 - x1 + 1);
    std::fill(first, first + count, colour);
    for (int y = y1 + 1; y <= y2; ++y) std::memcpy(s.Row(y) + x1, first, count * sizeof(Rgb));
}

namespace {

// Midpoint circle: calls plot(x offset, y offset) for the eight octants' points.
template <typename Plot>
void CirclePoints(int radius, Plot plot) {
    int x = radius;
    int y = 0;
    int err = 1 - radius;
    while (x >= y) {
        plot(x, y);
        ++y;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
}

}  // namespace

void DrawCircle(Surface& s, int cx, int cy, int radius, Rgb colour) {
    if (radius <= 0) {
        s.SetPixel(cx, cy, colour);
        return;
    }
    CirclePoints(radius, [&](int x, int y) {
        s.SetPixel(cx + x, cy + y, colour);
        s.SetPixel(cx - x, cy + y, colour);
        s.SetPixel(cx + x, cy - y, colour);
        s.SetPixel(cx - x, cy - y, colour);
        s.SetPixel(cx + y, cy + x, colour);
        s.SetPixel(cx - y, cy + x, colour);
        s.SetPixel(cx + y, cy - x, colour);
        s.SetPixel(cx - y, cy - x, colour);
    });
}

void FillCircle(Surface& s, int cx, int cy, int radius, Rgb colour) {
    if (radius <= 0) {
        s.SetPixel(cx, cy, colour);
        return;
    }
    CirclePoints(radius, [&](int x, int y) {
        FillBox(s, cx - x, cy + y, cx + x, cy + y, colour);
        FillBox(s, cx - x, cy - y, cx + x, cy - y, colour);
        FillBox(s, cx - y, cy + x, cx + y, cy + x, colour);
        FillBox(s, cx - y, cy - x, cx + y, cy - x, colour);
    });
}

}  // namespace zarvo::present
