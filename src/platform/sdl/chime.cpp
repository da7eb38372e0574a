#include "platform/sdl/chime.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace zarvo::platform {
namespace {

struct Note {
    double startS;
    double hz;
};

// A falling third, like a doorbell: E6 then C6.
constexpr std::array<Note, 2> kNotes = {{{0.0, 1318.5}, {0.13, 1046.5}}};
constexpr double kLengthS = 0.65;
constexpr double kDecayS = 0.11;
constexpr double kPeak = 0.3;  // of full scale, with room for both notes together

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> MakeChimeWave() {
    const int frames = static_cast<int>(kLengthS * kChimeRateHz);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames) * 2;
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    Put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, kChimeRateHz);
    Put32(out, kChimeRateHz * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, dataBytes);

    const int fadeFrames = kChimeRateHz / 50;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kChimeRateHz;
        double v = 0;
        for (const Note& note : kNotes) {
            const double u = t - note.startS;
            if (u < 0) continue;
            // A quick rise keeps the onset from clicking; the soft third partial makes it ring.
            const double envelope = std::min(1.0, u / 0.003) * std::exp(-u / kDecayS);
            const double phase = 2 * std::numbers::pi * note.hz * u;
            v += envelope * (std::sin(phase) + 0.2 * std::sin(3 * phase));
        }
        // The tail is faded to nothing so the sound ends in silence.
        const int left = frames - 1 - i;
        if (left < fadeFrames) v *= static_cast<double>(left) / fadeFrames;
        const double sample = std::clamp(v * kPeak / 1.2, -1.0, 1.0) * 32767.0;
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(sample))));
    }
    return out;
}

}  // namespace zarvo::platform
