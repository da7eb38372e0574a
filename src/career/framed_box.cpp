/*
 * Paints the given rectangle black, with both outlines falling outside it.
 */
#include "career/framed_box.hpp"

#include "present/primitives.hpp"

namespace zarvo {

void DrawFramedBox(present::Window& window, int x1, int y1, int x2, int y2) {
    const present::Rgb white = present::kWhite;
    present::WindowBox(window, x1 - 1, y1 - 1, x2 + 1, y2 + 1, white);
    // With x1 = 10 the outlines take columns 9 and 7, leaving 8.
    present::WindowBox(window, x1 - 3, y1 - 3, x2 + 3, y2 + 3, white);
    present::WindowFilledBox(window, x1, y1, x2, y2, present::kBlack);
}

}  // namespace zarvo
