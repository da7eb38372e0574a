// What the benchmarks ask of the display before they present to it.
#pragma once

namespace zarvo::platform {

// The whole factor a full-screen window scales the image by on the first display (SDL started).
int DesktopScale();

// True when the display's server scales the image for us (X11Present), false when the game
// scales it itself (SDL started).
bool ServerScalesImage();

}  // namespace zarvo::platform
