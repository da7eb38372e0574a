// The four effects: 16-bit PCM WAVE files of the intended lengths; the two loops join seamlessly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "built_files.hpp"
#include "data_files.hpp"
#include "effects.hpp"
#include "wave_writer.hpp"

namespace zarvo::test {
namespace {

struct Wave {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<int> samples;  // the first channel
};

// A strict reader: RIFF/WAVE, a PCM fmt chunk, and a data chunk that fits the file.
Wave ParseWave(const std::vector<std::uint8_t>& b) {
    Wave wave;
    EXPECT_GE(b.size(), 44u);
    if (b.size() < 44) return wave;
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE");
    EXPECT_EQ(Le32(b, 4), b.size() - 8);
    std::size_t at = 12;
    bool haveFormat = false;
    while (at + 8 <= b.size()) {
        const std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
        const std::uint32_t size = Le32(b, at + 4);
        EXPECT_LE(at + 8 + size, b.size()) << id << " runs past the end";
        if (id == "fmt ") {
            EXPECT_EQ(Le16(b, at + 8), 1) << "not PCM";
            wave.channels = Le16(b, at + 10);
            wave.rate = static_cast<int>(Le32(b, at + 12));
            EXPECT_EQ(Le32(b, at + 16), static_cast<std::uint32_t>(wave.rate * wave.channels * 2));
            EXPECT_EQ(Le16(b, at + 20), wave.channels * 2);
            wave.bits = Le16(b, at + 22);
            haveFormat = true;
        } else if (id == "data" && haveFormat && wave.bits == 16 && wave.channels > 0) {
            for (std::size_t i = at + 8; i + 1 < at + 8 + size;
                 i += 2 * static_cast<std::size_t>(wave.channels)) {
                wave.samples.push_back(static_cast<std::int16_t>(Le16(b, i)));
            }
        }
        at += 8 + size + (size & 1);
    }
    return wave;
}

double Seconds(const Wave& w) {
    return static_cast<double>(w.samples.size()) / w.rate;
}

double Rms(const std::vector<int>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

struct Effect {
    const char* file;
    double seconds;
};

class EffectFile : public ::testing::TestWithParam<Effect> {};

TEST_P(EffectFile, Is16BitPcmOfTheIntendedLengthAndLoudEnough) {
    const Wave wave = ParseWave(ReadBuiltFile(GetParam().file));
    EXPECT_EQ(wave.bits, 16);
    EXPECT_TRUE(wave.rate == 44100 || wave.rate == 22050);
    ASSERT_FALSE(wave.samples.empty());
    EXPECT_NEAR(Seconds(wave), GetParam().seconds, 0.01);
    int peak = 0;
    for (int s : wave.samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 32767 / 3);
    EXPECT_LT(peak, 32767);  // never clipped
}

// What a player's converter rebuilds between the samples, looked at four times per sample
// (Lanczos interpolation): a sound may peak there above its loudest sample.
double TruePeak(const std::vector<int>& s) {
    constexpr int kLobes = 16;
    const int n = static_cast<int>(s.size());
    const auto sinc = [](double x) { return std::sin(M_PI * x) / (M_PI * x); };
    double peak = 0;
    for (int v : s) peak = std::max(peak, std::abs(static_cast<double>(v)));
    const double samplePeak = peak;
    for (int i = 0; i + 1 < n; ++i) {
        if (std::max(std::abs(s[i]), std::abs(s[i + 1])) < samplePeak / 3) continue;
        for (double p : {0.25, 0.5, 0.75}) {
            double v = 0;
            for (int k = std::max(0, i - kLobes + 1); k <= std::min(n - 1, i + kLobes); ++k) {
                const double x = i + p - k;
                v += s[k] * sinc(x) * sinc(x / kLobes);
            }
            peak = std::max(peak, std::abs(v));
        }
    }
    return peak;
}

// Under -1 dBFS between the samples as well: the start's crack used to reach the mixer's
// limiter every race.
TEST_P(EffectFile, PeaksUnderMinus1DbfsBetweenItsSamplesToo) {
    const Wave wave = ParseWave(ReadBuiltFile(GetParam().file));
    ASSERT_FALSE(wave.samples.empty());
    EXPECT_LE(20 * std::log10(TruePeak(wave.samples) / 32767), -1.0);
}

// A looped effect is heard as one endless sound: the step from its last sample back to its first
// must be no bigger than the ordinary steps inside it, and the loudness must not jump.
class LoopedEffect : public ::testing::TestWithParam<const char*> {};
class OneShotEffect : public ::testing::TestWithParam<const char*> {};

TEST_P(LoopedEffect, JoinsWithoutAJump) {
    const Wave wave = ParseWave(ReadBuiltFile(GetParam()));
    const auto& s = wave.samples;
    ASSERT_GT(s.size(), 10000u);
    std::vector<int> steps;
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    const int typical = steps[steps.size() * 9 / 10];
    EXPECT_LE(std::abs(s.back() - s.front()), typical);
    EXPECT_LT(std::abs(s.front()), 32767 / 10);
    EXPECT_LT(std::abs(s.back()), 32767 / 10);
    const std::size_t window = static_cast<std::size_t>(wave.rate) / 10;
    const double head = Rms(s, 0, window), tail = Rms(s, s.size() - window, s.size());
    EXPECT_LT(std::max(head, tail) / std::max(1.0, std::min(head, tail)), 3.0);
}

// A sound played once must fade out rather than stop with a click.
TEST_P(OneShotEffect, EndsInSilence) {
    const Wave wave = ParseWave(ReadBuiltFile(GetParam()));
    ASSERT_GT(wave.samples.size(), 1000u);
    const std::size_t n = wave.samples.size();
    EXPECT_LT(Rms(wave.samples, n - 200, n), 100.0);
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectFile,
                         ::testing::Values(Effect{"Snd_00.dat", make_data::kStartSeconds},
                                           Effect{"Snd_01.dat", make_data::kHoofLoopSeconds},
                                           Effect{"Snd_02.dat", make_data::kCrowdLoopSeconds},
                                           Effect{"Snd_99.dat", make_data::kChimeSeconds}),
                         [](const auto& info) { return std::string(info.param.file).substr(0, 6); });
INSTANTIATE_TEST_SUITE_P(Effects, LoopedEffect, ::testing::Values("Snd_01.dat", "Snd_02.dat"),
                         [](const auto& info) { return std::string(info.param).substr(0, 6); });
INSTANTIATE_TEST_SUITE_P(Effects, OneShotEffect, ::testing::Values("Snd_00.dat", "Snd_99.dat"),
                         [](const auto& info) { return std::string(info.param).substr(0, 6); });

// The hoof loop takes over from the start sound a second into the race: by then the gates and
// the bell must have had their say.
TEST(StartSound, IsMostlyOverWithinTheFirstSecond) {
    const Wave wave = ParseWave(ReadBuiltFile("Snd_00.dat"));
    ASSERT_GT(Seconds(wave), 1.0);
    const auto second = static_cast<std::size_t>(wave.rate);
    const double early = Rms(wave.samples, 0, second), late = Rms(wave.samples, second, wave.samples.size());
    EXPECT_LT(late, early / 4);
}

// ---- the gallop and the crowd ----

// The sprites gallop through four poses, one each 100 ms race tick: a stride every 400 ms.
constexpr double kStrideS = 0.4;
constexpr std::size_t kEnvelopeFrames = 220;  // 5 ms at 44.1 kHz

// The loudness in 5 ms steps, as RMS of full scale.
std::vector<double> Envelope(const Wave& w) {
    std::vector<double> e;
    for (std::size_t at = 0; at + kEnvelopeFrames <= w.samples.size(); at += kEnvelopeFrames) {
        e.push_back(Rms(w.samples, at, at + kEnvelopeFrames) / 32767 + 1e-9);
    }
    return e;
}

double Db(double ratio) {
    return 20 * std::log10(ratio);
}

// The envelope's likeness to itself `lag` steps later, round the loop (1 for a perfect repeat).
double Periodicity(const std::vector<double>& e, std::size_t from, std::size_t to, std::size_t lag) {
    double mean = 0;
    for (std::size_t i = from; i < to; ++i) mean += e[i];
    mean /= static_cast<double>(to - from);
    double same = 0, shifted = 0;
    for (std::size_t i = from; i < to; ++i) {
        const double a = e[i] - mean, b = e[from + (i - from + lag) % (to - from)] - mean;
        same += a * a;
        shifted += a * b;
    }
    return shifted / same;
}

// The sound through four poles of high-pass at `hz`, run over it twice so that the loop's
// start is filtered as its middle is.
Wave HighPassed(const Wave& w, double hz) {
    const double k = std::tan(M_PI * hz / w.rate), norm = 1 / (1 + M_SQRT2 * k + k * k);
    const double b0 = norm, b1 = -2 * norm, a1 = 2 * (k * k - 1) * norm,
                 a2 = (1 - M_SQRT2 * k + k * k) * norm;
    double x[2][2] = {}, y[2][2] = {};
    Wave out = w;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < w.samples.size(); ++i) {
            double v = w.samples[i];
            for (int stage = 0; stage < 2; ++stage) {
                const double o =
                    b0 * v + b1 * x[stage][0] + b0 * x[stage][1] - a1 * y[stage][0] - a2 * y[stage][1];
                x[stage][1] = x[stage][0];
                x[stage][0] = v;
                y[stage][1] = y[stage][0];
                y[stage][0] = o;
                v = o;
            }
            out.samples[i] = static_cast<int>(std::lround(v));
        }
    }
    return out;
}

double Energy(const Wave& w) {
    double sum = 0;
    for (int v : w.samples) sum += static_cast<double>(v) * v;
    return sum;
}

TEST(Gallop, LoopsOverEightSecondsOrMoreInWholeStrides) {
    const Wave wave = ParseWave(ReadBuiltFile("Snd_01.dat"));
    const double strides = Seconds(wave) / kStrideS;
    EXPECT_GE(Seconds(wave), 8.0);
    EXPECT_NEAR(strides, std::round(strides), 1e-6);
}

// The envelope repeats with the sprites' stride, and more strongly there than at any other
// rate a listener would take for the beat.
TEST(Gallop, BeatsAtTheSpritesStrideRate) {
    const std::vector<double> e = Envelope(ParseWave(ReadBuiltFile("Snd_01.dat")));
    const auto stride = static_cast<std::size_t>(std::lround(kStrideS * 44100 / kEnvelopeFrames));
    std::size_t best = 0;
    for (std::size_t lag = stride / 2 + 5; lag <= 2 * stride + 5; ++lag) {
        if (best == 0 || Periodicity(e, 0, e.size(), lag) > Periodicity(e, 0, e.size(), best)) best = lag;
    }
    EXPECT_EQ(best, stride);
    EXPECT_GT(Periodicity(e, 0, e.size(), stride), 0.5);
}

// One stride, averaged over the loop: the near horse's four hooves stand out, each by 20 dB
// over the quiet before the next, as a gallop's four beats and its leap.
TEST(Gallop, FourDistinctStrikesAStrideWithTwentyDbBetweenThem) {
    const std::vector<double> e = Envelope(ParseWave(ReadBuiltFile("Snd_01.dat")));
    const auto stride = static_cast<std::size_t>(std::lround(kStrideS * 44100 / kEnvelopeFrames));
    std::vector<double> profile(stride);
    for (std::size_t i = 0; i < e.size() / stride * stride; ++i) profile[i % stride] += e[i];
    const double loudest = *std::max_element(profile.begin(), profile.end());
    // The strikes: local maxima within 10 dB of the loudest.
    std::vector<std::size_t> strikes;
    for (std::size_t i = 0; i < stride; ++i) {
        const double v = profile[i];
        if (v >= profile[(i + stride - 1) % stride] && v > profile[(i + 1) % stride] && Db(v / loudest) > -10)
            strikes.push_back(i);
    }
    ASSERT_EQ(strikes.size(), 4u);
    for (std::size_t k = 0; k < strikes.size(); ++k) {
        const std::size_t from = strikes[k], to = strikes[(k + 1) % strikes.size()];
        double quietest = loudest;
        for (std::size_t i = from; i != to; i = (i + 1) % stride) quietest = std::min(quietest, profile[i]);
        EXPECT_GE(Db(std::min(profile[from], profile[to]) / quietest), 20.0)
            << "after the strike at " << from * 5 << " ms";
    }
}

// Turf, not a drum: most of the strikes' energy is in the sod's crunch above 300 Hz, which a
// laptop's speakers can play.
TEST(Gallop, SoundsMostlyAbove300Hz) {
    const Wave wave = ParseWave(ReadBuiltFile("Snd_01.dat"));
    EXPECT_GT(Energy(HighPassed(wave, 300)) / Energy(wave), 0.5);
}

// No stride is a copy of another: side by side, their waveforms hardly agree.
TEST(Gallop, NoTwoStridesAlike) {
    const Wave wave = ParseWave(ReadBuiltFile("Snd_01.dat"));
    const auto n = static_cast<std::size_t>(std::lround(kStrideS * wave.rate));
    const std::vector<int>& s = wave.samples;
    for (std::size_t a = 0; a + n <= s.size(); a += n) {
        for (std::size_t b = a + n; b + n <= s.size(); b += n) {
            double ab = 0, aa = 0, bb = 0;
            for (std::size_t i = 0; i < n; ++i) {
                ab += static_cast<double>(s[a + i]) * s[b + i];
                aa += static_cast<double>(s[a + i]) * s[a + i];
                bb += static_cast<double>(s[b + i]) * s[b + i];
            }
            ASSERT_LT(ab / std::sqrt(aa * bb), 0.5) << "strides at " << a << " and " << b;
        }
    }
}

// The final stretch: the crowd rises toward the line, and at its loudest the gallop still
// beats under it, its strikes' crack above the voices.
TEST(Crowd, RisesTowardTheLineWithTheGallopStillHeard) {
    const Wave wave = ParseWave(ReadBuiltFile("Snd_02.dat"));
    ASSERT_GE(Seconds(wave), 8.0);
    const auto second = static_cast<std::size_t>(wave.rate);
    double loudest = 0;
    std::size_t loudestAt = 0;
    for (std::size_t at = 0; at + 2 * second <= wave.samples.size(); at += second / 2) {
        const double rms = Rms(wave.samples, at, at + 2 * second);
        if (rms > loudest) {
            loudest = rms;
            loudestAt = at;
        }
    }
    EXPECT_GE(Db(loudest / Rms(wave.samples, 0, 2 * second)), 5.0);
    EXPECT_GT(loudestAt, wave.samples.size() / 3);
    const std::vector<double> e = Envelope(HighPassed(wave, 2000));
    const std::size_t from = loudestAt / kEnvelopeFrames, to = from + 2 * second / kEnvelopeFrames;
    const auto stride = static_cast<std::size_t>(std::lround(kStrideS * 44100 / kEnvelopeFrames));
    EXPECT_GT(Periodicity(e, from, to, stride), 0.3);
}

TEST(Chime, IsShort) {
    EXPECT_LT(Seconds(ParseWave(ReadBuiltFile("Snd_99.dat"))), 1.5);
}

TEST(WaveWriter, WritesWhatTheReaderReadsBack) {
    const Wave wave = ParseWave(make_data::EncodeWave16({0.0f, 0.5f, -1.0f, 1.5f}, 22050));
    EXPECT_EQ(wave.rate, 22050);
    EXPECT_EQ(wave.channels, 1);
    EXPECT_EQ(wave.samples, (std::vector<int>{0, 16384, -32767, 32767}));
}

TEST(EffectFiles, TheSynthesisIsDeterministic) {
    for (const std::string name : {"Snd_00.dat", "Snd_01.dat", "Snd_02.dat", "Snd_99.dat"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(make_data::MakeDataFile(name), ReadBuiltFile(name));
    }
}

}  // namespace
}  // namespace zarvo::test
