// A way of showing the image that keeps it where the display server reads it and lets the
// server place (and, where it can, scale) it: X11Present, WaylandPresent. Without one the game
// scales into SDL's window surface itself.
#pragma once

#include <cstdint>

#include "platform/sdl/image_layout.hpp"

namespace zarvo::platform {

class WindowPresent {
  public:
    virtual ~WindowPresent() = default;

    // The 640 x 480 image (0x00RRGGBB) the server's copy is made from: the game's frame is
    // written here, so that a frame is copied once in our process whatever the scale.
    virtual std::uint32_t* Image() = 0;
    // Sends `area` of Image() to the server's copy of it.
    virtual void Upload(const ImageRect& area) = 0;
    // Shows `area` of the server's copy where `layout` puts it, each pixel a square.
    virtual void Show(const ImageLayout& layout, const ImageRect& area) = 0;
    // Clears the window around the image to black; called whenever the layout changes.
    virtual void ClearBorders(const ImageLayout& layout) = 0;
    // Hands everything asked for to the server before the tick ends.
    virtual void Finish() = 0;
    // True when Image() is always the frame on the screen, so that what differs from it is
    // all that needs sending; false when buffers take turns and one may hold an older frame.
    virtual bool ImageIsShownFrame() const { return true; }
    // True when a frame waits for the server to give a buffer back: a busy compositor can
    // hold every one. ShowHeld shows it if one has come back, without waiting; the frame must
    // not wait for the game's next, as a still screen has none.
    virtual bool HoldsFrame() const { return false; }
    virtual void ShowHeld(const ImageLayout& /*layout*/) {}
};

}  // namespace zarvo::platform
