// The sound played when an effect that asks for a fallback cannot be played: a short two-note
// chime, made in code so that it is there even when the Data folder is not.
#pragma once

#include <cstdint>
#include <vector>

namespace zarvo::platform {

inline constexpr int kChimeRateHz = 22050;

// A complete RIFF/WAVE file in memory: mono, 16-bit, kChimeRateHz.
std::vector<std::uint8_t> MakeChimeWave();

}  // namespace zarvo::platform
