// Writes Standard MIDI Files (format 1): one track per instrument plus a tempo track.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zarvo::make_data {

inline constexpr int kTicksPerQuarter = 480;

class MidiTrack {
  public:
    explicit MidiTrack(std::string name) : name_(std::move(name)) {}
    void Program(std::uint32_t tick, int channel, int program);
    void Control(std::uint32_t tick, int channel, int controller, int value);
    void Note(std::uint32_t tick, std::uint32_t length, int channel, int key, int velocity);
    void Tempo(std::uint32_t tick, int beatsPerMinute);
    void TimeSignature(std::uint32_t tick, int numerator, int denominatorPower);
    // Track chunk bytes, events in time order, ended by the end-of-track event.
    std::vector<std::uint8_t> Encode() const;
    // The tick of the last event (a note's end counts).
    std::uint32_t EndTick() const;
    // Keeps the track open until `tick`, so the piece lasts whole bars even after its last note.
    void EndAt(std::uint32_t tick) { endAt_ = tick; }

  private:
    struct Event {
        std::uint32_t tick;
        int order;  // at the same tick: controls first, then note-offs, then note-ons
        std::vector<std::uint8_t> bytes;
    };
    std::string name_;
    std::vector<Event> events_;
    std::uint32_t endAt_ = 0;
};

std::vector<std::uint8_t> EncodeSmf(const std::vector<MidiTrack>& tracks);

}  // namespace zarvo::make_data
