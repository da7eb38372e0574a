// Time a piece has been heard: runs while playing, stands still while paused.
#pragma once

#include <cstdint>

namespace zarvo::platform {

// Banks each finished stretch of playing and adds the open one on demand, from times the caller
// supplies. Start at 1000, Pause at 1500, Start at 4000: ElapsedMs(4200) is 500 + 200 = 700.
// Repeated starts or pauses change nothing.
class PlayClock {
  public:
    void Reset() {
        runningSince_ = 0;
        running_ = false;
        bankedMs_ = 0;
    }
    void Start(std::uint64_t nowMs) {
        if (running_) return;
        running_ = true;
        runningSince_ = nowMs;
    }
    void Pause(std::uint64_t nowMs) {
        if (!running_) return;
        bankedMs_ += nowMs - runningSince_;
        running_ = false;
    }
    std::uint64_t ElapsedMs(std::uint64_t nowMs) const {
        return bankedMs_ + (running_ ? nowMs - runningSince_ : 0);
    }
    bool Running() const { return running_; }

  private:
    std::uint64_t runningSince_ = 0;
    bool running_ = false;
    std::uint64_t bankedMs_ = 0;
};

}  // namespace zarvo::platform
