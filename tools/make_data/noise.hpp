// Seeded randomness for the generator: every file comes out the same on every build.
#pragma once

#include <cmath>
#include <cstdint>

namespace zarvo::make_data {

// Each draw advances one shared state, so results depend on the seed and on the order of calls:
// adding a draw in the middle changes all later ones.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    std::uint64_t NextBits() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    float Unit() { return static_cast<float>(NextBits() >> 40) / static_cast<float>(1u << 24); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    // `hiInclusive` must not be below `lo`. Int(1, 6) takes a remainder of 0 to 5 and adds 1.
    int Int(int lo, int hiInclusive) {
        return lo + static_cast<int>(NextBits() % static_cast<std::uint64_t>(hiInclusive - lo + 1));
    }
    bool Chance(float p) { return Unit() < p; }

  private:
    std::uint64_t state_;
};

// Keeps no state: the same point and seed give the same value in whatever order points are
// visited. Negative coordinates wrap to unsigned, which is well defined.
inline float HashUnit(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// Smooth value noise in [0, 1).
inline float ValueNoise(float x, float y, std::uint32_t seed) {
    // Floor rather than a plain cast keeps cells continuous below zero: -0.25 lies in cell -1 at
    // 0.75.
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    // Eases the blend so its slope is zero at cell edges, which hides the grid.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = HashUnit(ix, iy, seed), b = HashUnit(ix + 1, iy, seed);
    const float c = HashUnit(ix, iy + 1, seed), d = HashUnit(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

// Fractal noise: `octaves` layers, each twice as fine and half as strong. Result roughly in [0, 1).
inline float Fbm(float x, float y, std::uint32_t seed, int octaves = 4) {
    float sum = 0, weight = 0.5f, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += ValueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101u) * weight;
        total += weight;
        x *= 2.03f;
        y *= 2.03f;
        weight *= 0.5f;
    }
    // Dividing by the weights used, 0.9375 for four octaves, keeps the range independent of
    // `octaves`, which must be at least 1.
    return sum / total;
}

}  // namespace zarvo::make_data
