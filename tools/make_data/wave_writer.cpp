/*
 * Builds a mono 16-bit WAVE file in memory, with the sizes computed from the sample count
 * beforehand because the header goes out ahead of the samples.
 */
#include "wave_writer.hpp"

#include <algorithm>
#include <cmath>

#include "byte_writer.hpp"

namespace zarvo::make_data {

std::vector<std::uint8_t> EncodeWave16(const std::vector<float>& samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    ByteWriter out;
    out.Text("RIFF");
    // Counts the bytes after this field: 100 samples give 4 + 24 + 208 = 236.
    out.U32Le(4 + (8 + 16) + (8 + dataBytes));
    out.Text("WAVE");
    out.Text("fmt ");
    out.U32Le(16);
    out.U16Le(1);  // PCM
    out.U16Le(1);  // mono
    out.U32Le(static_cast<std::uint32_t>(sampleRate));
    out.U32Le(static_cast<std::uint32_t>(sampleRate) * 2);
    out.U16Le(2);
    out.U16Le(16);
    out.Text("data");
    out.U32Le(dataBytes);
    for (float s : samples) {
        // Scaling by 32767, not 32768, keeps +1.0 inside the 16-bit range; -1.0 becomes -32767.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        out.U16Le(static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
    }
    return out.Take();
}

}  // namespace zarvo::make_data
