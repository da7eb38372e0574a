// What a golden run saw at each step, kept beside the pinned figures so that a failure says
// what changed and where: the frame's hash, and a hash of the game's state that no font or
// picture reaches. A run that parts from the pinned steps writes the first differing frame as
// a PNG named with its step; `scripts/golden-expected` puts the pinned build's frame beside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/game.hpp"

namespace zarvo::golden {

// 64-bit FNV-1a.
struct Fnv {
    std::uint64_t value = 0xCBF29CE484222325ull;
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value ^= bytes[i];
            value *= 0x100000001B3ull;
        }
    }
    void AddFrame(const present::Surface& frame) {
        Add(frame.Pixels().data(), frame.Pixels().size() * sizeof(present::Rgb));
    }
};

// The career, the screen, the clock, the generator, the field and the counters of the screens
// that run on ticks, member by member (padding never reaches it).
std::uint64_t StateHash(Game& game);

struct Step {
    std::uint64_t frame = 0;
    std::uint64_t state = 0;
    std::string label;  // where the run was: "race tick 12"
};

// Records a run's steps and compares them with the ones pinned in
// tests/golden/steps/<name>.txt. ZARVO_GOLDEN_PIN=1 writes the file instead.
class StepRecorder {
  public:
    StepRecorder(Game& game, std::string name);

    // The frame the player sees now, as step `label`; the run's folded hash takes it too.
    void Add(const present::Surface& frame, std::string label);
    std::uint64_t Folded() const { return fnv_.value; }

    // Reports (as test failures) where the run parted from the pinned steps, or pins them.
    void Finish();

  private:
    void WriteActual(const present::Surface& frame, std::size_t step);
    void WriteExpected(const present::Surface& frame);

    Game& game_;
    std::string name_;
    Fnv fnv_;
    std::vector<Step> steps_;
    std::vector<Step> pinned_;
    std::vector<std::string> pinnedFonts_;  // "gothic ipag.ttf 0123..." lines
    bool havePinned_ = false;
    std::size_t firstFrameDiff_ = SIZE_MAX;
    std::size_t firstStateDiff_ = SIZE_MAX;
    std::string actualPng_;
    long expectedStep_ = -1;  // the step whose frame the pinned build writes, when asked to
};

}  // namespace zarvo::golden
