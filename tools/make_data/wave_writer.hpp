// Writes sounds as 16-bit PCM RIFF WAVE files.
#pragma once

#include <cstdint>
#include <vector>

namespace zarvo::make_data {

inline constexpr int kSampleRate = 44100;

// Mono samples in [-1, 1]; anything beyond is clipped.
std::vector<std::uint8_t> EncodeWave16(const std::vector<float>& samples, int sampleRate = kSampleRate);

}  // namespace zarvo::make_data
