// Background music through the sequencer device, and the effect player.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace zarvo::present {

// The device's periodic status event: MusicStatusCheck runs every `intervalMs` while it is
// not 0. The main loop wakes for it.
struct MusicChannel {
    platform::MusicDevice& device;
    platform::WavePlayer& waves;
    std::uint32_t statusIntervalMs = 1000;
    std::uint32_t lastStatusMs = 0;
    std::string folder{};        // the program folder, ending with "/": Data/ is in it
    std::string CurrentMusic{};  // the piece asked for last, "" for none
    bool MusicPlaying = false;
    std::string effectPath{};  // reused, so that a race tick starting an effect allocates nothing
    bool StatusDue(std::uint32_t now) const {
        return statusIntervalMs != 0 && now - lastStatusMs >= statusIntervalMs;
    }
    void SetStatusInterval(std::uint32_t ms, std::uint32_t now) {
        statusIntervalMs = ms;
        lastStatusMs = now;
    }
};

void PlayMusic(MusicChannel& music, std::uint32_t now, std::string_view name);
void MusicStatusCheck(MusicChannel& music);
void SuspendMusic(MusicChannel& music);
void ResumeMusic(MusicChannel& music, std::uint32_t now);
void StopMusic(MusicChannel& music);

// The game's effects.
struct Effect {
    std::string_view file;  // relative to the program folder
    bool loop;              // plays until the next effect
    bool fallback;          // the desktop's own sound stands in when the file cannot play
};
// clang-format off
inline constexpr Effect kStartEffect{.file = "Data/Snd_00.dat", .loop = false, .fallback = false};   // the gate opens
inline constexpr Effect kGallopEffect{.file = "Data/Snd_01.dat", .loop = true, .fallback = false};   // the field running
inline constexpr Effect kStretchEffect{.file = "Data/Snd_02.dat", .loop = true, .fallback = false};  // the crowd in the last 480 m
inline constexpr Effect kChimeEffect{.file = "Data/Snd_99.dat", .loop = false, .fallback = true};    // a result, Esc, the exit
// clang-format on

void PlayEffect(MusicChannel& music, const Effect& effect);

}  // namespace zarvo::present
