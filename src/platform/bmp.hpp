// A small, defensive BMP reader: uncompressed 8, 24 and 32 bits per pixel.
#pragma once

#include <cstddef>

#include "platform/platform.hpp"

namespace zarvo::platform {

// Where a BMP's pixels lie, read and checked from its headers: once a layout is given, the
// pixel data it describes is wholly inside the bytes.
struct BmpLayout {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    bool topDown = false;
    std::size_t dataOffset = 0;
    std::size_t stride = 0;  // bytes per stored row
    std::uint32_t palette[256] = {};
};

std::optional<BmpLayout> ReadBmpLayout(std::span<const std::uint8_t> bytes);

// Decodes the pixels into `pixels`, `rowPixels` apart from one row to the next (at least the
// width). `bytes` must be the ones the layout was read from.
void DecodeBmpPixels(std::span<const std::uint8_t> bytes, const BmpLayout& layout, std::uint32_t* pixels,
                     std::size_t rowPixels);

std::optional<Picture> DecodeBmp(std::span<const std::uint8_t> bytes);

}  // namespace zarvo::platform
