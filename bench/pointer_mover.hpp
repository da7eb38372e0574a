// The pointer moved through XTest, as a mouse moves it, from a thread of the benchmark's own:
// a few pixels down, then back up, a hundred times a second (a common mouse reports at 125 Hz),
// for the wake-up and allocation figures of a program in the window.
#pragma once

#include <memory>

namespace zarvo::bench {

class PointerMover {
  public:
    PointerMover();  // moving at once, where it can
    ~PointerMover();
    PointerMover(const PointerMover&) = delete;
    PointerMover& operator=(const PointerMover&) = delete;

    // False when there is no display or no XTest: nothing moves.
    bool Moving() const;

  private:
    struct Moves;
    std::unique_ptr<Moves> moves_;
};

}  // namespace zarvo::bench
