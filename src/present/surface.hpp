// Our own 32-bit software surfaces and the raster operations the game draws with.
// Pixels are 0x00RRGGBB. Every operation clips to the surfaces involved.
#pragma once

#include <cstdint>
#include <vector>

namespace zarvo::present {

using Rgb = std::uint32_t;

constexpr Rgb MakeRgb(int r, int g, int b) {
    return (static_cast<Rgb>(r & 255) << 16) | (static_cast<Rgb>(g & 255) << 8) | static_cast<Rgb>(b & 255);
}
constexpr int RedOf(Rgb c) {
    return static_cast<int>((c >> 16) & 255);
}
constexpr int GreenOf(Rgb c) {
    return static_cast<int>((c >> 8) & 255);
}
constexpr int BlueOf(Rgb c) {
    return static_cast<int>(c & 255);
}

inline constexpr Rgb kBlack = 0x000000;
inline constexpr Rgb kWhite = 0xFFFFFF;

// A rectangle of pixels, right and bottom exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};
// The smallest rectangle holding both; an empty one adds nothing.
Rect Union(const Rect& a, const Rect& b);
Rect Intersection(const Rect& a, const Rect& b);

class Surface {
  public:
    Surface() = default;
    Surface(int width, int height, Rgb fill = kBlack);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Resizes, discarding the contents (filled with `fill`).
    void Reset(int width, int height, Rgb fill = kBlack);
    // Resizes for pixels about to be written over: the contents are left as they fall. The
    // buffer is kept, so a picture loaded again and again into one surface costs no memory.
    void Resize(int width, int height);
    void Fill(Rgb colour);

    Rgb Pixel(int x, int y) const { return Contains(x, y) ? pixels_[Index(x, y)] : kBlack; }
    void SetPixel(int x, int y, Rgb colour) {
        if (Contains(x, y)) pixels_[Index(x, y)] = colour;
    }
    const Rgb* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    Rgb* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const std::vector<Rgb>& Pixels() const { return pixels_; }
    std::vector<Rgb>& Pixels() { return pixels_; }

  private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgb> pixels_;
};

enum class RasterOp : std::uint8_t { Copy, And, Or };

// Block transfer of the w x h rectangle at (sx, sy) of `src` to (dx, dy) of `dst`.
void Blit(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy,
          RasterOp op = RasterOp::Copy);

// A masked sprite: the w x h rectangle of `mask` at (mx, my) ANDed into the destination at
// (dx, dy), then that of `picture` at (px, py) ORed; exactly those two block transfers.
void MaskedBlit(Surface& dst, int dx, int dy, int w, int h, const Surface& picture, int px, int py,
                const Surface& mask, int mx, int my);

// Stretched copy (nearest neighbour) of the source rectangle onto the destination rectangle.
void StretchBlit(Surface& dst, int dx, int dy, int dw, int dh, const Surface& src, int sx, int sy, int sw,
                 int sh);

// Fills the 4-connected area around (x, y) that is bounded by `border`: every reachable pixel
// whose colour is not `border` becomes `fill`. Nothing happens when (x, y) is the border colour.
void FloodFill(Surface& s, int x, int y, Rgb border, Rgb fill);

// Lines include both end points. Boxes include both corners.
void DrawLine(Surface& s, int x1, int y1, int x2, int y2, Rgb colour);
void DrawBox(Surface& s, int x1, int y1, int x2, int y2, Rgb colour);
void FillBox(Surface& s, int x1, int y1, int x2, int y2, Rgb colour);
void DrawCircle(Surface& s, int cx, int cy, int radius, Rgb colour);
void FillCircle(Surface& s, int cx, int cy, int radius, Rgb colour);

}  // namespace zarvo::present
