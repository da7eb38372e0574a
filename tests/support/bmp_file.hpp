// Writes small 24-bit BMP files for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zarvo::test {

// `pixels` are 0x00RRGGBB, row by row from the top.
std::string EncodeBmp24(int width, int height, const std::vector<std::uint32_t>& pixels);

}  // namespace zarvo::test
