// Background music through the sequencer device, and the effect player.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace zarvo {
struct GameState;
}

namespace zarvo::present {

// The device's periodic status event: MusicStatusCheck runs every `intervalMs` while it is
// not 0. The main loop wakes for it.
struct MusicChannel {
    platform::MusicDevice& device;
    platform::WavePlayer& waves;
    std::uint32_t statusIntervalMs = 1000;
    std::uint32_t lastStatusMs = 0;
    std::string effectPath{};  // reused, so that a race tick starting an effect allocates nothing
    bool StatusDue(std::uint32_t now) const { return statusIntervalMs != 0 && now - lastStatusMs >= statusIntervalMs; }
    void SetStatusInterval(std::uint32_t ms, std::uint32_t now) {
        statusIntervalMs = ms;
        lastStatusMs = now;
    }
};

void PlayMusic(GameState& state, MusicChannel& music, std::uint32_t now, std::string_view name);
void MusicStatusCheck(GameState& state, MusicChannel& music);
void SuspendMusic(GameState& state, MusicChannel& music);
void ResumeMusic(GameState& state, MusicChannel& music, std::uint32_t now);
void StopMusic(MusicChannel& music);

// `file` is relative to the program folder, e.g. "Data/Snd_99.dat".
void PlayEffect(const GameState& state, MusicChannel& music, std::string_view file, bool loop, bool fallback);

}  // namespace zarvo::present
