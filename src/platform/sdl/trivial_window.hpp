// The least an SDL program pays to show something: video started, a 640 x 480 window with
// SDL's software renderer (the game's), one black frame, everything closed again. The
// benchmark measures the game's start-up against it.
#pragma once

#include <functional>

namespace zarvo::platform {

// False when SDL cannot start or open a window on a real display. `shown` is called once the frame is on the
// screen, before anything is closed: start-up ends there, closing is not part of it.
bool ShowTrivialWindow(const std::function<void()>& shown = {});

}  // namespace zarvo::platform

namespace zarvo::platform {

// The whole factor a full-screen window scales the image by on the first display (SDL started).
int DesktopScale();

// True when the display's server scales the image for us (X11Present), false when the game
// scales it itself (SDL started).
bool ServerScalesImage();

}  // namespace zarvo::platform
