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

// `file` is relative to the program folder, e.g. "Data/Snd_99.dat". A looped effect plays
// until the next; `fallback`: the desktop's own sound stands in when the file cannot play.
void PlayEffect(MusicChannel& music, std::string_view file, bool loop, bool fallback);

// The game's effects.
struct Effect {
    std::string_view file;
    bool loop;
    bool fallback;
};
inline constexpr Effect kStartEffect{"Data/Snd_00.dat", false, false};   // the gate opens
inline constexpr Effect kGallopEffect{"Data/Snd_01.dat", true, false};   // the field running
inline constexpr Effect kStretchEffect{"Data/Snd_02.dat", true, false};  // the crowd in the last 480 m
inline constexpr Effect kChimeEffect{"Data/Snd_99.dat", false, true};    // a result, Esc, the exit
inline void PlayEffect(MusicChannel& music, const Effect& effect) {
    PlayEffect(music, effect.file, effect.loop, effect.fallback);
}

}  // namespace zarvo::present
