// A minimal PNG writer: 8-bit RGBA, no filtering, deflate in stored blocks (no compression).
// An icon of a few kilobytes does not need more, and nothing outside the standard library is used.
#pragma once

#include <cstdint>
#include <vector>

namespace zarvo::icon {

// `rgba` holds 0xRRGGBBAA pixels, row by row from the top.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint32_t>& rgba);

// The checksums the format uses, exposed for the tests.
std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size, std::uint32_t crc = 0);
std::uint32_t Adler32(const std::vector<std::uint8_t>& bytes);

}  // namespace zarvo::icon
