// A surface as a PNG file, for the art previews.
#pragma once

#include <string>

#include "present/surface.hpp"

namespace zarvo::tools {

// Writes the surface as an RGB PNG, every pixel blown up to a zoom x zoom square.
bool WritePng(const std::string& path, const present::Surface& image, int zoom);

}  // namespace zarvo::tools
