// The cursor the game reads while it has the pointer (a race): it moves by the real pointer's
// motion, and setting it costs nothing. The real pointer is sent back to the middle of the
// window only when it nears an edge, where it would stop, instead of on every tick.
// Motion is taken from positions, not from the device's raw deltas: those are missing for
// absolute devices (tablets, the pointers of virtual machines, XTEST).
#pragma once

#include "platform/sdl/image_layout.hpp"

namespace zarvo::platform {

class CapturedPointer {
  public:
    // Starts from the real pointer at (windowX, windowY).
    void Begin(int windowX, int windowY);
    // The real pointer moved to (windowX, windowY): moves (x, y), in image pixels, by as many
    // whole image pixels as it went. True when the real pointer should be put back at
    // (centreX, centreY), which this already counts as its position.
    bool Move(int windowX, int windowY, const ImageLayout& layout, int& x, int& y);
    // The real pointer, locked, moved by (dx, dy) window pixels: moves (x, y) likewise.
    void MoveBy(int dx, int dy, const ImageLayout& layout, int& x, int& y);
    int centreX = 0;
    int centreY = 0;

  private:
    void Step(const ImageLayout& layout, int& x, int& y);
    int realX_ = 0;
    int realY_ = 0;
    int leftoverX_ = 0;  // window pixels not yet a whole image pixel
    int leftoverY_ = 0;
};

}  // namespace zarvo::platform
