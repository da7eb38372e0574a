/*
 * Enlarges a surface by whole-number sampling into packed 0xRRGGBBAA pixels, then passes them
 * through EncodePng to WriteFile, whose result is the return value.
 */
#include "png_writer.hpp"

#include <cstdint>
#include <vector>

#include "png/png.hpp"

namespace zarvo::tools {

bool WritePng(const std::string& path, const present::Surface& image, int zoom) {
    const int w = image.Width() * zoom;
    const int h = image.Height() * zoom;
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Integer division repeats each source pixel: at zoom 3, output columns 3, 4 and 5 all
            // read source column 1.
            const present::Rgb c = image.Pixel(x / zoom, y / zoom);
            pixels.push_back(static_cast<std::uint32_t>(present::RedOf(c)) << 24 |
                             static_cast<std::uint32_t>(present::GreenOf(c)) << 16 |
                             static_cast<std::uint32_t>(present::BlueOf(c)) << 8 | 0xFF);
        }
    }
    return WriteFile(path, EncodePng(w, h, pixels, false));
}

}  // namespace zarvo::tools
