// The PNG encoder of the tools (the icon, the art previews): 8 bits a channel, no filtering,
// deflate in stored blocks. Files of a few hundred kilobytes at most do not need compression,
// and nothing outside the standard library is used.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zarvo::tools {

// `rgba` holds 0xRRGGBBAA pixels, row by row from the top; without `alpha` the file is plain
// RGB and the low byte is ignored.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint32_t>& rgba,
                                    bool alpha);

// Writes the bytes to `path`; false when the file cannot be written.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace zarvo::tools
