// The panel of the career screens: a black box inside two white outlines, with a one-pixel
// ring between them left unpainted so the background shows through.
#pragma once

#include "present/window.hpp"

namespace zarvo {

void DrawFramedBox(present::Window& window, int x1, int y1, int x2, int y2);

}  // namespace zarvo
