// The real sound devices (SDL_mixer) with broken files and without a sound device: one line on
// stderr for each problem, silence, and no harm to what follows.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <thread>

#include "platform/sdl/sdl_audio.hpp"
#include "robust/stderr_lines.hpp"
#include "support/test_game.hpp"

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
                EXPECT_EQ(music.Mode(), MusicDevice::kModeStopped);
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

// A folder or a pipe in place of a sound file is neither waited on nor "too large".
TEST_F(SdlSound, WhatIsNotAFileIsToldAsSuch) {
    std::filesystem::create_directory(Path("Bgm_02.dat"));
    ASSERT_EQ(mkfifo(Path("Snd_03.dat").c_str(), 0644), 0);
    test::StderrLines err;
    {
        AudioOutput audio;
        SdlMusicDevice music(audio);
        SdlWavePlayer waves(audio);
        EXPECT_FALSE(music.Open(Path("Bgm_02.dat")));
        waves.Play(Path("Snd_03.dat"), false, false);
        waves.Halt();
    }
    const auto lines = err.Take();
    ASSERT_EQ(lines.size(), 2u) << err.Text();
    for (const auto& line : lines) {
        EXPECT_NE(line.find("not a file"), std::string::npos) << line;
        EXPECT_EQ(line.find("too large"), std::string::npos) << line;
    }
}

// Every note of 15 channels at once, forty times: far more voices than the synthesiser has.
std::string HugeChords() {
    auto vlq = [](std::uint32_t n) {
        std::string out(1, static_cast<char>(n & 0x7F));
        while (n >>= 7) out.insert(out.begin(), static_cast<char>((n & 0x7F) | 0x80));
        return out;
    };
    std::string events;
    for (int round = 0; round < 40; ++round) {
        for (int on = 1; on >= 0; --on) {
            bool first = true;
            for (int channel = 0; channel < 16; ++channel) {
                if (channel == 9) continue;  // percussion
                for (int note = 20; note < 110; ++note) {
                    events += vlq(on == 0 && first ? 96 : 0);
                    events += {static_cast<char>((on ? 0x90 : 0x80) | channel), static_cast<char>(note),
                               static_cast<char>(on ? 100 : 0)};
                    first = false;
                }
            }
        }
    }
    events += std::string("\0\xFF\x2F\0", 4);
    auto be32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    return std::string("MThd\0\0\0\6\0\0\0\1\0\x60", 14) + "MTrk" + be32(events.size()) + events;
}

// FluidSynth complained about every voice it could not allocate: tens of thousands of lines.
TEST_F(SdlSound, ASynthesiserInTroubleIsToldOnce) {
    folder.WriteFile("Data/Bgm_03.dat", HugeChords());
    // Our own capture, so that the first line can be waited for while the music plays.
    const std::string log = folder.Path() + "stderr.txt";
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int file = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0);
    dup2(file, STDERR_FILENO);
    close(file);
    bool midi = false;
    {
        AudioOutput audio;
        SdlMusicDevice music(audio);
        midi = audio.MidiAvailable();
        if (midi && music.Open(Path("Bgm_03.dat"))) {
            music.Play();
            // Until the synthesiser has spoken, then as long again for it to go on.
            const auto start = std::chrono::steady_clock::now();
            while (std::filesystem::file_size(log) == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            std::this_thread::sleep_for(std::chrono::steady_clock::now() - start + std::chrono::milliseconds(500));
            music.Stop();
            music.Close();
        }
    }
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    if (!midi) GTEST_SKIP() << "no MIDI synthesiser here";
    std::vector<std::string> lines;
    std::istringstream in(folder.ReadFile("stderr.txt"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u) << lines.size() << " lines, the first: " << (lines.empty() ? "" : lines[0]);
    EXPECT_EQ(lines[0].rfind("zarvo: the MIDI synthesiser", 0), 0u) << lines[0];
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
            EXPECT_EQ(music.Mode(), MusicDevice::kModeStopped);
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

INSTANTIATE_TEST_SUITE_P(Kinds, SdlSoundWithoutDevice,
                         testing::Values(NoDevice{"DeviceCannotOpen", "disk", "/nonexistent/zarvo/out.raw"},
                                         NoDevice{"NoSuchDriver", "nosuchdriver", nullptr}),
                         [](const testing::TestParamInfo<NoDevice>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace zarvo::platform
