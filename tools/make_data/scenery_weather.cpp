// Rain, snow, fog and the final grading that keeps every scene calm behind the text.
#include <algorithm>
#include <cmath>
#include <vector>

#include "scenery.hpp"

namespace zarvo::make_data {

// Paints weather, water, fireworks and a final grade straight onto the canvas pixels. Rain, snow
// and sparks take their places and strengths from the caller's Rng, so the order of the draws
// decides the picture; the ripples of the water depend on a seed instead. Reflection reads the
// rows above the water, so what it mirrors must already be painted. Calm and SettleGround rework
// pixels that are already there, and so affect only what was drawn before them.
void Rain(Canvas& canvas, Rng& rng, int count, float slant, float length, Color c, float alpha) {
    for (int i = 0; i < count; ++i) {
        const float x = rng.Range(-40, static_cast<float>(canvas.Width()) + 40);
        const float y = rng.Range(-20, static_cast<float>(canvas.Height()));
        const float l = length * rng.Range(0.5f, 1.2f);
        canvas.Line(x, y, x + slant * l, y + l, rng.Range(0.6f, 1.1f), c, alpha * rng.Range(0.4f, 1.0f));
    }
}

void Snowfall(Canvas& canvas, Rng& rng, int count, float maxRadius, float alpha) {
    for (int i = 0; i < count; ++i) {
        // Squaring the draw favours small flakes: 0.5 adds only a quarter of maxRadius. The 0.6
        // keeps the smallest ones visible.
        const float r = maxRadius * std::pow(rng.Unit(), 2.0f) + 0.6f;
        const float x = rng.Range(0, static_cast<float>(canvas.Width()));
        const float y = rng.Range(0, static_cast<float>(canvas.Height()));
        canvas.FillCircle(x, y, r, Rgb(250, 252, 255), alpha * rng.Range(0.5f, 1.0f));
    }
}

void Fog(Canvas& canvas, int y0, int yDense, Color c, float maxAlpha) {
    for (int y = std::max(0, y0); y < canvas.Height(); ++y) {
        // Runs from 0 at y0 to 1 at yDense and stays there down to the bottom edge. The inner max
        // avoids a division by zero when both rows are equal.
        const float t =
            std::clamp(static_cast<float>(y - y0) / static_cast<float>(std::max(yDense - y0, 1)), 0.0f, 1.0f);
        // Smoothstep, so the fog has no visible edge at either end: t = 0.25 gives about 0.16 of
        // maxAlpha, t = 0.5 gives half.
        const float a = maxAlpha * t * t * (3 - 2 * t);
        for (int x = 0; x < canvas.Width(); ++x) canvas.Blend(x, y, c, a);
    }
}

void Reflection(Canvas& canvas, int waterTop, int waterBottom, Color tint, float tintAmount,
                std::uint32_t seed, int x0, int x1, bool oval) {
    const float ocx = static_cast<float>(x0 + x1) / 2, ocy = static_cast<float>(waterTop + waterBottom) / 2;
    const float orx = static_cast<float>(x1 - x0) / 2, ory = static_cast<float>(waterBottom - waterTop) / 2;
    for (int y = std::max(waterTop, 0); y <= std::min(waterBottom, canvas.Height() - 1); ++y) {
        const int depth = y - waterTop;
        // Mirrors about the waterline: with waterTop 100, row 100 shows row 99 and row 103 shows
        // row 96.
        const int source = waterTop - 1 - depth;
        const float t = static_cast<float>(depth) / static_cast<float>(std::max(waterBottom - waterTop, 1));
        for (int x = std::max(x0, 0); x < std::min(x1, canvas.Width()); ++x) {
            const float ripple =
                (ValueNoise(static_cast<float>(x) / 30.0f, static_cast<float>(y) / (1.5f + 3 * t), seed) -
                 0.5f);
            // The sideways shift widens with depth, from a factor of 2 at the waterline to 12 at
            // the bottom, so near water looks rougher.
            const int sx = x + static_cast<int>(ripple * (2 + 10 * t));
            // Water deeper than the picture above it has no row to mirror and takes the plain
            // tint.
            const Color mirrored = source >= 0 ? canvas.Get(sx, source - static_cast<int>(ripple * 3)) : tint;
            Color c = Mix(mirrored, tint, tintAmount + (1 - tintAmount) * t * 0.35f);
            if (ripple > 0.38f) c = Shade(c, 0.12f);  // glints on the wavelets
            float cover = 1;
            if (oval) {
                const float dx = (static_cast<float>(x) + 0.5f - ocx) / orx,
                            dy = (static_cast<float>(y) + 0.5f - ocy) / ory;
                // Approximates the distance to the oval's rim in pixels and softens the last one
                // or two: with radii 40 and 10, a point at 0.9 of the way out gets a cover of 0.7.
                // Outside the oval it clamps to 0.
                cover =
                    std::clamp((1 - std::sqrt(dx * dx + dy * dy)) * std::min(orx, ory) * 0.7f, 0.0f, 1.0f);
            }
            canvas.Blend(x, y, c, cover);
        }
    }
}

void Firework(Canvas& canvas, Rng& rng, float x, float y, float radius, Color c) {
    canvas.Glow(x, y, radius * 1.3f, c, 0.18f);
    const int sparks = 70 + rng.Int(0, 40);
    for (int i = 0; i < sparks; ++i) {
        const float a = rng.Range(0, 6.2831853f);
        const float reach = radius * rng.Range(0.7f, 1.0f);
        float px = x, py = y;
        for (int s = 1; s <= 8; ++s) {
            const float t = static_cast<float>(s) / 8.0f;
            // Each spark is a chain of eight short segments, since its path bends: the fall grows
            // with t squared, a sixteenth of the radius halfway and a quarter at the tip.
            const float nx = x + std::cos(a) * reach * t,
                        ny = y + std::sin(a) * reach * t + radius * 0.25f * t * t;
            canvas.Line(px, py, nx, ny, 1.1f, Mix(c, Rgb(255, 255, 240), 0.5f * (1 - t)), 0.35f + 0.5f * t);
            px = nx;
            py = ny;
        }
        // After the loop px and py hold the end of the trail, so the bright head sits exactly on
        // it.
        canvas.Glow(px, py, 3.5f, Mix(c, Rgb(255, 255, 255), 0.4f), 0.9f);
    }
}

void Calm(Canvas& canvas, float saturation, float contrast, float brightness) {
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const Color c = canvas.Get(x, y);
            const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
            Color s = Mix(Color{grey, grey, grey}, c, saturation);
            // Contrast pivots on mid-grey 128, and brightness is added afterwards, unscaled: with
            // contrast 0.8 and brightness 4, 228 becomes 212 and 128 becomes 132.
            auto k = [&](float v) { return 128 + (v - 128) * contrast + brightness; };
            canvas.Set(x, y, Color{k(s.r), k(s.g), k(s.b)});
        }
    }
}

void SettleGround(Canvas& canvas, int y0) {
    // A wide box blur, horizontal then vertical, from prefix sums.
    const int w = canvas.Width(), h = canvas.Height();
    constexpr int kAcross = 48, kDown = 20, kRamp = 8;
    std::vector<Color> across(static_cast<std::size_t>(w * h)), sums(static_cast<std::size_t>(w + 1));
    // Starts kDown rows above y0 because the vertical pass for the first ground rows reaches up
    // that far.
    for (int y = std::max(0, y0 - kDown); y < h; ++y) {
        sums[0] = {};
        for (int x = 0; x < w; ++x) {
            const Color c = canvas.Get(x, y), p = sums[static_cast<std::size_t>(x)];
            // sums[x] holds the total of the pixels left of x, so the columns from a up to but not
            // including b add up to sums[b] - sums[a], whatever the width of the window.
            sums[static_cast<std::size_t>(x + 1)] = Color{p.r + c.r, p.g + c.g, p.b + c.b};
        }
        for (int x = 0; x < w; ++x) {
            // The window is cut at the picture's sides and divided by its real width: 97 columns
            // in the middle, but 49 at x = 0 on a wide canvas, so the edges don't darken.
            const int a = std::max(0, x - kAcross), b = std::min(w, x + kAcross + 1);
            const Color lo = sums[static_cast<std::size_t>(a)], hi = sums[static_cast<std::size_t>(b)];
            const float n = static_cast<float>(b - a);
            across[static_cast<std::size_t>(y * w + x)] =
                Color{(hi.r - lo.r) / n, (hi.g - lo.g) / n, (hi.b - lo.b) / n};
        }
    }
    std::vector<Color> settled(static_cast<std::size_t>(w * h));
    for (int y = y0; y < h; ++y) {
        const int a = std::max(std::max(0, y0 - kDown), y - kDown), b = std::min(h - 1, y + kDown);
        for (int x = 0; x < w; ++x) {
            Color sum{};
            for (int yy = a; yy <= b; ++yy) {
                const Color c = across[static_cast<std::size_t>(yy * w + x)];
                sum = Color{sum.r + c.r, sum.g + c.g, sum.b + c.b};
            }
            settled[static_cast<std::size_t>(y * w + x)] = Scale(sum, 1.0f / static_cast<float>(b - a + 1));
        }
    }
    // The canvas is written only now, when both passes are done, so no average includes a pixel
    // already settled.
    for (int y = y0; y < h; ++y) {
        // Eases in over kRamp rows to hide the seam: about 0.11 at y0, 0.9 from the eighth row on.
        // A tenth of the original detail remains.
        const float t = 0.9f * std::min(1.0f, static_cast<float>(y - y0 + 1) / kRamp);
        for (int x = 0; x < w; ++x) {
            canvas.Set(x, y, Mix(canvas.Get(x, y), settled[static_cast<std::size_t>(y * w + x)], t));
        }
    }
}

}  // namespace zarvo::make_data
