#include "platform/midi_length.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace zarvo::platform {
namespace {

constexpr std::uint32_t kDefaultMicrosPerQuarter = 500000;  // 120 beats a minute until told otherwise

struct TempoChange {
    std::uint64_t tick;
    std::uint32_t microsPerQuarter;
};

// A cursor over one chunk that refuses to step past its end.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool AtEnd() const { return pos_ >= bytes_.size(); }
    std::size_t Left() const { return bytes_.size() - pos_; }
    bool Byte(std::uint8_t& out) {
        if (AtEnd()) return false;
        out = bytes_[pos_++];
        return true;
    }
    bool Peek(std::uint8_t& out) const {
        if (AtEnd()) return false;
        out = bytes_[pos_];
        return true;
    }
    bool Skip(std::size_t n) {
        if (n > Left()) return false;
        pos_ += n;
        return true;
    }
    std::span<const std::uint8_t> Take(std::size_t n) {
        if (n > Left()) return {};
        auto part = bytes_.subspan(pos_, n);
        pos_ += n;
        return part;
    }
    // A variable-length quantity: at most four bytes, seven bits each.
    bool Vlq(std::uint32_t& out) {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t b = 0;
            if (!Byte(b)) return false;
            out = (out << 7) | (b & 0x7F);
            if ((b & 0x80) == 0) return true;
        }
        return false;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

std::uint32_t Be32(std::span<const std::uint8_t> b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           b[at + 3];
}
std::uint16_t Be16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}

struct TrackScan {
    bool anyChannelEvent = false;
    std::uint64_t lastChannelTick = 0;
};

// Walks one track's events; false when the track is damaged.
bool ScanTrack(std::span<const std::uint8_t> track, std::vector<TempoChange>& tempos, TrackScan& scan) {
    Reader in(track);
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    while (!in.AtEnd()) {
        std::uint32_t delta = 0;
        if (!in.Vlq(delta)) return false;
        tick += delta;
        std::uint8_t status = 0;
        if (!in.Peek(status)) return false;  // a delta time with no event after it
        if (status == 0xFF) {
            in.Skip(1);
            std::uint8_t type = 0;
            std::uint32_t length = 0;
            if (!in.Byte(type) || !in.Vlq(length)) return false;
            const auto data = in.Take(length);
            if (data.size() != length) return false;
            if (type == 0x2F) return true;  // end of track: whatever follows is not played
            if (type == 0x51 && length == 3) {
                const std::uint32_t micros = (std::uint32_t{data[0]} << 16) | (data[1] << 8) | data[2];
                if (micros > 0) tempos.push_back({tick, micros});
            }
        } else if (status == 0xF0 || status == 0xF7) {
            in.Skip(1);
            std::uint32_t length = 0;
            if (!in.Vlq(length) || !in.Skip(length)) return false;
        } else if (status >= 0xF0) {
            return false;  // system common and real-time messages have no place in a file
        } else {
            if (status & 0x80) {
                running = status;
                in.Skip(1);
            } else if (running == 0) {
                return false;  // data with no status to run on
            }
            const std::uint8_t kind = running & 0xF0;
            const int dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            for (int i = 0; i < dataBytes; ++i) {
                std::uint8_t data = 0;
                if (!in.Byte(data) || (data & 0x80)) return false;
            }
            scan.anyChannelEvent = true;
            scan.lastChannelTick = std::max(scan.lastChannelTick, tick);
        }
    }
    return true;  // a track without its end-of-track event still plays to its last byte
}

double TicksToMicros(std::uint64_t target, std::uint16_t division, std::vector<TempoChange>& tempos) {
    if (division & 0x8000) {
        // SMPTE time: frames a second and ticks a frame; tempo changes do not apply.
        const int framesPerSecond = -static_cast<std::int8_t>(division >> 8);
        const int ticksPerFrame = division & 0xFF;
        const double fps = framesPerSecond == 29 ? 29.97 : framesPerSecond;
        return static_cast<double>(target) * 1e6 / (fps * ticksPerFrame);
    }
    // Equal ticks keep track order, so the later track's change wins, as when they are merged.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    double micros = 0;
    std::uint64_t from = 0;
    std::uint32_t tempo = kDefaultMicrosPerQuarter;
    for (const TempoChange& change : tempos) {
        if (change.tick >= target) break;
        micros += static_cast<double>(change.tick - from) * tempo / division;
        from = change.tick;
        tempo = change.microsPerQuarter;
    }
    micros += static_cast<double>(target - from) * tempo / division;
    return micros;
}

}  // namespace

std::optional<std::uint32_t> MidiLengthMs(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 14 || bytes.size() > kMaxMidiBytes) return std::nullopt;
    if (std::memcmp(bytes.data(), "MThd", 4) != 0) return std::nullopt;
    const std::uint32_t headerLength = Be32(bytes, 4);
    if (headerLength < 6 || headerLength > bytes.size() - 8) return std::nullopt;
    const std::uint16_t format = Be16(bytes, 8);
    const std::uint16_t trackCount = Be16(bytes, 10);
    const std::uint16_t division = Be16(bytes, 12);
    if (format > 2 || trackCount == 0) return std::nullopt;
    if ((division & 0x8000) ? (division & 0xFF) == 0 || -static_cast<std::int8_t>(division >> 8) <= 0
                            : division == 0) {
        return std::nullopt;
    }

    std::vector<TempoChange> tempos;
    TrackScan scan;
    std::size_t at = 8 + std::size_t{headerLength};
    int tracksFound = 0;
    while (tracksFound < trackCount) {
        if (bytes.size() - at < 8) return std::nullopt;  // fewer tracks than the header promises
        const std::uint32_t length = Be32(bytes, at + 4);
        if (length > bytes.size() - at - 8) return std::nullopt;  // a track cut short
        const auto body = bytes.subspan(at + 8, length);
        // Chunks of other kinds may sit between the tracks; they are skipped.
        if (std::memcmp(bytes.data() + at, "MTrk", 4) == 0) {
            if (!ScanTrack(body, tempos, scan)) return std::nullopt;
            ++tracksFound;
        }
        at += 8 + std::size_t{length};
    }
    if (!scan.anyChannelEvent) return 0;

    const double ms = std::ceil(TicksToMicros(scan.lastChannelTick, division, tempos) / 1000.0 - 1e-9);
    if (ms >= 4294967295.0) return std::uint32_t{0xFFFFFFFF};
    return static_cast<std::uint32_t>(std::max(0.0, ms));
}

}  // namespace zarvo::platform
