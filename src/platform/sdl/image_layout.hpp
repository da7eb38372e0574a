// Where the 640 x 480 image sits in a window of any size: scaled by the largest whole factor
// that fits, centred, black around. No SDL here, so that the arithmetic is tested on its own.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.hpp"

namespace zarvo::platform {

inline constexpr int kImageWidth = 640;
inline constexpr int kImageHeight = 480;

// The largest whole factor at which the image fits `width` x `height`; 1 when even 1 does not.
int LargestScale(int width, int height);

// A rectangle of the window, in its pixels.
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct ImageLayout {
    int windowWidth = kImageWidth;
    int windowHeight = kImageHeight;
    int scale = 1;
    int left = 0;  // where the image's top-left pixel lands; negative when the window is smaller
    int top = 0;

    static ImageLayout Fit(int windowWidth, int windowHeight);

    // The image pixel under a window position, clamped to the image.
    void WindowToImage(int windowX, int windowY, int& x, int& y) const;
    // The window position at the middle of an image pixel.
    void ImageToWindow(int x, int y, int& windowX, int& windowY) const;
    // The window area that shows `image` (in image pixels), clipped to the window.
    WindowRect WindowArea(const ImageRect& image) const;
};

// Copies the `area` of a 640 x 480 image into a 32-bit window buffer as `layout` places it,
// each pixel a `scale` x `scale` square, clipped to the window.
void ScaleInto(const std::uint32_t* image, const ImageRect& area, const ImageLayout& layout,
               std::uint32_t* window, int windowPitchPixels);

// Brings the `area` of `shown` (the 640 x 480 frame on the screen) up to `next`, copying only
// what differs, and gives in `bands` where it differed: runs of rows, each as wide as the
// differences in them, a new band where a row is unchanged or its differences lie beside the
// band's. More than a few bands become their bounding box. Empty when nothing differed.
void ChangedBands(const std::uint32_t* next, std::uint32_t* shown, const ImageRect& area,
                  std::vector<ImageRect>& bands);

}  // namespace zarvo::platform
