// Writes pictures as ordinary uncompressed 24-bit Windows bitmaps.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas.hpp"

namespace zarvo::make_data {

std::vector<std::uint8_t> EncodeBmp24(const Image& image);

}  // namespace zarvo::make_data
