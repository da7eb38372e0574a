// The real sound devices (our mixer on SDL audio) with broken files and without a sound device: one line on
// stderr for each problem, silence, and no harm to what follows.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/sdl/sdl_audio.hpp"
#include "robust/stderr_lines.hpp"
#include "support/temp_folder.hpp"

namespace zarvo::platform {
namespace {

std::string Noise(std::uint32_t seed, std::size_t size) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// A short, sound 8-bit mono wave.
std::string TinyWave() {
    const std::string samples(800, '\x80');
    auto u32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    auto u16 = [](std::uint32_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
    return "RIFF" + u32(36 + samples.size()) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(8000) +
           u32(8000) + u16(1) + u16(8) + "data" + u32(samples.size()) + samples;
}

// The process's threads whose name starts with `prefix`.
int Threads(const std::string& prefix = "") {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind(prefix, 0) == 0) ++count;
    }
    return count;
}

// A new thread names itself once it runs: give it a moment.
int ThreadsSoon(const std::string& prefix, int expected) {
    for (int i = 0; i < 100 && Threads(prefix) != expected; ++i) SDL_Delay(10);
    return Threads(prefix);
}

// What the game's loop does between frames, for `ms`.
void PumpEvents(AudioOutput& audio, std::uint32_t ms) {
    const std::uint64_t until = SDL_GetTicks64() + ms;
    while (SDL_GetTicks64() < until) {
        SDL_Event e{};
        audio.Housekeeping(SDL_WaitEventTimeout(&e, 20) ? e.type : 0);
    }
}

class SdlSound : public testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);  // a working, silent device
        std::filesystem::create_directory(folder.Path() + "Data");
        folder.WriteFile("Data/Bgm_00.dat", Noise(1, 20000));
        folder.WriteFile("Data/Bgm_01.dat", "MThd" + Noise(2, 3000));
        folder.WriteFile("Data/Snd_00.dat", Noise(3, 20000));
        folder.WriteFile("Data/Snd_01.dat", "RIFF" + Noise(4, 3000));
        folder.WriteFile("Data/Snd_02.dat", TinyWave());
    }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
    std::string Path(const std::string& name) const { return folder.Path() + "Data/" + name; }

    test::TempFolder folder;
};

TEST_F(SdlSound, MusicOfRandomBytesIsSilentAndToldOncePerFile) {
    test::StderrLines err;
    {
        AudioOutput audio;
        SdlMusicDevice music(audio);
        for (int attempt = 0; attempt < 3; ++attempt) {  // as the status check retries a stopped piece
            for (const char* name : {"Bgm_00.dat", "Bgm_01.dat"}) {
                EXPECT_FALSE(music.Open(Path(name))) << name;
                music.Play();
                EXPECT_EQ(music.Mode(), MusicMode::Stopped);
                music.Stop();
                music.Close();
            }
        }
    }
    const auto lines = err.Take();
    ASSERT_EQ(lines.size(), 2u) << err.Text();
    EXPECT_NE(lines[0].find("Bgm_00.dat"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Bgm_01.dat"), std::string::npos) << lines[1];
}

TEST_F(SdlSound, EffectsOfRandomBytesAreSilentAndToldOncePerFile) {
    test::StderrLines err;
    {
        AudioOutput audio;
        SdlWavePlayer waves(audio);
        for (int attempt = 0; attempt < 3; ++attempt) {
            waves.Play(Path("Snd_00.dat"), false, false);
            waves.Play(Path("Snd_01.dat"), true, false);
            waves.Play(Path("Snd_00.dat"), false, true);  // the chime stands in
            waves.Play(Path("Snd_02.dat"), true, false);  // a sound file still plays after them
        }
        waves.Halt();
    }
    const auto lines = err.Take();
    ASSERT_EQ(lines.size(), 2u) << err.Text();
    EXPECT_NE(lines[0].find("Snd_00.dat"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Snd_01.dat"), std::string::npos) << lines[1];
}

TEST_F(SdlSound, FilesOfAMissingFolderAreLeftToTheStartUpMessage) {
    test::StderrLines err;
    {
        AudioOutput audio;
        SdlMusicDevice music(audio);
        SdlWavePlayer waves(audio);
        const std::string gone = folder.Path() + "NoData/";
        EXPECT_FALSE(music.Open(gone + "Bgm_00.dat"));
        waves.Play(gone + "Snd_99.dat", false, true);
        waves.Play(gone + "Snd_01.dat", true, false);
        // A file missing from a folder that is there is told.
        EXPECT_FALSE(music.Open(Path("Bgm_09.dat")));
        waves.Halt();
    }
    const auto lines = err.Take();
    ASSERT_EQ(lines.size(), 1u) << err.Text();
    EXPECT_NE(lines[0].find("Bgm_09.dat"), std::string::npos) << lines[0];
}

struct NoDevice {
    const char* name;
    const char* driver;
    const char* diskFile;  // for the disk driver: where it would write
};

void PrintTo(const NoDevice& d, std::ostream* os) {
    *os << d.name;
}

class SdlSoundWithoutDevice : public testing::TestWithParam<NoDevice> {};

TEST_P(SdlSoundWithoutDevice, IsToldOnceAndEverythingElseIsSilent) {
    test::TempFolder folder;
    folder.WriteFile("Snd_02.dat", TinyWave());
    setenv("SDL_AUDIODRIVER", GetParam().driver, 1);
    if (GetParam().diskFile) setenv("SDL_DISKAUDIOFILE", GetParam().diskFile, 1);
    test::StderrLines err;
    {
        AudioOutput audio;
        SdlMusicDevice music(audio);
        SdlWavePlayer waves(audio);
        EXPECT_FALSE(audio.Ready());
        for (int attempt = 0; attempt < 3; ++attempt) {
            EXPECT_FALSE(music.Open(folder.Path() + "Snd_02.dat"));
            music.Play();
            EXPECT_EQ(music.Mode(), MusicMode::Stopped);
            waves.Play(folder.Path() + "Snd_02.dat", true, true);
            waves.Play(folder.Path() + "missing.dat", false, true);
        }
        waves.Halt();
        music.Close();
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    const auto lines = err.Take();
    ASSERT_EQ(lines.size(), 1u) << err.Text();
    EXPECT_EQ(lines[0].rfind("zarvo: no sound", 0), 0u) << lines[0];
}

TEST_F(SdlSound, TheDeviceClosesAfterSecondsOfSilenceAndOpensAgainForTheNextSound) {
    SDL_InitSubSystem(SDL_INIT_EVENTS);  // the window's platform has them
    {
        AudioOutput audio;
        SdlWavePlayer waves(audio);
        waves.Play(Path("Snd_02.dat"), false, false);  // a tenth of a second
        EXPECT_EQ(ThreadsSoon("SDLAudio", 1), 1);
        // Its thread would otherwise wake 43 times a second to play silence.
        const std::uint64_t until = SDL_GetTicks64() + 5000;
        while (Threads("SDLAudio") > 0 && SDL_GetTicks64() < until) PumpEvents(audio, 100);
        EXPECT_EQ(Threads("SDLAudio"), 0) << "the device stays open in silence";
        waves.Play(Path("Snd_02.dat"), true, false);
        EXPECT_EQ(ThreadsSoon("SDLAudio", 1), 1);
        PumpEvents(audio, 1500);  // a loop keeps it open
        EXPECT_EQ(Threads("SDLAudio"), 1);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// Without a sound card, ALSA's device-polling thread would wake ten times a second for ever.
TEST(SdlSoundWithoutCard, LeavesNoAudioThreadRunningOnceTheLoopIsIdle) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    const int before = Threads();
    test::StderrLines err;
    {
        AudioOutput audio;
        if (audio.Ready()) {
            unsetenv("SDL_AUDIODRIVER");
            GTEST_SKIP() << "this machine has a sound card";
        }
        audio.Housekeeping(0);
        EXPECT_EQ(Threads(), before);
    }
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(err.Take().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SdlSoundWithoutDevice,
                         testing::Values(NoDevice{"DeviceCannotOpen", "disk", "/nonexistent/zarvo/out.raw"},
                                         NoDevice{"NoSuchDriver", "nosuchdriver", nullptr}),
                         [](const testing::TestParamInfo<NoDevice>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace zarvo::platform
