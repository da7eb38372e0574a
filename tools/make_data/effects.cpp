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
void StartAtQuietestPoint(std::vector<float>& loop) {
    const int n = static_cast<int>(loop.size()), window = Samples(0.01f);
    float best = 1e30f;
    int bestAt = 0;
    float energy = 0;
    for (int i = 0; i < window; ++i)
        energy += loop[static_cast<std::size_t>(i)] * loop[static_cast<std::size_t>(i)];
    for (int i = 0; i < n; ++i) {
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
    std::vector<float> loop(static_cast<std::size_t>(n));
    // Each runner's stride divides the loop exactly, so every hoof falls again on the next pass.
    constexpr float kFootfalls[] = {0.0f, 0.12f, 0.25f, 0.34f};
    for (int runner = 0; runner < 12; ++runner) {
        const int strides = runner % 3 == 0 ? 5 : 4;
        const float stride = kHoofLoopSeconds / static_cast<float>(strides);
        const float offset = rng.Range(0, stride);
        const float loudness = rng.Range(0.35f, 1.0f);
        for (int k = 0; k < strides; ++k) {
            for (float foot : kFootfalls) {
                const float at =
                    offset + stride * (static_cast<float>(k) + foot) + rng.Range(-0.006f, 0.006f);
                std::vector<float> thud(static_cast<std::size_t>(Samples(0.09f)));
                const float pitch = rng.Range(70, 120);
                for (std::size_t i = 0; i < thud.size(); ++i) {
                    const float t = static_cast<float>(i) / kRate;
                    thud[i] = std::sin(2 * kPi * pitch * t * (1 - t * 2)) * std::exp(-t * 55) +
                              (rng.Unit() * 2 - 1) * std::exp(-t * 120) * 0.45f;  // turf flung up
                }
                // The hoof's own knock and the clods it throws: what small speakers can play.
                std::vector<float> clatter(static_cast<std::size_t>(Samples(0.05f)));
                for (float& v : clatter) v = rng.Unit() * 2 - 1;
                auto knock = Biquad::BandPass(rng.Range(900, 2200), 2.5f);
                knock.Run(clatter);
                const float tock = rng.Range(420, 700);
                for (std::size_t i = 0; i < clatter.size(); ++i) {
                    const float t = static_cast<float>(i) / kRate;
                    clatter[i] = clatter[i] * std::exp(-t * 90) * 3.2f +
                                 std::sin(2 * kPi * tock * t) * std::exp(-t * 70) * 0.5f;
                }
                const float gain = loudness * rng.Range(0.7f, 1.0f);
                AddWrapped(loop, thud, Samples(at), gain * 0.7f);
                AddWrapped(loop, clatter, Samples(at), gain);
            }
        }
    }
    // The ground's rumble under it all.
    std::vector<float> rumble(static_cast<std::size_t>(n));
    for (float& v : rumble) v = rng.Unit() * 2 - 1;
    auto low = Biquad::LowPass(180, 0.7f);
    low.RunLoop(rumble);
    for (std::size_t i = 0; i < loop.size(); ++i) loop[i] += rumble[i] * 0.3f;
    auto soften = Biquad::LowPass(5000, 0.7f);
    soften.RunLoop(loop);
    auto lift = Biquad::HighPass(35, 0.7f);
    lift.RunLoop(loop);
    StartAtQuietestPoint(loop);
    Normalize(loop, 0.8f, true);
    return loop;
}

std::vector<float> SynthesizeCrowd() {
    Rng rng(203);
    const int n = Samples(kCrowdLoopSeconds);
    // The roar: noise shaped like many open throats.
    std::vector<float> roar(static_cast<std::size_t>(n));
    for (float& v : roar) v = rng.Unit() * 2 - 1;
    std::vector<float> low = roar, high = roar;
    auto chest = Biquad::BandPass(420, 1.2f);
    chest.RunLoop(low);
    auto mouth = Biquad::BandPass(1300, 1.4f);
    mouth.RunLoop(high);
    std::vector<float> loop(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < loop.size(); ++i) loop[i] = low[i] * 1.0f + high[i] * 0.55f;
    // Single voices shouting above it, each a buzzing tone through two vowel resonances.
    for (int voice = 0; voice < 160; ++voice) {
        const float seconds = rng.Range(0.4f, 1.6f);
        const float f0 = rng.Range(140, 380);
        const float vibrato = rng.Range(3, 7), rise = rng.Range(-0.1f, 0.25f);
        std::vector<float> shout(static_cast<std::size_t>(Samples(seconds)));
        float phase = 0;
        for (std::size_t i = 0; i < shout.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            const float f = f0 * (1 + rise * t / seconds) * (1 + 0.02f * std::sin(2 * kPi * vibrato * t));
            phase += f / kRate;
            phase -= std::floor(phase);
            const float envelope = std::sin(kPi * t / seconds);
            shout[i] = (phase * 2 - 1) * envelope * envelope;
        }
        auto first = Biquad::BandPass(rng.Range(600, 900), 3.0f);
        auto second = Biquad::BandPass(rng.Range(1100, 1800), 4.0f);
        std::vector<float> a = shout, b = shout;
        first.Run(a);
        second.Run(b);
        for (std::size_t i = 0; i < shout.size(); ++i) shout[i] = a[i] + 0.6f * b[i];
        AddWrapped(loop, shout, rng.Int(0, n - 1), rng.Range(0.08f, 0.25f));
    }
    // A swell that rises and falls once per loop.
    for (int i = 0; i < n; ++i) {
        loop[static_cast<std::size_t>(i)] *=
            1 + 0.18f * std::sin(2 * kPi * static_cast<float>(i) / static_cast<float>(n));
    }
    auto soften = Biquad::LowPass(3800, 0.7f);
    soften.RunLoop(loop);
    auto lift = Biquad::HighPass(90, 0.7f);
    lift.RunLoop(loop);
    StartAtQuietestPoint(loop);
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
