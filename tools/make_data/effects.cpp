#include "effects.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "noise.hpp"
#include "wave_writer.hpp"

namespace zarvo::make_data {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(kSampleRate);

int Samples(float seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}

// A two-pole resonant filter (the usual cookbook band-pass and low-pass).
class Biquad {
  public:
    static Biquad BandPass(float freq, float q) {
        const float w = 2 * kPi * freq / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        return Biquad(alpha / a0, 0, -alpha / a0, -2 * std::cos(w) / a0, (1 - alpha) / a0);
    }
    static Biquad LowPass(float freq, float q) {
        const float w = 2 * kPi * freq / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha,
                    c = std::cos(w);
        return Biquad((1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0);
    }
    static Biquad HighPass(float freq, float q) {
        const float w = 2 * kPi * freq / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha,
                    c = std::cos(w);
        return Biquad((1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0);
    }
    float Step(float x) {
        const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }
    void Run(std::vector<float>& s) {
        for (float& v : s) v = Step(v);
    }
    // Filters a loop as if it repeated for ever: the first pass only warms the filter up, so the
    // output's end leads into its start exactly as its middle does.
    void RunLoop(std::vector<float>& s) {
        for (float v : s) Step(v);
        Run(s);
    }

  private:
    Biquad(float b0, float b1, float b2, float a1, float a2) : b0_(b0), b1_(b1), b2_(b2), a1_(a1), a2_(a2) {}
    float b0_, b1_, b2_, a1_, a2_;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// The peak of the waveform the samples stand for, between them too, as a player's converter
// rebuilds it: four points per sample, interpolated with a windowed sinc. Only the stretches
// near the loudest samples can hold the peak. `loop` joins the end to the start.
float TruePeak(const std::vector<float>& s, bool loop) {
    constexpr int kTaps = 24;
    const int n = static_cast<int>(s.size());
    float samplePeak = 0;
    for (float v : s) samplePeak = std::max(samplePeak, std::abs(v));
    float peak = samplePeak;
    const auto at = [&](int i) {
        if (loop) return s[static_cast<std::size_t>((i % n + n) % n)];
        return i >= 0 && i < n ? s[static_cast<std::size_t>(i)] : 0.0f;
    };
    for (int i = 0; i < n; ++i) {
        if (std::max(std::abs(at(i)), std::abs(at(i + 1))) < 0.4f * samplePeak) continue;
        for (int phase = 1; phase < 4; ++phase) {
            const float p = static_cast<float>(phase) / 4;
            float v = 0;
            for (int k = -kTaps + 1; k <= kTaps; ++k) {
                const float x = p - static_cast<float>(k);
                const float window = 0.5f + 0.5f * std::cos(kPi * x / static_cast<float>(kTaps));
                v += at(i + k) * std::sin(kPi * x) / (kPi * x) * window;
            }
            peak = std::max(peak, std::abs(v));
        }
    }
    return peak;
}

// Scales to a true peak of `peak` (of full scale).
void Normalize(std::vector<float>& s, float peak, bool loop) {
    const float most = TruePeak(s, loop);
    if (most > 0) {
        for (float& v : s) v *= peak / most;
    }
}

void Normalize(std::vector<float>& s, float peak) {
    Normalize(s, peak, false);
}

// Adds `sound` into the loop at `start`, wrapping past the end back to the beginning.
void AddWrapped(std::vector<float>& loop, const std::vector<float>& sound, int start, float gain) {
    const int n = static_cast<int>(loop.size());
    for (std::size_t i = 0; i < sound.size(); ++i) {
        loop[static_cast<std::size_t>(((start + static_cast<int>(i)) % n + n) % n)] += sound[i] * gain;
    }
}

// Turns the loop so that it starts at its quietest moment: the join then falls where nothing happens.
// `within` (samples) keeps the new start near the old one, for a loop whose shape is in time.
void StartAtQuietestPoint(std::vector<float>& loop, int within = 0) {
    const int n = static_cast<int>(loop.size()), window = Samples(0.01f);
    float best = 1e30f;
    int bestAt = 0;
    float energy = 0;
    for (int i = 0; i < window; ++i)
        energy += loop[static_cast<std::size_t>(i)] * loop[static_cast<std::size_t>(i)];
    for (int i = 0; i < (within > 0 ? within : n); ++i) {
        const float score = energy + 50 * std::abs(loop[static_cast<std::size_t>((i + window / 2) % n)]);
        if (score < best) {
            best = score;
            bestAt = (i + window / 2) % n;
        }
        const float out = loop[static_cast<std::size_t>(i)],
                    in = loop[static_cast<std::size_t>((i + window) % n)];
        energy += in * in - out * out;
    }
    std::rotate(loop.begin(), loop.begin() + bestAt, loop.end());
}

// A struck metal object: a few inharmonic modes ringing down.
std::vector<float> Clang(Rng& rng, float pitch, float seconds, float brightness) {
    static constexpr float kModes[] = {1.0f, 2.32f, 4.25f, 6.63f, 9.38f};
    std::vector<float> s(static_cast<std::size_t>(Samples(seconds)));
    float phases[5];
    for (float& p : phases) p = rng.Range(0, 2 * kPi);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        float v = 0;
        for (int m = 0; m < 5; ++m) {
            const float decay = std::exp(-t * (6.0f + 5.0f * static_cast<float>(m)) / seconds);
            v += std::sin(2 * kPi * pitch * kModes[m] * t + phases[m]) * decay *
                 std::pow(brightness, static_cast<float>(m));
        }
        // The hit itself: a short scrape of noise.
        v += (rng.Unit() * 2 - 1) * std::exp(-t * 260) * 0.8f;
        s[i] = v;
    }
    return s;
}

// One hoof landing on turf: a dull knock with no pitch to it (a drum's thud rings, sod does
// not), the crunch of the sod giving way, and crumbs of soil. Every strike is drawn afresh, so
// no two sound alike. `distance` 0..1 darkens a horse further off.
std::vector<float> TurfStrike(Rng& rng, float weight, float distance) {
    const std::size_t n = static_cast<std::size_t>(Samples(0.06f));
    std::vector<float> knock(n), crunch(n), grit(n);
    for (float& v : knock) v = rng.Unit() * 2 - 1;
    for (float& v : crunch) v = rng.Unit() * 2 - 1;
    for (float& v : grit) v = rng.Unit() * 2 - 1;
    auto body = Biquad::LowPass(rng.Range(260, 380) * (1 - 0.3f * distance), 0.8f);
    body.Run(knock);
    auto sod = Biquad::BandPass(rng.Range(650, 1000), 1.3f);
    sod.Run(crunch);
    auto crumbs = Biquad::BandPass(rng.Range(1700, 2600) * (1 - 0.35f * distance), 1.6f);
    crumbs.Run(grit);
    const float knockDecay = rng.Range(160, 210), crunchDecay = rng.Range(190, 260);
    const float crunchGain = rng.Range(1.6f, 2.2f) * (1 - 0.4f * distance);
    const float grainPhase = rng.Range(0, 0.8f);
    std::vector<float> s(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float attack = std::min(1.0f, t / 0.0015f);
        // Sod crumbles: the crunch comes in grains rather than as a smooth hiss.
        const float grain = 0.55f + 0.45f * std::sin(2 * kPi * 310 * t + grainPhase);
        s[i] = weight * attack *
               (knock[i] * 2.4f * std::exp(-t * knockDecay) +
                crunch[i] * crunchGain * grain * std::exp(-t * crunchDecay) +
                grit[i] * 0.9f * std::exp(-t * 260));
    }
    return s;
}

// A vowel's two lowest resonances, in Hz, for a man's voice (a woman's sit about 15 % higher).
struct Vowel {
    float f1, f2;
};
constexpr Vowel kVowels[] = {{750, 1200}, {500, 1800}, {320, 2300}, {500, 900}, {360, 800}, {650, 1700}};

// One voiced sound: a buzzing glottis at `f0`, its pitch moving by `glide` (a part of it) over
// the sound and wavering a little, through the vowel's resonances and a brighter third one
// that a shout pushes up. The envelope swells and dies away, so it starts and ends in silence.
std::vector<float> Voiced(Rng& rng, float seconds, float f0, float glide, Vowel vowel, float effort) {
    std::vector<float> buzz(static_cast<std::size_t>(Samples(seconds)));
    const float waver = rng.Range(4, 7), wavePhase = rng.Range(0, 2 * kPi);
    float phase = rng.Unit();
    for (std::size_t i = 0; i < buzz.size(); ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(buzz.size());
        // The pitch rises to its height two fifths of the way in, then falls back: a call.
        const float contour = u < 0.4f ? u / 0.4f : 1 - (u - 0.4f) / 0.6f * 0.7f;
        const float f =
            f0 * (1 + glide * contour) * (1 + 0.015f * std::sin(2 * kPi * waver * u * seconds + wavePhase));
        phase += f / kRate;
        phase -= std::floor(phase);
        const float envelope = std::sin(kPi * std::pow(u, 0.7f));
        buzz[i] = ((phase * 2 - 1) + (rng.Unit() * 2 - 1) * 0.15f) * envelope * envelope;
    }
    std::vector<float> a = buzz, b = buzz, c = buzz;
    auto first = Biquad::BandPass(vowel.f1, 3.0f);
    first.Run(a);
    auto second = Biquad::BandPass(vowel.f2, 4.5f);
    second.Run(b);
    auto third = Biquad::BandPass(rng.Range(2400, 3000), 7.0f);
    third.Run(c);
    for (std::size_t i = 0; i < buzz.size(); ++i) buzz[i] = a[i] + 0.7f * b[i] + effort * 0.6f * c[i];
    return buzz;
}

// A room's worth of echo for a loop: a few feedback delays, run round the loop twice so that
// the echo of its end falls at its start.
void Echo(std::vector<float>& loop, float amount) {
    constexpr float kDelaysS[] = {0.031f, 0.043f, 0.059f, 0.071f};
    const int n = static_cast<int>(loop.size());
    std::vector<float> wet(loop.size());
    for (float delayS : kDelaysS) {
        const int d = Samples(delayS);
        std::vector<float> line(loop.size());
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < n; ++i) {
                const auto at = static_cast<std::size_t>(i), from = static_cast<std::size_t>((i - d + n) % n);
                line[at] = loop[at] + 0.55f * line[from];
            }
        }
        for (std::size_t i = 0; i < loop.size(); ++i) wet[i] += line[i];
    }
    auto dull = Biquad::LowPass(2500, 0.7f);
    dull.RunLoop(wet);
    for (std::size_t i = 0; i < loop.size(); ++i) loop[i] += wet[i] * amount;
}

}  // namespace

std::vector<float> SynthesizeStart() {
    Rng rng(201);
    std::vector<float> out(static_cast<std::size_t>(Samples(kStartSeconds)));
    // The front doors of a dozen stalls spring open almost together.
    for (int gate = 0; gate < 12; ++gate) {
        const auto clang = Clang(rng, rng.Range(310, 420), rng.Range(0.35f, 0.55f), 0.55f);
        AddWrapped(out, clang, Samples(rng.Range(0.0f, 0.05f)), rng.Range(0.35f, 0.6f));
    }
    // The frames shudder: a low thump.
    for (int i = 0; i < Samples(0.25f); ++i) {
        const float t = static_cast<float>(i) / kRate;
        out[static_cast<std::size_t>(i)] += std::sin(2 * kPi * 70 * t) * std::exp(-t * 18) * 0.5f;
    }
    // The electric bell: a clapper hammering a small bell twenty times a second, then let go.
    const float bellStop = 0.85f;
    for (float strike = 0; strike < bellStop; strike += 1.0f / 21) {
        std::vector<float> ding(static_cast<std::size_t>(Samples(0.3f)));
        for (std::size_t i = 0; i < ding.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            ding[i] = (std::sin(2 * kPi * 1480 * t) + 0.5f * std::sin(2 * kPi * 3710 * t) +
                       0.25f * std::sin(2 * kPi * 5230 * t)) *
                      std::exp(-t * 22);
        }
        AddWrapped(out, ding, Samples(strike), 0.22f);
    }
    auto lift = Biquad::HighPass(40, 0.7f);
    lift.Run(out);
    // The first clash of the doors would set the level alone; rounded off, the bell after it
    // is heard as loud as the race that follows.
    Normalize(out, 1.0f);
    for (float& v : out) v = std::tanh(2.2f * v);
    // Let the ring die away before the end.
    const int fade = Samples(0.25f);
    for (int i = 0; i < fade; ++i) {
        out[out.size() - 1 - static_cast<std::size_t>(i)] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    Normalize(out, 0.84f);  // -1.5 dBFS, between the samples too
    return out;
}

std::vector<float> SynthesizeHoofBeats() {
    Rng rng(202);
    const int n = Samples(kHoofLoopSeconds);
    const int strides = static_cast<int>(std::lround(kHoofLoopSeconds / kStrideSeconds));
    std::vector<float> loop(static_cast<std::size_t>(n));
    // The four beats of a stride, in parts of it: the two hind feet, the two fore, then the leap.
    // The leading fore foot lands hardest.
    struct Foot {
        float at, weight;
    };
    constexpr Foot kFeet[] = {{0.0f, 0.8f}, {0.12f, 0.65f}, {0.27f, 0.75f}, {0.39f, 1.0f}};
    // The player's horse close by, a rival half a stride out of step a length behind, and two
    // of the field further back: the near horse's strikes stand out, the rest fill the leap.
    struct Runner {
        float offset, gain, distance;
    };
    constexpr Runner kRunners[] = {
        {0.0f, 1.0f, 0.0f}, {0.52f, 0.2f, 0.5f}, {0.71f, 0.08f, 1.0f}, {0.19f, 0.07f, 1.0f}};
    for (const Runner& r : kRunners) {
        for (int k = 0; k < strides; ++k) {
            const float strideGain = rng.Range(0.85f, 1.0f);
            for (const Foot& foot : kFeet) {
                const float at = kStrideSeconds * (static_cast<float>(k) + r.offset + foot.at) +
                                 rng.Range(-0.004f, 0.004f);
                const float weight = foot.weight * strideGain * rng.Range(0.85f, 1.0f);
                AddWrapped(loop, TurfStrike(rng, weight, r.distance), Samples(at), r.gain);
            }
        }
    }
    // The ground's murmur under the field, far below the strikes.
    std::vector<float> rumble(static_cast<std::size_t>(n));
    for (float& v : rumble) v = rng.Unit() * 2 - 1;
    auto low = Biquad::LowPass(220, 0.7f);
    low.RunLoop(rumble);
    for (std::size_t i = 0; i < loop.size(); ++i) loop[i] += rumble[i] * 0.015f;
    auto soften = Biquad::LowPass(6500, 0.7f);
    soften.RunLoop(loop);
    auto lift = Biquad::HighPass(60, 0.7f);
    lift.RunLoop(loop);
    // Hard ground rounds the blows off: the crests are squeezed, so that the gallop is as loud
    // as the music with no peak above it, and the quiet between the strikes stays quiet.
    Normalize(loop, 1.0f, true);
    for (float& v : loop) v = std::tanh(3.2f * v);
    StartAtQuietestPoint(loop);
    Normalize(loop, 0.8f, true);
    return loop;
}

std::vector<float> SynthesizeCrowd() {
    Rng rng(203);
    const int n = Samples(kCrowdLoopSeconds);
    const auto length = static_cast<float>(n);
    // The excitement over the loop: it builds toward the line, with two surges on the way, holds,
    // and eases back at the very end into its own beginning.
    const auto excitement = [](float u) {
        const float build = u < 0.6f ? u / 0.6f : 1.0f;
        const float ease = u > 0.9f ? (u - 0.9f) / 0.1f : 0.0f;
        const float surges = 0.12f * std::exp(-std::pow((u - 0.25f) / 0.05f, 2.0f)) +
                             0.1f * std::exp(-std::pow((u - 0.45f) / 0.05f, 2.0f));
        const float smooth = build * build * (3 - 2 * build);
        return 0.3f + 0.7f * smooth * (1 - ease * ease * (3 - 2 * ease)) + surges;
    };
    std::vector<float> murmur(static_cast<std::size_t>(n)), cheers(static_cast<std::size_t>(n));
    // The murmur: many people talking at once, syllable after syllable, each in their own voice.
    for (int voice = 0; voice < 40; ++voice) {
        const bool woman = voice % 2 == 1;
        const float base = woman ? rng.Range(180, 250) : rng.Range(95, 145);
        const float scale = woman ? 1.15f : 1.0f;
        const float loudness = rng.Range(0.5f, 1.0f);
        float at = rng.Range(0, 1.0f);
        while (at < kCrowdLoopSeconds) {
            const float seconds = rng.Range(0.12f, 0.3f);
            const Vowel v = kVowels[rng.Int(0, 5)];
            const float pitch = base * rng.Range(0.9f, 1.15f);
            AddWrapped(
                murmur,
                Voiced(rng, seconds, pitch, rng.Range(-0.1f, 0.15f), {v.f1 * scale, v.f2 * scale}, 0.3f),
                Samples(at), loudness * rng.Range(0.6f, 1.0f));
            at += seconds + (rng.Chance(0.15f) ? rng.Range(0.3f, 1.0f) : rng.Range(0.0f, 0.08f));
        }
    }
    // The cheers: calls and shouts, more of them and louder as the line nears.
    for (int shout = 0; shout < 320; ++shout) {
        const float at = rng.Range(0, kCrowdLoopSeconds);
        const float keen = excitement(at / kCrowdLoopSeconds);
        if (!rng.Chance(keen * keen)) continue;
        const bool woman = rng.Chance(0.5f);
        const float scale = woman ? 1.15f : 1.0f;
        const Vowel v = kVowels[rng.Chance(0.6f) ? 0 : (rng.Chance(0.5f) ? 3 : 5)];
        const float f0 = (woman ? rng.Range(300, 520) : rng.Range(200, 330));
        AddWrapped(cheers,
                   Voiced(rng, rng.Range(0.35f, 1.2f), f0, rng.Range(0.1f, 0.35f),
                          {v.f1 * scale * 1.1f, v.f2 * scale}, 1.0f),
                   Samples(at), rng.Range(0.5f, 1.0f) * keen);
    }
    // The roar under the cheers: the whole stand, no voice of it clear.
    std::vector<float> roar(static_cast<std::size_t>(n));
    for (float& v : roar) v = rng.Unit() * 2 - 1;
    auto chest = Biquad::BandPass(500, 0.9f);
    chest.RunLoop(roar);
    std::vector<float> loop(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const float keen = excitement(static_cast<float>(i) / length);
        loop[at] =
            murmur[at] * 0.4f * (0.6f + 0.4f * keen) + cheers[at] * 1.0f + roar[at] * 0.6f * keen * keen;
    }
    Echo(loop, 0.25f);
    auto soften = Biquad::LowPass(4500, 0.7f);
    soften.RunLoop(loop);
    auto lift = Biquad::HighPass(110, 0.7f);
    lift.RunLoop(loop);
    // The field is still running under the crowd: the gallop goes on as loud as the crowd's
    // peak, and the two are squeezed together so that the crowd's rise is heard over it.
    Normalize(loop, 1.0f, true);
    const std::vector<float> hooves = SynthesizeHoofBeats();
    for (std::size_t i = 0; i < loop.size(); ++i) loop[i] += hooves[i % hooves.size()];
    Normalize(loop, 1.0f, true);
    for (float& v : loop) v = std::tanh(v);
    StartAtQuietestPoint(loop, Samples(0.3f));
    Normalize(loop, 0.8f, true);
    return loop;
}

std::vector<float> SynthesizeChime() {
    std::vector<float> out(static_cast<std::size_t>(Samples(kChimeSeconds)));
    struct Note {
        float start, freq;
    };
    constexpr Note kNotes[] = {{0.0f, 1318.5f}, {0.16f, 987.8f}};  // E6 then B5
    for (const Note& note : kNotes) {
        for (int i = Samples(note.start); i < static_cast<int>(out.size()); ++i) {
            const float t = static_cast<float>(i) / kRate - note.start;
            const float attack = std::min(1.0f, t / 0.004f);
            const float v = std::sin(2 * kPi * note.freq * t) * std::exp(-t * 5.5f) +
                            0.3f * std::sin(2 * kPi * note.freq * 2.01f * t) * std::exp(-t * 9) +
                            0.12f * std::sin(2 * kPi * note.freq * 3.98f * t) * std::exp(-t * 16);
            out[static_cast<std::size_t>(i)] += v * attack * 0.5f;
        }
    }
    const int fade = Samples(0.2f);
    for (int i = 0; i < fade; ++i) {
        out[out.size() - 1 - static_cast<std::size_t>(i)] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    // -4 dBFS: over the ducked music the two stay under -1.5 dBFS.
    Normalize(out, 0.63f);
    return out;
}

}  // namespace zarvo::make_data
