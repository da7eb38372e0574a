// Hills, mountains, trees, grass and water.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "scenery.hpp"

namespace zarvo::make_data {

// Paints natural scenery straight onto the Canvas, filling land and water pixel by pixel and
// building trees from simple shapes. Hills and Mountains work column by column from a noise ridge,
// while Grass and Water work row by row with detail that grows towards the viewer. The noise-based
// painters take a seed and keep no state; TreeLine and RoundTree instead draw from the caller's
// Rng, so their shapes depend on what was drawn from it before. Grass and Water overwrite their
// area, so anything standing on them has to be painted later.
void Hills(Canvas& canvas, float baseY, float amplitude, float wavelength, Color top, Color bottom,
           int fillTo, std::uint32_t seed, float roughness) {
    for (int x = 0; x < canvas.Width(); ++x) {
        const float fx = static_cast<float>(x);
        const float broad = Fbm(fx / wavelength, 0.5f, seed, 3);
        // The offset seed and short fixed wavelength give small bumps unrelated to the broad
        // shape.
        const float fine = ValueNoise(fx / 9.0f, 3.5f, seed + 7) * roughness;
        const float ridge = baseY - amplitude * (broad + fine);
        const int first = static_cast<int>(std::floor(ridge));
        for (int y = std::max(first, 0); y <= std::min(fillTo, canvas.Height() - 1); ++y) {
            // The colour runs from top at the ridge to bottom at fillTo: with the ridge at 100 and
            // fillTo 300, row 150 gets 0.25. The minimum of 1 avoids dividing by zero when the two
            // meet.
            const float t = std::clamp(
                (static_cast<float>(y) - ridge) / std::max(1.0f, static_cast<float>(fillTo) - ridge), 0.0f,
                1.0f);
            // The first row is blended by how much of it lies below the ridge, which smooths the
            // skyline. A ridge at 100.3 covers 0.7 of row 100. If the ridge is above the canvas,
            // that row is never visited and filling starts at full strength.
            const float edge = y == first ? 1 - (ridge - static_cast<float>(first)) : 1.0f;
            canvas.Blend(x, y, Mix(top, bottom, t), edge);
        }
    }
}

namespace {

// Folded noise gives sharp summits; 0 at the foot, 1 at the highest peaks.
float MountainProfile(float x, float wavelength, std::uint32_t seed, int octaves = 5) {
    // The five default weights add up to about 1.07, so dividing by 1.05 and clamping lets the
    // highest peaks just reach 1. With two octaves the sum is at most 0.87.
    float n = 0, w = 0.6f, f = 1 / wavelength;
    for (int o = 0; o < octaves; ++o) {
        // The fold peaks at 1 where the noise crosses 0.5 and falls off on both sides, which makes
        // the crest sharp: 0.3 gives 0.6, and 0 or 1 gives 0. Each octave reads its own row and
        // seed so that the creases don't line up.
        n += w * (1 - std::abs(ValueNoise(x * f, 1.5f + static_cast<float>(o), seed + o) * 2 - 1));
        w *= 0.45f;
        f *= 2.1f;
    }
    return std::clamp(n / 1.05f, 0.0f, 1.0f);
}

}  // namespace

void Mountains(Canvas& canvas, float baseY, float height, Color rock, Color snow, float snowFraction,
               std::uint32_t seed, float wavelength) {
    // The snow fraction counts from the highest possible peak. With baseY 400, height 200 and a
    // fraction of 0.3 the line lies at 260, so lower summits can stay bare.
    const float snowLine = baseY - height * (1 - snowFraction);
    for (int x = 0; x < canvas.Width(); ++x) {
        const float fx = static_cast<float>(x);
        const float profile = MountainProfile(fx, wavelength, seed);
        const float ridge = baseY - height * profile;
        // Slopes facing left catch the light.
        // Lit by the broad shape only: the small crags would paint stripes down the whole face.
        const float rise =
            (MountainProfile(fx + 8, wavelength, seed, 2) - MountainProfile(fx - 8, wavelength, seed, 2)) *
            height / 16;
        const float light = std::clamp(0.5f + rise * 0.6f, 0.15f, 0.85f);
        const int first = static_cast<int>(std::floor(ridge));
        for (int y = std::max(first, 0); y <= std::min(static_cast<int>(baseY), canvas.Height() - 1); ++y) {
            const float fy = static_cast<float>(y);
            const float depth = std::clamp((fy - ridge) / std::max(1.0f, baseY - ridge), 0.0f, 1.0f);
            // The ridge's light fades into a broken, weathered face further down.
            const float face = (Fbm(fx / 34.0f, fy / 22.0f, seed + 9, 4) - 0.5f) * 0.5f;
            // At the foot only 30% of the slope's light is left and the weathering noise
            // dominates.
            const float lit = (light - 0.5f) * (1 - 0.7f * depth) + face;
            Color c = Shade(rock, lit * 0.6f);
            // Noise moves the snow line up and down along the slope so that it doesn't show as a
            // level cut.
            const float snowEdge =
                snowLine + (Fbm(fx / 26.0f, fy / 14.0f, seed + 40, 3) - 0.5f) * height * 0.3f;
            if (fy < snowEdge) c = Shade(snow, lit * 0.4f);
            // Applied after the snow so that both surfaces fade alike, by up to 45% at the foot.
            c = Mix(c, Shade(rock, 0.25f), depth * 0.45f);  // haze at the foot
            const float edge = y == first ? 1 - (ridge - static_cast<float>(first)) : 1.0f;
            canvas.Blend(x, y, c, edge);
        }
    }
}

// Trees are at most 0.4 of the height apart while the narrowest is 0.5 wide, so neighbours overlap
// into a closed row. The height must be positive or the loop doesn't advance.
void TreeLine(Canvas& canvas, Rng& rng, float y, float height, Color dark, Color light, float x0, float x1) {
    for (float x = x0; x < x1; x += height * rng.Range(0.22f, 0.4f)) {
        const float h = height * rng.Range(0.55f, 1.0f);
        const float r = height * rng.Range(0.25f, 0.42f);
        // Placing the centre one radius below the treetop makes the crown end exactly at h.
        const float cy = y - h + r;
        canvas.FillRect(x - r, cy, x + r, y + 1, dark);
        canvas.FillCircle(x, cy, r, dark);
        canvas.FillCircle(x - r * 0.25f, cy - r * 0.3f, r * 0.55f, Mix(dark, light, 0.55f), 0.8f);
    }
    // A solid band at the bottom closes the row from x0 to x1, including the ends where no tree
    // may stand.
    canvas.FillRect(x0, y - height * 0.25f, x1, y + 1, dark);
}

// Layers go from dark to light: trunk, a ring of deep leaves, the main crown, then highlights. The
// trunk ends inside the crown, so its upper end is hidden.
void RoundTree(Canvas& canvas, Rng& rng, float x, float yBase, float height, Color leaf, Color trunk) {
    const float crownR = height * 0.3f;
    const float crownY = yBase - height + crownR * 1.1f;
    canvas.Line(x, yBase, x, crownY + crownR * 0.4f, std::max(1.0f, height * 0.07f), trunk);
    canvas.Line(x, crownY + crownR * 0.8f, x + crownR * 0.4f, crownY + crownR * 0.2f,
                std::max(1.0f, height * 0.035f), trunk);
    const Color deep = Shade(leaf, -0.35f);
    const Color bright = Shade(leaf, 0.22f);
    for (int i = 0; i < 9; ++i) {
        const float a = static_cast<float>(i) / 9.0f * 2 * std::numbers::pi_v<float>;
        canvas.FillCircle(x + std::cos(a) * crownR * 0.6f, crownY + std::sin(a) * crownR * 0.45f,
                          crownR * rng.Range(0.45f, 0.6f), deep);
    }
    canvas.FillCircle(x, crownY, crownR * 0.8f, leaf);
    for (int i = 0; i < 5; ++i) {
        // Highlights move only up and to the left, the side that TreeLine also lightens.
        canvas.FillCircle(x - crownR * rng.Range(0.1f, 0.5f), crownY - crownR * rng.Range(0.1f, 0.5f),
                          crownR * rng.Range(0.25f, 0.4f), Mix(leaf, bright, 0.7f), 0.85f);
    }
}

void Conifer(Canvas& canvas, float x, float yBase, float height, Color leaf, Color trunk) {
    canvas.Line(x, yBase, x, yBase - height * 0.3f, std::max(1.0f, height * 0.06f), trunk);
    const Color shade = Shade(leaf, -0.3f);
    for (int tier = 0; tier < 4; ++tier) {
        const float t = static_cast<float>(tier) / 4.0f;
        // Tiers go from bottom to top and overlap. The lowest spans 0.12 to 0.5 of height and the
        // fourth 0.78 to 1.16, so the tip stands 16% above the nominal height.
        const float bottom = yBase - height * (0.12f + 0.22f * static_cast<float>(tier));
        const float top = bottom - height * 0.38f;
        const float half = height * (0.3f - 0.065f * static_cast<float>(tier));
        // Raising the middle of the lower edge makes the branches slope down towards their tips.
        // The right half is shaded and the left half lit.
        const Point right[3] = {Point{x, top}, Point{x + half, bottom}, Point{x, bottom - height * 0.03f}};
        const Point left[3] = {Point{x, top}, Point{x, bottom - height * 0.03f}, Point{x - half, bottom}};
        canvas.FillPolygon(left, Mix(leaf, Shade(leaf, 0.15f), t));
        canvas.FillPolygon(right, shade);
    }
}

void PalmTree(Canvas& canvas, float x, float yBase, float height, Color leaf, Color trunk, float lean) {
    float px = x, py = yBase;
    const int segments = 10;
    for (int i = 0; i < segments; ++i) {
        const float t = static_cast<float>(i + 1) / segments;
        // The squared term keeps the foot upright and bends the trunk more towards the top. With a
        // lean of 0.2 and height 100 it is 5 pixels aside halfway up and 20 at the top.
        const float nx = x + lean * height * t * t, ny = yBase - height * t;
        canvas.Line(px, py, nx, ny, std::max(1.2f, height * (0.07f - 0.03f * t)),
                    Shade(trunk, i % 2 ? -0.1f : 0.05f));
        // After the loop px and py hold the top of the trunk, where the fronds begin.
        px = nx;
        py = ny;
    }
    for (int f = 0; f < 9; ++f) {
        // Nine angles fan from left through straight up to right; y grows downwards, so negative
        // angles point up.
        const float a =
            std::numbers::pi_v<float> * (static_cast<float>(f) / 8.0f) - std::numbers::pi_v<float>;
        float fx = px, fy = py;
        const float len = height * 0.42f;
        for (int s = 0; s < 6; ++s) {
            const float t = static_cast<float>(s + 1) / 6.0f;
            const float nx = px + std::cos(a) * len * t;
            // The first part lifts the frond and the squared part pulls it down. The one pointing
            // straight up is back at the trunk's top by its tip, while the outermost end 0.55 of a
            // length below it.
            const float ny = py + std::sin(a) * len * t * 0.55f + len * t * t * 0.55f;  // fronds droop
            canvas.Line(fx, fy, nx, ny, std::max(1.0f, height * 0.05f * (1.2f - t)),
                        f % 2 ? leaf : Shade(leaf, -0.2f));
            fx = nx;
            fy = ny;
        }
    }
}

void Grass(Canvas& canvas, int yTop, int yBottom, Color far, Color near, int stripes, std::uint32_t seed) {
    const float span = static_cast<float>(std::max(yBottom - yTop, 1));
    for (int y = std::max(yTop, 0); y <= std::min(yBottom, canvas.Height() - 1); ++y) {
        const float t = static_cast<float>(y - yTop) / span;
        // Falls from 12.5 at the top to about 0.93 at the bottom, quickly at first, which imitates
        // perspective for stripes and patches alike.
        const float depth = 1.0f / (0.08f + t);  // far rows are squeezed together
        // Each whole number passed is one light and dark pair. With 10 stripes the value goes from
        // 10 to 0.74, a little over nine pairs.
        const float stripe = std::fmod(depth * static_cast<float>(stripes) * 0.08f, 1.0f);
        const float band = stripes > 0 ? (stripe < 0.5f ? 0.05f : -0.04f) : 0.0f;
        // The stripes fade in over the first sixth, where they would be too fine to draw. Zero
        // stripes leave a plain gradient.
        const Color base = Shade(Mix(far, near, t), band * std::min(1.0f, t * 6));
        for (int x = 0; x < canvas.Width(); ++x) {
            const float patch = (Fbm(static_cast<float>(x) / 60.0f, depth * 0.6f, seed, 3) - 0.5f) * 0.16f;
            const float grain = (HashUnit(x, y, seed) - 0.5f) * 0.06f * t;
            canvas.Set(x, y, Shade(base, patch + grain));
        }
    }
}

void Speckle(Canvas& canvas, int x0, int y0, int x1, int y1, Color c, float amount, std::uint32_t seed) {
    for (int y = std::max(y0, 0); y <= std::min(y1, canvas.Height() - 1); ++y) {
        for (int x = std::max(x0, 0); x <= std::min(x1, canvas.Width() - 1); ++x) {
            const float n = HashUnit(x, y, seed);
            // The hash both selects the pixel and sets its strength, from 0.35 up to 0.75: an
            // amount of 0.1 and a hash of 0.05 give 0.55. With an amount of zero no pixel
            // qualifies, so the division is not reached.
            if (n < amount) canvas.Blend(x, y, c, 0.35f + 0.4f * n / amount);
        }
    }
}

void Water(Canvas& canvas, int yTop, int yBottom, Color far, Color near, Color glint, std::uint32_t seed,
           int x0, int x1) {
    const float span = static_cast<float>(std::max(yBottom - yTop, 1));
    for (int y = std::max(yTop, 0); y <= std::min(yBottom, canvas.Height() - 1); ++y) {
        const float t = static_cast<float>(y - yTop) / span;
        const Color base = Mix(far, near, t);
        // A ripple cell grows from 3.5 by 0.8 pixels at the top to 38.5 by 3.8 at the bottom,
        // wider than tall throughout.
        const float waveScale = 0.25f + 2.5f * t;  // ripples grow towards the viewer
        // The right bound x1 is exclusive, whereas yBottom is included.
        for (int x = std::max(x0, 0); x < std::min(x1, canvas.Width()); ++x) {
            const float n = ValueNoise(static_cast<float>(x) / (14.0f * waveScale),
                                       static_cast<float>(y) / (1.2f * waveScale + 0.5f), seed);
            Color c = Shade(base, (n - 0.5f) * 0.12f);
            // Only wave crests glint, starting smoothly from zero: noise of 0.9 mixes in 0.3 of
            // the colour.
            if (n > 0.8f) c = Mix(c, glint, (n - 0.8f) * 3.0f);
            canvas.Set(x, y, c);
        }
    }
}

}  // namespace zarvo::make_data
