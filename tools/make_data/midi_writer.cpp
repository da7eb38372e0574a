/*
 * Collects MIDI events as ready-made bytes tagged with absolute ticks, in whatever order the
 * caller adds them. Encoding sorts a copy, replaces the ticks with the gaps between events and
 * wraps the result in a track chunk; the file encoder puts a header before those chunks. Bad
 * channels and data values throw when the event is added.
 */
#include "midi_writer.hpp"

#include <algorithm>
#include <stdexcept>

#include "byte_writer.hpp"

namespace zarvo::make_data {
namespace {

// Splits off 7 bits at a time, lowest first, then writes them in reverse with the top bit set on
// all but the last. 300 gives groups 0x2C and 0x02, written as 0x82 0x2C. Five groups are enough
// for 32 bits.
void VariableLength(ByteWriter& out, std::uint32_t value) {
    std::uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count-- > 0) out.U8(groups[count] | (count > 0 ? 0x80 : 0));
}

// Values above 127 would set the top bit, which marks a status byte.
std::uint8_t Data(int v) {
    if (v < 0 || v > 127) throw std::invalid_argument("MIDI data byte out of range");
    return static_cast<std::uint8_t>(v);
}

std::uint8_t Status(int kind, int channel) {
    if (channel < 0 || channel > 15) throw std::invalid_argument("MIDI channel out of range");
    return static_cast<std::uint8_t>(kind | channel);
}

}  // namespace

void MidiTrack::Program(std::uint32_t tick, int channel, int program) {
    events_.push_back(Event{tick, 0, {Status(0xC0, channel), Data(program)}});
}

void MidiTrack::Control(std::uint32_t tick, int channel, int controller, int value) {
    events_.push_back(Event{tick, 0, {Status(0xB0, channel), Data(controller), Data(value)}});
}

void MidiTrack::Note(std::uint32_t tick, std::uint32_t length, int channel, int key, int velocity) {
    // With no length, the note-off would sort before its own note-on at the same tick and the note
    // would keep sounding.
    if (length == 0) throw std::invalid_argument("empty note");
    events_.push_back(Event{tick, 2, {Status(0x90, channel), Data(key), Data(velocity)}});
    // Order 1 puts this ahead of a note-on at the same tick, so a repeated key is released before
    // it is struck again.
    events_.push_back(Event{tick + length, 1, {Status(0x80, channel), Data(key), 64}});
}

void MidiTrack::Tempo(std::uint32_t tick, int beatsPerMinute) {
    // 120 beats give 500000 microseconds per quarter note, stored as 07 A1 20. The event has three
    // bytes for it, so the tempo must be at least 4.
    const std::uint32_t micros = 60'000'000u / static_cast<std::uint32_t>(beatsPerMinute);
    events_.push_back(Event{tick,
                            0,
                            {0xFF, 0x51, 3, static_cast<std::uint8_t>(micros >> 16),
                             static_cast<std::uint8_t>(micros >> 8), static_cast<std::uint8_t>(micros)}});
}

void MidiTrack::TimeSignature(std::uint32_t tick, int numerator, int denominatorPower) {
    // The denominator is a power of two: 6/8 is passed as 6 and 3.
    events_.push_back(Event{tick, 0, {0xFF, 0x58, 4, Data(numerator), Data(denominatorPower), 24, 8}});
}

std::uint32_t MidiTrack::EndTick() const {
    std::uint32_t end = endAt_;
    for (const Event& e : events_) end = std::max(end, e.tick);
    return end;
}

std::vector<std::uint8_t> MidiTrack::Encode() const {
    std::vector<Event> sorted = events_;
    // Stability keeps events of equal tick and order as they were added, so controls sent together
    // stay in sequence.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    ByteWriter body;
    body.U8(0);
    body.U8(0xFF);
    body.U8(0x03);  // track name
    VariableLength(body, static_cast<std::uint32_t>(name_.size()));
    body.Text(name_);
    std::uint32_t now = 0;
    for (const Event& e : sorted) {
        // The sort guarantees that this unsigned difference cannot wrap.
        VariableLength(body, e.tick - now);
        now = e.tick;
        body.Bytes(e.bytes);
    }
    // An end set earlier than the last event is ignored, and the track closes right after that
    // event.
    VariableLength(body, endAt_ > now ? endAt_ - now : 0);
    body.U8(0xFF);
    body.U8(0x2F);
    body.U8(0);
    const std::vector<std::uint8_t> bytes = body.Take();
    ByteWriter chunk;
    chunk.Text("MTrk");
    // The length precedes the data, so the body is finished in its own writer first.
    chunk.U32Be(static_cast<std::uint32_t>(bytes.size()));
    chunk.Bytes(bytes);
    return chunk.Take();
}

std::vector<std::uint8_t> EncodeSmf(const std::vector<MidiTrack>& tracks) {
    ByteWriter out;
    out.Text("MThd");
    // Six header bytes follow: format, track count and ticks per quarter note, two bytes each.
    out.U32Be(6);
    out.U16Be(1);
    out.U16Be(static_cast<std::uint32_t>(tracks.size()));
    out.U16Be(kTicksPerQuarter);
    for (const MidiTrack& track : tracks) out.Bytes(track.Encode());
    return out.Take();
}

}  // namespace zarvo::make_data
