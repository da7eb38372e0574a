// Skies, clouds and the lights in them.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "scenery.hpp"

namespace zarvo::make_data {

// Covers rows 0 to horizonY inclusive and leaves the rows below as they were; a negative horizonY
// paints nothing.
void Sky(Canvas& canvas, int horizonY, Color top, Color middle, Color horizon) {
    // The colour changes fastest near the horizon, as a real sky does.
    for (int y = 0; y <= horizonY && y < canvas.Height(); ++y) {
        // The max avoids a division by zero when horizonY is 0; that single row then gets t = 0,
        // the top colour.
        const float t = static_cast<float>(y) / static_cast<float>(std::max(horizonY, 1));
        // Squaring holds the change back: with horizonY 100, row 50 has eased 0.25, halfway from
        // top to middle, and middle itself is only reached between rows 70 and 71.
        const float eased = t * t;
        const Color c = eased < 0.5f ? Mix(top, middle, eased * 2) : Mix(middle, horizon, (eased - 0.5f) * 2);
        for (int x = 0; x < canvas.Width(); ++x) canvas.Set(x, y, c);
    }
}

// Both glows go down before the disc, so that the core colour ends up on top of them.
void Sun(Canvas& canvas, float x, float y, float radius, Color core, Color glow, float glowRadius) {
    canvas.Glow(x, y, glowRadius, glow, 0.55f);
    canvas.Glow(x, y, radius * 2.2f, glow, 0.6f);
    canvas.FillCircle(x, y, radius, core);
}

// Compares noise with a threshold set by coverage, and pixels under it keep what was painted
// before. Rows y0 and y1 are both included; stretch divides x and must not be 0.
void CloudLayer(Canvas& canvas, int y0, int y1, float coverage, Color light, Color shade, std::uint32_t seed,
                float stretch, float opacity) {
    const float span = static_cast<float>(std::max(y1 - y0, 1));
    for (int y = std::max(y0, 0); y <= std::min(y1, canvas.Height() - 1); ++y) {
        const float t = static_cast<float>(y - y0) / span;
        // Clouds thin out at the top and bottom of their layer.
        const float band = std::sin(std::numbers::pi_v<float> * t);
        const float scale = 0.012f + 0.02f * t;  // nearer clouds (lower) look larger... and flatter
        for (int x = 0; x < canvas.Width(); ++x) {
            const float n =
                Fbm(static_cast<float>(x) * scale / stretch, static_cast<float>(y) * scale * 1.6f, seed, 5);
            // With coverage 0.4 the threshold is 0.6: noise of 0.7 in the middle of the layer
            // gives 0.1 * 3.2 = 0.32, while noise of 0.5 leaves the pixel untouched.
            float density = (n - (1 - coverage)) * 3.2f * band;
            if (density <= 0) continue;
            density = std::min(density, 1.0f);
            // The same noise six rows higher, so scale and seed must match the first call. Where n
            // exceeds it by 0.05, underside is 0.8, mostly shade; where n is lower, light
            // prevails.
            const float lit = Fbm(static_cast<float>(x) * scale / stretch,
                                  static_cast<float>(y - 6) * scale * 1.6f, seed, 5);
            const float underside = std::clamp((n - lit) * 6 + 0.5f, 0.0f, 1.0f);
            canvas.Blend(x, y, Mix(light, shade, underside), density * opacity);
        }
    }
}

void PuffyCloud(Canvas& canvas, Rng& rng, float cx, float cy, float width, Color light, Color shade) {
    const int puffs = 7 + rng.Int(0, 5);
    struct Puff {
        float x, y, r;
    };
    std::vector<Puff> heap;
    for (int i = 0; i < puffs; ++i) {
        const float u = rng.Range(-0.5f, 0.5f);
        // The factor falls from 1.1 at the centre to 0.6 at the ends, and the lift below from 0.6
        // to 0.1, so outer puffs are smaller and sit lower.
        const float r = width * rng.Range(0.12f, 0.22f) * (1.1f - std::abs(u));
        heap.push_back(Puff{cx + u * width, cy - rng.Range(0.0f, 0.35f) * width * (0.6f - std::abs(u)), r});
    }
    // Flat base first, in the shade colour, then each puff lit from above.
    canvas.FillEllipse(cx, cy + width * 0.04f, width * 0.55f, width * 0.09f, shade, 0.95f);
    // Each pass covers the whole heap before the next starts; finishing puff by puff would let a
    // later puff's shade hide an earlier one's highlight.
    for (const Puff& p : heap) canvas.FillCircle(p.x, p.y, p.r, shade);
    for (const Puff& p : heap)
        canvas.FillCircle(p.x - p.r * 0.12f, p.y - p.r * 0.14f, p.r * 0.86f, Mix(shade, light, 0.6f));
    for (const Puff& p : heap) canvas.FillCircle(p.x - p.r * 0.2f, p.y - p.r * 0.26f, p.r * 0.62f, light);
}

void Stars(Canvas& canvas, Rng& rng, int count, int y1, float brightness) {
    for (int i = 0; i < count; ++i) {
        const int x = rng.Int(0, canvas.Width() - 1);
        const float yf = rng.Unit();
        // Half of the draws have yf below 0.5 and land in the top quarter: with y1 = 400, yf = 0.5
        // gives row 100.
        const int y = static_cast<int>(yf * yf * static_cast<float>(y1));  // more stars high up
        const float b = brightness * rng.Range(0.25f, 1.0f) * (1 - 0.6f * yf);
        canvas.Add(x, y, Rgb(220, 230, 255), b);
        if (rng.Chance(0.08f)) {
            canvas.Add(x + 1, y, Rgb(220, 230, 255), b * 0.4f);
            canvas.Add(x, y + 1, Rgb(220, 230, 255), b * 0.4f);
        }
    }
}

void Moon(Canvas& canvas, float x, float y, float radius, Color sky) {
    canvas.Glow(x, y, radius * 7, Rgb(150, 170, 210), 0.35f);
    canvas.FillCircle(x, y, radius, Rgb(238, 236, 222));
    // A few darker seas, kept faint.
    const Color sea = Mix(Rgb(238, 236, 222), sky, 0.18f);
    // The seas stay inside the disc: this one reaches farthest, to 0.36 + 0.28 = 0.64 of the
    // radius.
    canvas.FillCircle(x - radius * 0.3f, y - radius * 0.2f, radius * 0.28f, sea, 0.7f);
    canvas.FillCircle(x + radius * 0.25f, y + radius * 0.15f, radius * 0.22f, sea, 0.6f);
    canvas.FillCircle(x - radius * 0.05f, y + radius * 0.45f, radius * 0.15f, sea, 0.5f);
}

void Rainbow(Canvas& canvas, float cx, float cy, float radius, float width, float strength, int clipY) {
    static constexpr std::array<Color, 6> kBands{Rgb(200, 60, 70),  Rgb(230, 140, 60), Rgb(230, 220, 90),
                                                 Rgb(90, 190, 100), Rgb(70, 120, 210), Rgb(120, 80, 180)};
    for (int y = 0; y < std::min(clipY, canvas.Height()); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            // With radius 200 and width 30, a pixel 215 from the centre gets t = 0.5 and at = 2.5,
            // an even mix of the third and fourth bands.
            const float t = (radius + width - d) / width;  // 0 outside (red) .. 1 inside (violet)
            if (t <= 0 || t >= 1) continue;
            const float at = t * static_cast<float>(kBands.size() - 1);
            const auto i = static_cast<std::size_t>(at);
            const Color c =
                Mix(kBands[i], kBands[std::min(i + 1, kBands.size() - 1)], at - static_cast<float>(i));
            // Fainter towards the ground, where the rain curtain thins.
            const float fade = std::clamp(static_cast<float>(clipY - y) / 120.0f, 0.0f, 1.0f);
            // The sine takes both edges of the arc down to nothing. The fade is full from 120 rows
            // above clipY and 0.5 at 60 rows.
            canvas.Blend(x, y, c, strength * std::sin(std::numbers::pi_v<float> * t) * fade);
        }
    }
}

}  // namespace zarvo::make_data
