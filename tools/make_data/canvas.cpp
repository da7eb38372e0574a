/*
 * Paints shapes into a grid of floating-point colours and then rounds that grid to packed 8-bit
 * pixels. Rectangles, ellipses and lines are all turned into point lists for one polygon fill,
 * which works out how much of each pixel is covered and blends by that share. Glows add light
 * instead of covering, so channels may pass 255 while painting; only the final quantizing step
 * clamps them. Painting in fractions until then keeps rounding errors from piling up across
 * layers.
 */
#include "canvas.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace zarvo::make_data {

// Linear in t and not clamped: 0 gives a, 1 gives b, and a t outside that range overshoots, so
// callers limit it themselves.
Color Mix(Color a, Color b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Color Scale(Color c, float k) {
    return Color{c.r * k, c.g * k, c.b * k};
}
Color Shade(Color c, float amount) {
    return amount >= 0 ? Mix(c, Rgb(255, 255, 255), amount) : Mix(c, Rgb(0, 0, 0), -amount);
}

Canvas::Canvas(int width, int height, Color fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

// Coordinates off the canvas read the nearest edge pixel, whereas the writing methods ignore them.
// The canvas needs at least one pixel for the clamp to have a valid range.
Color Canvas::Get(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Canvas::Set(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

void Canvas::Blend(int x, int y, Color c, float alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0) return;
    Color& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
    p = Mix(p, c, std::min(alpha, 1.0f));
}

// No upper limit here: overlapping lights sum past 255 and keep their true strength for later
// painting.
void Canvas::Add(int x, int y, Color c, float amount) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || amount <= 0) return;
    Color& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
    p = Color{p.r + c.r * amount, p.g + c.g * amount, p.b + c.b * amount};
}

void Canvas::Fill(Color c) {
    std::fill(pixels_.begin(), pixels_.end(), c);
}

void Canvas::VerticalGradient(int y0, int y1, std::span<const Color> stops) {
    if (stops.empty() || y1 < y0) return;
    // Only the loop is clipped to the canvas; the position below is still measured from the
    // unclipped y0, so a gradient starting above the top keeps its slope.
    for (int y = std::max(y0, 0); y <= std::min(y1, height_ - 1); ++y) {
        float t = y1 == y0 ? 0 : static_cast<float>(y - y0) / static_cast<float>(y1 - y0);
        // Position measured in stops. With three stops over rows 0 to 100, row 75 gives 1.5,
        // halfway between stops 1 and 2. On the last row both indices land on the final stop.
        float at = t * static_cast<float>(stops.size() - 1);
        std::size_t i = std::min(static_cast<std::size_t>(at), stops.size() - 1);
        std::size_t j = std::min(i + 1, stops.size() - 1);
        Color c = Mix(stops[i], stops[j], at - static_cast<float>(i));
        for (int x = 0; x < width_; ++x) Set(x, y, c);
    }
}

void Canvas::FillRect(float x0, float y0, float x1, float y1, Color c, float alpha) {
    std::array<Point, 4> quad{Point{x0, y0}, Point{x1, y0}, Point{x1, y1}, Point{x0, y1}};
    FillPolygon(quad, c, alpha);
}

// Scanline fill with 4 sub-rows per row and exact horizontal coverage, so edges are smooth.
void Canvas::FillPolygon(std::span<const Point> points, Color c, float alpha) {
    if (points.size() < 3) return;
    float minY = points[0].y, maxY = points[0].y;
    for (const Point& p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int rowFirst = std::max(0, static_cast<int>(std::floor(minY)));
    const int rowLast = std::min(height_ - 1, static_cast<int>(std::ceil(maxY)));
    constexpr int kSub = 4;
    // One running share per pixel of the current row, with spare room past the right edge.
    std::vector<float> coverage(static_cast<std::size_t>(width_) + 2);
    std::vector<float> crossings;
    for (int row = rowFirst; row <= rowLast; ++row) {
        std::fill(coverage.begin(), coverage.end(), 0.0f);
        int touchedMin = width_, touchedMax = -1;
        for (int s = 0; s < kSub; ++s) {
            // Samples the middle of each quarter row, at 1/8, 3/8, 5/8 and 7/8 of the pixel's
            // height.
            const float y = static_cast<float>(row) + (static_cast<float>(s) + 0.5f) / kSub;
            crossings.clear();
            for (std::size_t i = 0; i < points.size(); ++i) {
                const Point& a = points[i];
                const Point& b = points[(i + 1) % points.size()];
                // Counting one end of an edge but not the other makes a corner shared by two edges
                // count once, which keeps the crossings even in number. Horizontal edges never
                // match, so the division below cannot be by zero.
                if ((a.y <= y && b.y > y) || (b.y <= y && a.y > y)) {
                    crossings.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
                }
            }
            std::sort(crossings.begin(), crossings.end());
            // Sorted crossings pair up as entry and exit, so where an outline overlaps itself an
            // even number of times, the overlap stays empty.
            for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
                float xa = std::clamp(crossings[i], 0.0f, static_cast<float>(width_));
                float xb = std::clamp(crossings[i + 1], 0.0f, static_cast<float>(width_));
                if (xb <= xa) continue;
                const int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
                touchedMin = std::min(touchedMin, ia);
                touchedMax = std::max(touchedMax, std::min(ib, width_ - 1));
                // A span inside one pixel adds just its own width; the general case below would
                // count it wrongly.
                if (ia == ib) {
                    coverage[ia] += (xb - xa) / kSub;
                    continue;
                }
                // A span from 2.25 to 4.5 adds 0.75 to pixel 2, 1 to pixel 3 and 0.5 to pixel 4,
                // each divided by the four sub-rows.
                coverage[ia] += (static_cast<float>(ia + 1) - xa) / kSub;
                for (int x = ia + 1; x < ib; ++x) coverage[x] += 1.0f / kSub;
                // A span clamped to the right edge ends at width_, which is no pixel.
                if (ib < width_) coverage[ib] += (xb - static_cast<float>(ib)) / kSub;
            }
        }
        // Blending once per pixel, after all sub-rows are summed, keeps a half-transparent shape
        // even; an untouched row leaves the range empty and paints nothing.
        for (int x = std::max(touchedMin, 0); x <= touchedMax; ++x) {
            Blend(x, row, c, std::min(coverage[x], 1.0f) * alpha);
        }
    }
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, Color c, float alpha) {
    // More corners for larger outlines: radii of 10 and 10 give 30 steps. The floor of 12 keeps
    // tiny ones round and the cap of 160 bounds the work.
    const int steps = std::clamp(static_cast<int>((rx + ry) * 1.5f), 12, 160);
    std::vector<Point> outline(steps);
    for (int i = 0; i < steps; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(steps);
        outline[i] = Point{cx + rx * std::cos(a), cy + ry * std::sin(a)};
    }
    FillPolygon(outline, c, alpha);
}

void Canvas::Line(float x0, float y0, float x1, float y1, float width, Color c, float alpha) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A line without length has no direction, and the normal below would divide by zero.
    if (length <= 0) return;
    // Half the width at right angles to the line: from (0,5) to (10,5) with width 2 this is (0,1),
    // so the quad spans y 4 to 6, with square ends exactly at the end points.
    const float nx = -dy / length * width / 2, ny = dx / length * width / 2;
    std::array<Point, 4> quad{Point{x0 + nx, y0 + ny}, Point{x1 + nx, y1 + ny}, Point{x1 - nx, y1 - ny},
                              Point{x0 - nx, y0 - ny}};
    FillPolygon(quad, c, alpha);
}

void Canvas::Glow(float cx, float cy, float radius, Color c, float strength) {
    const int x0 = static_cast<int>(cx - radius), x1 = static_cast<int>(cx + radius) + 1;
    const int y0 = static_cast<int>(cy - radius), y1 = static_cast<int>(cy + radius) + 1;
    for (int y = std::max(y0, 0); y <= std::min(y1, height_ - 1); ++y) {
        for (int x = std::max(x0, 0); x <= std::min(x1, width_ - 1); ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy) / radius;
            if (d >= 1) continue;
            // Squared here and again below, so light falls with the fourth power: halfway out, 0.5
            // becomes 0.25 and then 0.0625 of the strength.
            const float fall = (1 - d) * (1 - d);
            Add(x, y, c, strength * fall * fall);
        }
    }
}

Image Quantize(const Canvas& canvas) {
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    Image image;
    image.width = canvas.Width();
    image.height = canvas.Height();
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Offsets run from -0.46875 to +0.46875, so whole values stay as they are. A flat
            // 100.25 rounds up to 101 in 4 of every 16 pixels, which keeps the average.
            const float dither = (static_cast<float>(kBayer[y & 3][x & 3]) + 0.5f) / 16.0f - 0.5f;
            const Color c = canvas.Pixels()[static_cast<std::size_t>(y) * image.width + x];
            auto channel = [dither](float v) {
                return static_cast<std::uint32_t>(std::clamp(std::lround(v + dither), 0L, 255L));
            };
            image.pixels[static_cast<std::size_t>(y) * image.width + x] =
                (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
        }
    }
    return image;
}

}  // namespace zarvo::make_data
