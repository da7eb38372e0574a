// A small PNG writer for the previews: 8-bit RGB, the image data in stored (uncompressed)
// deflate blocks, so no compression library is needed.
#pragma once

#include <string>

#include "present/surface.hpp"

namespace zarvo::tools {

// Writes the surface as a PNG, every pixel blown up to a zoom x zoom square.
bool WritePng(const std::string& path, const present::Surface& image, int zoom);

}  // namespace zarvo::tools
