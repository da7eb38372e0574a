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
