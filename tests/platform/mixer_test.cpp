#include "platform/sdl/mixer.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <tuple>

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

class EveryCut : public testing::TestWithParam<std::tuple<Cut, int>> {};

// A sound that stops at once clicks; each way of silencing one ramps down over 30-50 ms, at a
// low volume as much as at full.

long PageFaultsOfThisThread() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// A piece's track is made on the game's thread just before the title shows: its fifteen
// megabytes must cost nothing there. They read as silence, and the pages are touched only
// by whoever fills them.
TEST(PcmTrack, AFreshTrackIsSilenceWithoutTouchingItsPages) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer's calloc writes the zeros itself";
#endif
    constexpr std::size_t kFrames = kMixRateHz * 85;  // the title's piece and its tail
    constexpr long kPages = static_cast<long>(kFrames * 4 / 4096);
    const long before = PageFaultsOfThisThread();
    PcmTrack track(kFrames);
    const long touched = PageFaultsOfThisThread() - before;
    EXPECT_LT(touched, kPages / 4);
    ASSERT_EQ(track.Frames(), kFrames);
    EXPECT_EQ(track.ready.load(), 0u);
    for (std::size_t i = 0; i < track.samples.size(); i += 997) ASSERT_EQ(track.samples[i], 0) << i;
    EXPECT_EQ(track.samples.back(), 0);
}

TEST_P(EveryCut, FadesOutOver30To50MsWithoutAJump) {
    const auto& [c, volume] = GetParam();
    Mixer m;
    m.SetLevel(volume);
    MixFrames(m, kFadeFrames * 2);
    c.setUp(m);
    const int loud = static_cast<int>(std::lround(kLoud * LevelGain(volume)));
    EXPECT_EQ(MixFrames(m, 500).back(), loud);
    c.cut(m);
    const std::vector<int> out = MixFrames(m, kMixRateHz / 10);
    const int maxStep = loud / static_cast<int>(kMixRateHz * 0.03) + 1;
    std::size_t silentFrom = out.size();
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int before = i == 0 ? loud : out[i - 1];
        ASSERT_LE(std::abs(out[i] - before), maxStep) << "at frame " << i;
        if (out[i] == 0 && silentFrom == out.size()) silentFrom = i;
        if (silentFrom < i) {
            ASSERT_EQ(out[i], 0) << "sound again at frame " << i;
        }
    }
    EXPECT_GE(silentFrom, kMixRateHz * 30 / 1000);
    EXPECT_LE(silentFrom, kMixRateHz * 50 / 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EveryCut,
    testing::Combine(testing::Values(Cut{"PauseMusic", [](Mixer& m) { m.StartMusic(Level(kLoud)); },
                                         [](Mixer& m) { m.PauseMusic(); }},
                                     Cut{"StopMusic", [](Mixer& m) { m.StartMusic(Level(kLoud)); },
                                         [](Mixer& m) { m.StopMusic(); }},
                                     Cut{"AnotherPiece", [](Mixer& m) { m.StartMusic(Level(kLoud)); },
                                         [](Mixer& m) { m.StartMusic(Level(0)); }},
                                     Cut{"AnotherEffect", [](Mixer& m) { m.StartEffect(Level(kLoud), true); },
                                         [](Mixer& m) { m.StartEffect(Level(0), true); }},
                                     Cut{"StopEffect", [](Mixer& m) { m.StartEffect(Level(kLoud), true); },
                                         [](Mixer& m) { m.StopEffect(); }},
                                     Cut{"LevelZero", [](Mixer& m) { m.StartMusic(Level(kLoud)); },
                                         [](Mixer& m) { m.SetLevel(0); }}),
                     testing::Values(100, 30, 10)),
    [](const testing::TestParamInfo<std::tuple<Cut, int>>& info) {
        return std::string(std::get<0>(info.param).name) + "AtVolume" +
               std::to_string(std::get<1>(info.param));
    });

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
    // Even ducked, a piece that starts under a loud effect adds up past full scale.
    m.StartEffect(Level(30000), true);
    MixFrames(m, kDuckFrames * 2);
    m.StartMusic(Level(30000));
    for (int v : MixFrames(m, 1000)) {
        ASSERT_LE(v, 29204);  // -1 dBFS
        ASSERT_GT(v, 28000);
    }
    Mixer half;
    half.StartMusic(Level(kLoud));
    half.SetLevel(50);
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

// The chime over the music: the music steps back before the chime sounds, so the two add up to
// less than the limiter's ceiling and come out exactly as mixed, and the music returns after.
TEST(Mixer, AnEffectOverTheMusicDucksItInsteadOfMeetingTheLimiter) {
    constexpr std::int16_t kMusic = 24000, kChime = 20000;
    Mixer m;
    m.StartMusic(Level(kMusic));
    EXPECT_EQ(MixFrames(m, 1000).back(), kMusic);
    const std::size_t chimeFrames = kMixRateHz / 2;
    m.StartEffect(Level(kChime, chimeFrames), false);
    const std::vector<int> out = MixFrames(m, kMixRateHz);
    const int ducked = kMusic / 4;
    for (std::size_t i = 0; i < kDuckFrames; ++i) {
        ASSERT_LE(out[i], kMusic) << "the chime came in before the music stepped back, at frame " << i;
    }
    EXPECT_LE(out[kDuckFrames - 1], ducked + 100);
    for (std::size_t i = kDuckFrames; i < kDuckFrames + chimeFrames; ++i) {
        ASSERT_NEAR(out[i], ducked + kChime, 1) << "at frame " << i;
    }
    for (std::size_t i = 1; i < out.size(); ++i) {
        ASSERT_LE(out[i], 29204) << "above -1 dBFS at frame " << i;
        // The duck and its return are ramps, not steps (the chime's own edges aside).
        if (i != kDuckFrames && i != kDuckFrames + chimeFrames) {
            ASSERT_LE(std::abs(out[i] - out[i - 1]), 600) << i;
        }
    }
    EXPECT_EQ(out.back(), kMusic);
}

// The gallop gives way to the crowd, the crowd to the result's chime: the one fades in as the
// other fades out, so the two never add up past the louder of them.
TEST(Mixer, AnEffectTakingOverFromAnotherCrossFades) {
    Mixer m;
    m.StartEffect(Level(26000), true);
    EXPECT_EQ(MixFrames(m, 1000).back(), 26000);
    m.StartEffect(Level(24000), false);
    const std::vector<int> out = MixFrames(m, kFadeFrames * 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        ASSERT_LE(out[i], 26000) << "at frame " << i;
        ASSERT_GE(out[i], 24000) << "at frame " << i;
    }
    EXPECT_EQ(out.back(), 24000);
}

// A render that has heard its whole piece sets the track's level: the piece playing meanwhile
// follows it over about a second, never in a step.
TEST(Mixer, APieceFollowsItsTracksGainGradually) {
    Mixer m;
    auto track = Level(10000);
    m.StartMusic(track);
    EXPECT_EQ(MixFrames(m, 1000).back(), 10000);
    track->gain = 1.5f;
    const std::vector<int> out = MixFrames(m, kMixRateHz);
    for (std::size_t i = 1; i < out.size(); ++i) ASSERT_LE(std::abs(out[i] - out[i - 1]), 1) << i;
    EXPECT_GT(out[kMixRateHz / 4], 11000);
    EXPECT_EQ(out.back(), 15000);
}

// The race card pauses the piece; "Ready!" is a second and a half of silence before the start
// sound. The device must still be open then, and may close after a while of true silence.
TEST(Mixer, TheDeviceMayCloseOnlyAfterThreeSecondsOfSilenceAndNotDuringARace) {
    Mixer m;
    m.StartMusic(Level(kLoud));
    MixFrames(m, 1000);
    m.PauseMusic();
    MixFrames(m, kMixRateHz * 5);  // "Ready!", or a race whose sounds cannot be read
    EXPECT_FALSE(m.MayClose());
    m.StartEffect(Level(kLoud, kMixRateHz), false);
    m.ResumeMusic();  // the result
    MixFrames(m, kMixRateHz * 2);
    m.StopMusic();  // the title's piece ended; nothing else sounds
    MixFrames(m, kIdleCloseFrames - kMixRateHz / 10);
    EXPECT_FALSE(m.MayClose());
    MixFrames(m, kMixRateHz / 10 + kFadeFrames + 1000);
    EXPECT_TRUE(m.MayClose());
}

// Muted, nothing is heard, so the device closes as if silent, paused piece or not; a sound
// played once meanwhile is not kept to be heard when the level comes back.
TEST(Mixer, MutedTheDeviceMayCloseAndASoundPlayedOnceIsNotKept) {
    Mixer m;
    m.StartMusic(Level(kLoud));
    m.StartEffect(Level(kLoud), true);
    MixFrames(m, 1000);
    m.PauseMusic();
    m.SetLevel(0);
    MixFrames(m, kIdleCloseFrames);
    EXPECT_FALSE(m.MayClose());  // the fade to silence came first
    MixFrames(m, kFadeFrames + 500);
    EXPECT_TRUE(m.MayClose());
    EXPECT_TRUE(m.Silent());
    m.StartEffect(Level(kLoud), false);
    EXPECT_TRUE(m.MayClose());
    m.SetLevel(100);
    EXPECT_FALSE(m.Silent());  // the paused piece stays paused; the loop the chime ended fades
    MixFrames(m, kFadeFrames * 2);
    EXPECT_FALSE(m.EffectSounding());
    EXPECT_EQ(MixFrames(m, 10).back(), 0);
}

}  // namespace
}  // namespace zarvo::platform
