// A small floating-point canvas with anti-aliased shapes, for painting the backgrounds and the badge.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zarvo::make_data {

struct Color {
    float r = 0, g = 0, b = 0;  // 0..255
};

constexpr Color Rgb(int r, int g, int b) {
    return Color{static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)};
}
Color Mix(Color a, Color b, float t);
Color Scale(Color c, float k);
// The colour lightened (amount > 0) towards white or darkened (amount < 0) towards black.
Color Shade(Color c, float amount);

struct Point {
    float x = 0, y = 0;
};

class Canvas {
  public:
    Canvas(int width, int height, Color fill = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    Color Get(int x, int y) const;
    void Set(int x, int y, Color c);
    // Paints c over the pixel with the given opacity (0..1).
    void Blend(int x, int y, Color c, float alpha);
    // Adds light: used for lamps, sun glare and fireworks.
    void Add(int x, int y, Color c, float amount);

    void Fill(Color c);
    // A vertical gradient over rows y0..y1 through evenly spaced colour stops.
    void VerticalGradient(int y0, int y1, std::span<const Color> stops);
    void FillRect(float x0, float y0, float x1, float y1, Color c, float alpha = 1);
    void FillPolygon(std::span<const Point> points, Color c, float alpha = 1);
    void FillEllipse(float cx, float cy, float rx, float ry, Color c, float alpha = 1);
    void FillCircle(float cx, float cy, float r, Color c, float alpha = 1) {
        FillEllipse(cx, cy, r, r, c, alpha);
    }
    void Line(float x0, float y0, float x1, float y1, float width, Color c, float alpha = 1);
    // A soft round light: strength at the centre, fading to nothing at `radius`.
    void Glow(float cx, float cy, float radius, Color c, float strength);

    const std::vector<Color>& Pixels() const { return pixels_; }

  private:
    int width_;
    int height_;
    std::vector<Color> pixels_;
};

// 8-bit pixels 0x00RRGGBB, row by row from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Rounds to 8 bits with ordered dithering, so the long sky gradients show no bands.
Image Quantize(const Canvas& canvas);

}  // namespace zarvo::make_data
