// A small, defensive BMP reader: uncompressed 8, 24 and 32 bits per pixel.
#pragma once

#include "platform/platform.hpp"

namespace zarvo::platform {

std::optional<Picture> DecodeBmp(std::span<const std::uint8_t> bytes);

}  // namespace zarvo::platform
