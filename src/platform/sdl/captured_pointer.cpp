/*
 * Turns motion of the real pointer, given in window pixels, into whole image pixels and carries
 * the remainder to the next call. Begin sets the position that Move measures from, while MoveBy
 * takes ready-made differences; both finish in Step.
 */
#include "platform/sdl/captured_pointer.hpp"

#include <algorithm>
#include <cstdlib>

namespace zarvo::platform {

void CapturedPointer::Begin(int windowX, int windowY) {
    realX_ = windowX;
    realY_ = windowY;
    leftoverX_ = 0;
    leftoverY_ = 0;
}

void CapturedPointer::MoveBy(int dx, int dy, const ImageLayout& layout, int& x, int& y) {
    leftoverX_ += dx;
    leftoverY_ += dy;
    Step(layout, x, y);
}

void CapturedPointer::Step(const ImageLayout& layout, int& x, int& y) {
    const int k = layout.scale;
    const int stepX = leftoverX_ / k;
    const int stepY = leftoverY_ / k;
    // Division truncates towards zero, so the remainder keeps the sign of the motion: at scale 3,
    // -7 gives a step of -2 and leaves -1 for the next call.
    leftoverX_ -= stepX * k;
    leftoverY_ -= stepY * k;
    x = std::clamp(x + stepX, 0, kImageWidth - 1);
    y = std::clamp(y + stepY, 0, kImageHeight - 1);
}

bool CapturedPointer::Move(int windowX, int windowY, const ImageLayout& layout, int& x, int& y) {
    leftoverX_ += windowX - realX_;
    leftoverY_ += windowY - realY_;
    realX_ = windowX;
    realY_ = windowY;
    Step(layout, x, y);
    centreX = layout.windowWidth / 2;
    centreY = layout.windowHeight / 2;
    // A quarter of the window from the middle leaves the pointer room for any one motion.
    if (std::abs(windowX - centreX) <= layout.windowWidth / 4 &&
        std::abs(windowY - centreY) <= layout.windowHeight / 4) {
        return false;
    }
    realX_ = centreX;
    realY_ = centreY;
    return true;
}

}  // namespace zarvo::platform
