/*
 * Feeds a mixer tracks whose samples are known in advance and reads the mixed frames back as plain
 * numbers, with no audio device. Level makes a flat signal or a test writes a ramp, MixFrames
 * pulls the frames, and the checks look at sample values, playing position and the silence count.
 * A Mixer keeps its state between pulls, so the order of start, mix and cut within a test is part
 * of what it checks.
 */
#include "platform/sdl/mixer.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace zarvo::platform {
namespace {

constexpr std::int16_t kLoud = 20000;

// A constant signal: any change in the output is the mixer's own doing.
std::shared_ptr<PcmTrack> Level(std::int16_t value, std::size_t frames = kMixRateHz * 4) {
    return std::make_shared<PcmTrack>(std::vector<std::int16_t>(frames * 2, value));
}

// The left channel of `frames` mixed frames.
std::vector<int> MixFrames(Mixer& m, std::size_t frames) {
    // Prefilled with a value that none of the tests expects, so frames that Mix failed to write
    // show up in the checks.
    std::vector<std::int16_t> out(frames * 2, 12345);
    m.Mix(out.data(), frames);
    std::vector<int> left(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        EXPECT_EQ(out[2 * i], out[2 * i + 1]);
        left[i] = out[2 * i];
    }
    return left;
}

struct Cut {
    const char* name;
    std::function<void(Mixer&)> setUp;  // leaves kLoud sounding
    std::function<void(Mixer&)> cut;    // should take it away
};

void PrintTo(const Cut& c, std::ostream* os) {
    *os << c.name;
}

class EveryCut : public testing::TestWithParam<Cut> {};

// A sound that stops at once clicks; each way of silencing one ramps down over 30-50 ms.
TEST_P(EveryCut, FadesOutOver30To50MsWithoutAJump) {
    Mixer m;
    GetParam().setUp(m);
    EXPECT_EQ(MixFrames(m, 500).back(), kLoud);
    GetParam().cut(m);
    const std::vector<int> out = MixFrames(m, kMixRateHz / 10);
    // The steepest step a straight 30 ms ramp from kLoud to 0 would need, with 1 added because the
    // division cuts off the fraction.
    const int maxStep = kLoud / static_cast<int>(kMixRateHz * 0.03) + 1;
    // out.size() stands for "not silent yet"; it equals 100 ms, so a sound that never reaches 0
    // fails the 50 ms bound below.
    std::size_t silentFrom = out.size();
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int before = i == 0 ? kLoud : out[i - 1];
        ASSERT_LE(std::abs(out[i] - before), maxStep) << "at frame " << i;
        if (out[i] == 0 && silentFrom == out.size()) silentFrom = i;
        if (silentFrom < i) {
            ASSERT_EQ(out[i], 0) << "sound again at frame " << i;
        }
    }
    EXPECT_GE(silentFrom, kMixRateHz * 30 / 1000);
    EXPECT_LE(silentFrom, kMixRateHz * 50 / 1000);
}

// Replacements are Level(0), so what is heard after the cut is the outgoing sound alone, and
// effects loop so that they cannot end by themselves before it.
INSTANTIATE_TEST_SUITE_P(
    Ways, EveryCut,
    testing::Values(
        Cut{"PauseMusic", [](Mixer& m) { m.StartMusic(Level(kLoud)); }, [](Mixer& m) { m.PauseMusic(); }},
        Cut{"StopMusic", [](Mixer& m) { m.StartMusic(Level(kLoud)); }, [](Mixer& m) { m.StopMusic(); }},
        Cut{"AnotherPiece", [](Mixer& m) { m.StartMusic(Level(kLoud)); },
            [](Mixer& m) { m.StartMusic(Level(0)); }},
        Cut{"AnotherEffect", [](Mixer& m) { m.StartEffect(Level(kLoud), true); },
            [](Mixer& m) { m.StartEffect(Level(0), true); }},
        Cut{"StopEffect", [](Mixer& m) { m.StartEffect(Level(kLoud), true); },
            [](Mixer& m) { m.StopEffect(); }},
        Cut{"LevelZero", [](Mixer& m) { m.StartMusic(Level(kLoud)); }, [](Mixer& m) { m.SetLevel(0); }}),
    [](const testing::TestParamInfo<Cut>& info) { return std::string(info.param.name); });

TEST(Mixer, PausedMusicKeepsItsPlaceAndGoesOnFromIt) {
    Mixer m;
    std::vector<std::int16_t> ramp(kMixRateHz * 2 * 2);
    // Both samples of a frame hold the frame number modulo 1000, so an output value tells which
    // frame was played.
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::int16_t>(i / 2 % 1000);
    m.StartMusic(std::make_shared<PcmTrack>(std::move(ramp)));
    MixFrames(m, 10000);
    m.PauseMusic();
    MixFrames(m, kFadeFrames + 10);
    const std::size_t kept = m.MusicFrame();
    EXPECT_TRUE(m.Silent());
    MixFrames(m, kMixRateHz);  // a whole race later
    EXPECT_EQ(m.MusicFrame(), kept);
    m.ResumeMusic();
    EXPECT_FALSE(m.Silent());
    const std::vector<int> out = MixFrames(m, kFadeFrames + 100);
    // The last of kFadeFrames + 100 frames is number kept + kFadeFrames + 99, past the fade-in and
    // so at full value.
    EXPECT_EQ(out.back(), static_cast<int>((kept + kFadeFrames + 99) % 1000));
}

TEST(Mixer, AnEffectEndsByItselfAndALoopWrapsAround) {
    Mixer m;
    std::vector<std::int16_t> twoFrames = {100, 100, 200, 200};
    m.StartEffect(std::make_shared<PcmTrack>(twoFrames), true);
    EXPECT_EQ(MixFrames(m, 5), (std::vector<int>{100, 200, 100, 200, 100}));
    m.StartEffect(std::make_shared<PcmTrack>(twoFrames), false);
    MixFrames(m, kFadeFrames + 10);
    EXPECT_FALSE(m.EffectSounding());
    EXPECT_TRUE(m.Silent());
}

TEST(Mixer, APieceStillBeingRenderedWaitsForItsFramesInsteadOfSkippingThem) {
    Mixer m;
    auto track = std::make_shared<PcmTrack>(1000);
    for (std::size_t i = 0; i < track->samples.size(); ++i)
        track->samples[i] = static_cast<std::int16_t>(i / 2 + 1);
    track->ready = 100;
    m.StartMusic(track);
    const std::vector<int> first = MixFrames(m, 150);
    EXPECT_EQ(first[99], 100);
    // Frame 100 is not ready, so zeros come out and the position stays: the next pull below starts
    // with its sample, 101.
    EXPECT_EQ(first[100], 0);
    EXPECT_FALSE(m.Silent());  // it is about to sound, not finished
    track->ready = 1000;
    EXPECT_EQ(MixFrames(m, 1).front(), 101);
}

TEST(Mixer, LoudSoundsTogetherStayUnderMinus1DbfsAndTheLevelIsASquareLaw) {
    Mixer m;
    m.StartMusic(Level(30000));
    m.StartEffect(Level(30000), true);
    for (int v : MixFrames(m, 1000)) {
        // 32767 * 10^(-1/20) is about 29203.7; the plain sum of the two sounds would be 60000.
        ASSERT_LE(v, 29204);  // -1 dBFS
        ASSERT_GT(v, 28000);
    }
    Mixer half;
    half.StartMusic(Level(kLoud));
    half.SetLevel(50);
    // Level 50 gives (50 / 100) squared, a quarter: 20000 becomes 5000.
    EXPECT_EQ(MixFrames(half, kFadeFrames * 2).back(), kLoud / 4);
}

TEST(Mixer, SilenceIsCountedSoTheDeviceCanBeClosed) {
    Mixer m;
    MixFrames(m, 3000);
    EXPECT_EQ(m.SilentFrames(), 3000u);
    m.StartEffect(Level(kLoud, 100), false);
    EXPECT_EQ(m.SilentFrames(), 0u);
    MixFrames(m, 1000);
    EXPECT_LT(m.SilentFrames(), 1000u);
    EXPECT_GT(m.SilentFrames(), 0u);
}

}  // namespace
}  // namespace zarvo::platform
