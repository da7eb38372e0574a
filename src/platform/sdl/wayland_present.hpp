// The image shown on a Wayland compositor, which gives SDL 2.26 no window surface of its own
// without GL. Our pixels go into shared-memory buffers the compositor reads, and only what
// changed is written and marked. With the viewporter the window is one black pixel the
// compositor stretches over it, and the image is a sub-surface the image's size above it:
// the borders cost nothing, whatever the window's size. We scale the image ourselves all the
// same, as compositors may filter what they scale (weston blends neighbouring pixels) and
// every edge would blur. Without the viewporter the buffers have the window's size. Buffers
// are used in turn: one is written while the compositor may still read another.
#pragma once

#include <memory>

#include "platform/sdl/window_present.hpp"

struct SDL_Window;

namespace zarvo::platform {

class WaylandPresent final : public WindowPresent {
  public:
    // Null when the window is not a Wayland window or the compositor lacks shared memory.
    // `useViewporter` false draws whole windows even where the viewporter is there.
    static std::unique_ptr<WaylandPresent> Open(SDL_Window* window, bool useViewporter = true);
    ~WaylandPresent() override;
    WaylandPresent(const WaylandPresent&) = delete;
    WaylandPresent& operator=(const WaylandPresent&) = delete;

    // True when the image is a sub-surface of its own size over a stretched black pixel (the
    // viewporter), false when the buffers have the window's size.
    bool ImageOnItsOwn() const;

    std::uint32_t* Image() override;
    void Upload(const ImageRect& area) override;
    void Show(const ImageLayout& layout, const ImageRect& area) override;
    void ClearBorders(const ImageLayout& layout) override;
    // Sends what was asked; the compositor answers in its own time.
    void Finish() override;
    bool ImageIsShownFrame() const override { return false; }
    bool HoldsFrame() const override;
    void ShowHeld(const ImageLayout& layout) override;

    struct State;

  private:
    explicit WaylandPresent(std::unique_ptr<State> state);
    // Gives the compositor what is not shown yet, waiting `waitMs` at most for a buffer.
    void Commit(const ImageLayout& layout, int waitMs);
    std::unique_ptr<State> state_;
};

}  // namespace zarvo::platform
