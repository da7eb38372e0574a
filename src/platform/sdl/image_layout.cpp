/*
 * Places the image in the window, converts positions between the two and copies pixels.
 * ImageLayout::Fit fixes the scale and the margins, and the conversions, WindowArea and ScaleInto
 * all work from those numbers. ChangedBands compares two frames in image pixels and needs no
 * layout; its bands have the form that WindowArea and ScaleInto take.
 */
#include "platform/sdl/image_layout.hpp"

#include <algorithm>
#include <cstring>

namespace zarvo::platform {
namespace {

// Division rounding towards minus infinity: a position left of the image is left of pixel 0.
int FloorDiv(int a, int b) {
    // With b = 3, a = -1 gives -((1 + 2) / 3) = -1, where plain division would give 0.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

int LargestScale(int width, int height) {
    return std::max(1, std::min(width / kImageWidth, height / kImageHeight));
}

ImageLayout ImageLayout::Fit(int windowWidth, int windowHeight) {
    ImageLayout l;
    l.windowWidth = windowWidth;
    l.windowHeight = windowHeight;
    l.scale = LargestScale(windowWidth, windowHeight);
    // A 1920 x 1080 window gets scale min(3, 2) = 2, so left is (1920 - 1280) / 2 = 320 and top is
    // (1080 - 960) / 2 = 60.
    l.left = (windowWidth - kImageWidth * l.scale) / 2;
    l.top = (windowHeight - kImageHeight * l.scale) / 2;
    return l;
}

void ImageLayout::WindowToImage(int windowX, int windowY, int& x, int& y) const {
    x = std::clamp(FloorDiv(windowX - left, scale), 0, kImageWidth - 1);
    y = std::clamp(FloorDiv(windowY - top, scale), 0, kImageHeight - 1);
}

void ImageLayout::ImageToWindow(int x, int y, int& windowX, int& windowY) const {
    // Aiming at the middle lets WindowToImage give the same pixel back: at scale 3, pixel 5 lands
    // at left + 16, and 16 / 3 is 5 again.
    windowX = left + x * scale + scale / 2;
    windowY = top + y * scale + scale / 2;
}

WindowRect ImageLayout::WindowArea(const ImageRect& image) const {
    const int x1 = std::max(0, left + image.left * scale);
    const int y1 = std::max(0, top + image.top * scale);
    const int x2 = std::min(windowWidth, left + image.right * scale);
    const int y2 = std::min(windowHeight, top + image.bottom * scale);
    // An area wholly outside the window becomes all zeros, so ScaleInto need only test the width.
    if (x2 <= x1 || y2 <= y1) return {};
    return {x1, y1, x2 - x1, y2 - y1};
}

void ScaleInto(const std::uint32_t* image, const ImageRect& area, const ImageLayout& layout,
               std::uint32_t* window, int windowPitchPixels) {
    const WindowRect out = layout.WindowArea(area);
    if (out.width == 0) return;
    const int k = layout.scale;
    const std::size_t rowBytes = static_cast<std::size_t>(out.width) * sizeof(std::uint32_t);
    // No image row is -1, so the first pass fills a row before anything is copied from lastRow.
    int lastSourceRow = -1;
    std::uint32_t* lastRow = nullptr;
    for (int wy = out.y; wy < out.y + out.height; ++wy) {
        std::uint32_t* row = window + static_cast<std::ptrdiff_t>(wy) * windowPitchPixels + out.x;
        const int sy = (wy - layout.top) / k;
        if (sy == lastSourceRow) {
            // Every window row of one image row is the same: copy the one already made.
            std::memcpy(row, lastRow, rowBytes);
            continue;
        }
        const std::uint32_t* source = image + static_cast<std::ptrdiff_t>(sy) * kImageWidth;
        if (k == 1) {
            std::memcpy(row, source + (out.x - layout.left), rowBytes);
        } else {
            int sx = (out.x - layout.left) / k;
            int repeat = k - (out.x - layout.left) % k;  // a clipped first pixel shows fewer times
            for (int i = 0; i < out.width; ++i) {
                // Counting down repeat saves a division for each window pixel.
                row[i] = source[sx];
                if (--repeat == 0) {
                    ++sx;
                    repeat = k;
                }
            }
        }
        lastSourceRow = sy;
        lastRow = row;
    }
}

void ChangedBands(const std::uint32_t* next, std::uint32_t* shown, const ImageRect& area,
                  std::vector<ImageRect>& bands) {
    // Each band is a request for the server and a composite: past this many, one box is less.
    constexpr std::size_t kMostBands = 8;
    bands.clear();
    bool open = false;
    ImageRect band{};
    for (int y = area.top; y < area.bottom; ++y) {
        const std::uint32_t* from = next + static_cast<std::ptrdiff_t>(y) * kImageWidth;
        std::uint32_t* to = shown + static_cast<std::ptrdiff_t>(y) * kImageWidth;
        const std::size_t width = static_cast<std::size_t>(area.right - area.left);
        if (std::memcmp(from + area.left, to + area.left, width * 4) == 0) {
            if (open) bands.push_back(band);
            open = false;
            continue;
        }
        // Eight pixels at a time to the first and the last that differ.
        int left = area.left;
        while (left + 8 <= area.right && std::memcmp(from + left, to + left, 32) == 0) left += 8;
        while (from[left] == to[left]) ++left;
        // The row is known to differ inside the area, so both scans stop at a differing pixel and
        // right always ends up greater than left.
        int right = area.right;
        while (right - 8 >= left && std::memcmp(from + right - 8, to + right - 8, 32) == 0) right -= 8;
        while (from[right - 1] == to[right - 1]) --right;
        std::memcpy(to + left, from + left, static_cast<std::size_t>(right - left) * 4);
        // Columns are half-open: a band covering 10 to 20 and a row that differs from 20 onwards
        // share no pixel, so a new band starts.
        if (open && (left >= band.right || right <= band.left)) {
            bands.push_back(band);
            open = false;
        }
        if (!open) {
            band = {left, y, right, y + 1};
            open = true;
            continue;
        }
        band.left = std::min(band.left, left);
        band.right = std::max(band.right, right);
        band.bottom = y + 1;
    }
    if (open) bands.push_back(band);
    if (bands.size() <= kMostBands) return;
    // Bands were added from top to bottom, so the first already has the smallest top, and the last
    // one visited leaves the largest bottom.
    ImageRect box = bands.front();
    for (const ImageRect& b : bands) {
        box.left = std::min(box.left, b.left);
        box.right = std::max(box.right, b.right);
        box.bottom = b.bottom;
    }
    bands.assign(1, box);
}

}  // namespace zarvo::platform
