// Pieces the racecourse scenes are painted from: skies, land, trees, stands, rails, horses, weather.
// Flat pieces take screen coordinates; pieces on the ground take world metres through a Camera.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "canvas.hpp"
#include "noise.hpp"

namespace zarvo::make_data {

// A pin-hole camera at height `height` over the origin, looking along +Z and tilted down by `pitch`
// radians; Y is up, metres. With no pitch, `horizon` is the row of the horizon.
struct Camera {
    float centreX = 320;
    float horizon = 200;
    float focal = 500;
    float height = 6;
    float pitch = 0;

    Point Project(float x, float y, float z) const {
        const float s = std::sin(pitch), c = std::cos(pitch);
        const float depth = -(y - height) * s + z * c;
        const float up = (y - height) * c + z * s;
        return Point{centreX + focal * x / depth, horizon - focal * up / depth};
    }
    // Scale of things standing on the ground at distance z.
    float PixelsPerMetre(float z) const { return focal / (height * std::sin(pitch) + z * std::cos(pitch)); }
};

struct World {
    float x = 0, y = 0, z = 0;
};

// ---- sky and light ----
void Sky(Canvas& canvas, int horizonY, Color top, Color middle, Color horizon);
void Sun(Canvas& canvas, float x, float y, float radius, Color core, Color glow, float glowRadius);
// A wide layer of soft noise clouds between rows y0 and y1.
void CloudLayer(Canvas& canvas, int y0, int y1, float coverage, Color light, Color shade, std::uint32_t seed,
                float stretch = 3.0f, float opacity = 1.0f);
// One cumulus: a heap of round puffs lit from above.
void PuffyCloud(Canvas& canvas, Rng& rng, float cx, float cy, float width, Color light, Color shade);
void Stars(Canvas& canvas, Rng& rng, int count, int y1, float brightness);
void Moon(Canvas& canvas, float x, float y, float radius, Color sky);
void Rainbow(Canvas& canvas, float cx, float cy, float radius, float width, float strength, int clipY);

// ---- land ----
// A ridge of hills filled down to `fillTo`; `roughness` adds small bumps.
void Hills(Canvas& canvas, float baseY, float amplitude, float wavelength, Color top, Color bottom,
           int fillTo, std::uint32_t seed, float roughness = 0.25f);
void Mountains(Canvas& canvas, float baseY, float height, Color rock, Color snow, float snowFraction,
               std::uint32_t seed, float wavelength = 220);
// A soft band of woodland along the horizon.
void TreeLine(Canvas& canvas, Rng& rng, float y, float height, Color dark, Color light, float x0 = -20,
              float x1 = 660);
void RoundTree(Canvas& canvas, Rng& rng, float x, float yBase, float height, Color leaf, Color trunk);
void Conifer(Canvas& canvas, float x, float yBase, float height, Color leaf, Color trunk);
void PalmTree(Canvas& canvas, float x, float yBase, float height, Color leaf, Color trunk, float lean);
// Rows yTop..yBottom of mown grass: `stripes` alternate bands whose width grows towards the viewer.
void Grass(Canvas& canvas, int yTop, int yBottom, Color far, Color near, int stripes, std::uint32_t seed);
// Ground texture noise in a rectangle, for dirt and snow.
void Speckle(Canvas& canvas, int x0, int y0, int x1, int y1, Color c, float amount, std::uint32_t seed);
void Water(Canvas& canvas, int yTop, int yBottom, Color far, Color near, Color glint, std::uint32_t seed,
           int x0 = 0, int x1 = 640);

// ---- course furniture, flat ----
// A running rail seen from the side: a bar at `y` with a post every `gap` px.
void Rail(Canvas& canvas, float y, float height, float gap, Color color, float x0 = -10, float x1 = 650);
struct StandLook {
    Color wall = Rgb(214, 208, 196);
    Color roof = Rgb(236, 238, 240);
    Color seats = Rgb(120, 128, 140);
    Color glass = Rgb(110, 150, 180);
    Color shadow = Rgb(60, 64, 74);
    float crowd = 0.8f;  // how full the seats are
    bool lit = false;    // windows and roof lights on
    bool flags = true;
};
// A stand seen from the front: ground floor, raked seats with spectators, roof on columns.
void FlatStand(Canvas& canvas, Rng& rng, float x0, float x1, float baseY, float height,
               const StandLook& look);
void Crowd(Canvas& canvas, Rng& rng, float x0, float y0, float x1, float y1, float personHeight,
           float density, float light);
void Skyline(Canvas& canvas, Rng& rng, float baseY, float maxHeight, Color body, Color windows,
             float litShare);
void FinishPost(Canvas& canvas, float x, float baseY, float height);

// ---- course furniture on the ground, through a camera ----
void GroundQuad(Canvas& canvas, const Camera& cam, float x0, float x1, float z0, float z1, Color c,
                float alpha = 1);
// A track running away from the camera between x0 and x1, with mowing stripes across it.
void StraightTrack(Canvas& canvas, const Camera& cam, float x0, float x1, float zNear, float zFar, Color a,
                   Color b, float stripeDepth);
void StraightRail(Canvas& canvas, const Camera& cam, float x, float zNear, float zFar, float postGap,
                  Color c);
struct StandFrame {
    World start;       // front edge, one end, on the ground
    World end;         // front edge, other end
    float depth = 30;  // back from the front edge, away from the track
    float height = 22;
    bool awayIsPositiveX = true;
};
// A stand along the side of a straight, seen at an angle.
void PerspectiveStand(Canvas& canvas, Rng& rng, const Camera& cam, const StandFrame& frame,
                      const StandLook& look);
void LightTower(Canvas& canvas, const Camera& cam, float x, float z, float height, Color pole, bool on);
void PostAt(Canvas& canvas, const Camera& cam, float x, float z, float height, float width, Color c);

// ---- animals and people ----
enum class Gait { Standing, Walking, Galloping };
struct HorseLook {
    Color coat = Rgb(120, 70, 40);
    Color mane = Rgb(40, 24, 16);
    Color silk = Rgb(220, 40, 40);  // used when ridden
    Color cap = Rgb(250, 250, 250);
    bool ridden = false;
    bool rug = false;         // a coloured sheet over the back instead of a rider
    bool silhouette = false;  // everything in the coat colour, against a low sun
};
// `size` is the height at the withers in pixels; (x, yGround) the point under the middle of the horse.
void Horse(Canvas& canvas, float x, float yGround, float size, bool facingRight, Gait gait, float phase,
           const HorseLook& look);
void Person(Canvas& canvas, Rng& rng, float x, float yGround, float height, Color coat);
// A spectator's clothes: varied but muted, so a full stand reads as texture rather than confetti.
Color CrowdColour(Rng& rng);

// ---- weather and grading ----
void Rain(Canvas& canvas, Rng& rng, int count, float slant, float length, Color c, float alpha);
void Snowfall(Canvas& canvas, Rng& rng, int count, float maxRadius, float alpha);
// Fog thickening towards row yDense and fading out above y0.
void Fog(Canvas& canvas, int y0, int yDense, Color c, float maxAlpha);
// Mirrors the rows above `waterTop` into the rows below it, rippled and tinted, for still water.
// With `oval`, the water is the ellipse inside the rectangle: a pond rather than a flooded band.
void Reflection(Canvas& canvas, int waterTop, int waterBottom, Color tint, float tintAmount,
                std::uint32_t seed, int x0 = 0, int x1 = 640, bool oval = false);
// One firework burst: sparks flung out from (x, y) and drooping as they fall.
void Firework(Canvas& canvas, Rng& rng, float x, float y, float radius, Color c);
// Softens every row from y0 down towards a wide blur of itself, fading in over 8 rows: the
// menus' buttons, the race's panels and the tables sit there, over calm ground.
void SettleGround(Canvas& canvas, int y0);
// Pulls colours towards their grey and towards mid-tones, so printed text stays legible.
void Calm(Canvas& canvas, float saturation, float contrast, float brightness = 0);

}  // namespace zarvo::make_data
