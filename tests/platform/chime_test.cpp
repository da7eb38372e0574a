/*
 * Reads the generated chime back as a WAV file, checking the 44-byte header first because the
 * sample loop takes its bounds from the size stored there.
 */
#include "platform/sdl/chime.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zarvo::platform {
namespace {

// The top byte is widened to unsigned before its shift, since a value of 0x80 or more shifted by
// 24 would not fit in an int.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

TEST(Chime, IsAWellFormedShortSoundThatEndsInSilence) {
    const std::vector<std::uint8_t> wave = MakeChimeWave();
    ASSERT_GE(wave.size(), 44u);
    EXPECT_EQ(std::memcmp(wave.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(wave.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(Le32(wave, 4), wave.size() - 8);
    EXPECT_EQ(Le32(wave, 24), static_cast<std::uint32_t>(kChimeRateHz));
    EXPECT_EQ(std::memcmp(wave.data() + 36, "data", 4), 0);
    const std::uint32_t dataBytes = Le32(wave, 40);
    ASSERT_EQ(dataBytes, wave.size() - 44);

    const std::size_t frames = dataBytes / 2;
    EXPECT_GT(frames, static_cast<std::size_t>(kChimeRateHz / 4));
    EXPECT_LT(frames, static_cast<std::size_t>(kChimeRateHz));
    int peak = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        // The cast brings back the sign: bytes 0x00 0xF0 join to 61440 and become -4096, so
        // troughs count towards the peak as well as crests.
        const auto s = static_cast<std::int16_t>(wave[44 + 2 * i] | (wave[45 + 2 * i] << 8));
        peak = std::max(peak, std::abs(int{s}));
    }
    EXPECT_GT(peak, 4000) << "audible";
    EXPECT_LT(peak, 32767) << "not clipped";
    const auto last = static_cast<std::int16_t>(wave[wave.size() - 2] | (wave[wave.size() - 1] << 8));
    EXPECT_EQ(last, 0) << "no click at the end";
}

}  // namespace
}  // namespace zarvo::platform
