// The image shown through the X server's RENDER extension: the 640 x 480 image is kept in a
// pixmap on the server and the server scales it onto the window, so that what the game's own
// process spends on a frame does not grow with the desktop (the server does the work, on the
// GPU where it has one).
#pragma once

#include <memory>

#include "platform/sdl/window_present.hpp"

struct SDL_Window;

namespace zarvo::platform {

class X11Present final : public WindowPresent {
  public:
    // Null, and the caller scales by itself, when the window is not an X window or the server
    // lacks RENDER or a 24-bit true-colour visual laid out like our pixels.
    static std::unique_ptr<X11Present> Open(SDL_Window* window);
    ~X11Present() override;
    X11Present(const X11Present&) = delete;
    X11Present& operator=(const X11Present&) = delete;

    // True when the pixels travel through shared memory (MIT-SHM), not the socket.
    bool SharedMemory() const;

    std::uint32_t* Image() override;
    void Upload(const ImageRect& area) override;
    void Show(const ImageLayout& layout, const ImageRect& area) override;
    void ClearBorders(const ImageLayout& layout) override;
    // Waits until the server has done what was asked. Left to work on while the game draws the
    // next frame, a server without a GPU would slow our drawing down, both copying through
    // the memory at once; and the frame is on the screen when the tick ends, as it should be.
    void Finish() override;

    struct State;

  private:
    explicit X11Present(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace zarvo::platform
