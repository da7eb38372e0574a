// The game's random generator: xoshiro128** with a splitmix seed, so a seed gives the same
// sequence on every machine.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

namespace zarvo {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }

    void Seed(std::uint64_t seed) {
        for (auto& word : state_) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = static_cast<std::uint32_t>(z ^ (z >> 31));
        }
    }

    // The generator's whole state, so a race can be run again from where it stood.
    std::array<std::uint32_t, 4> Words() const { return {state_[0], state_[1], state_[2], state_[3]}; }
    // All zeros is the generator's fixed point (every draw 0 for ever): refused, the state left
    // as it was. False then.
    bool SetWords(const std::array<std::uint32_t, 4>& words) {
        if ((words[0] | words[1] | words[2] | words[3]) == 0) return false;
        for (int k = 0; k < 4; ++k) state_[k] = words[static_cast<std::size_t>(k)];
        return true;
    }

    // Uniform in [0, 1), with 24 bits like a single-precision generator.
    double Next() {
        if (!script_.empty()) {
            const double value = script_.front();
            script_.pop_front();
            return value;
        }
        return static_cast<double>(NextWord() >> 8) * (1.0 / 16777216.0);
    }

    // Tests: the next draws return these values, in order, before the generator resumes.
    void Script(std::initializer_list<double> values) { script_.insert(script_.end(), values); }
    std::size_t ScriptLeft() const { return script_.size(); }

    // floor(random x n): an integer 0..n-1.
    int Draw(int n) { return static_cast<int>(Next() * n); }

    std::uint32_t NextWord() {
        const std::uint32_t result = Rotl(state_[1] * 5, 7) * 9;
        const std::uint32_t t = state_[1] << 9;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = Rotl(state_[3], 11);
        return result;
    }

  private:
    static std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    std::uint32_t state_[4] = {};
    std::deque<double> script_;
};

}  // namespace zarvo
