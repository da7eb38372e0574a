// A small notation for writing the pieces down: melodies as text, harmony as chord names per bar,
// and accompaniment figures generated from the chords.
#pragma once

#include <string_view>
#include <vector>

#include "midi_writer.hpp"

namespace zarvo::make_data {

inline constexpr std::uint32_t kSixteenth = kTicksPerQuarter / 4;
inline constexpr std::uint32_t kBar = kSixteenth * 16;  // all the pieces are in 4/4

// "D5:4 F#5:2 r:2 Bb4:8": pitch (or r for a rest), colon, length in sixteenths. '|' marks a bar
// line and must fall on one. Throws on anything it cannot read.
struct Note {
    int key;  // MIDI key, -1 for a rest
    std::uint32_t sixteenths;
};
std::vector<Note> ParseMelody(std::string_view text);

// "D", "Bm", "A7", "Gm7", "Bb", "C/E" (slash gives the bass note).
struct Chord {
    int root;  // pitch class 0..11
    int bass;  // pitch class of the lowest note
    bool minor;
    bool seventh;
};
Chord ParseChord(std::string_view name);
// Chord names separated by spaces, one per bar; "Gm|C" splits a bar in halves.
std::vector<std::vector<Chord>> ParseHarmony(std::string_view text);

// The chord's notes nearest above `floorKey` (root, third, fifth, seventh if any).
std::vector<int> ChordKeys(const Chord& chord, int floorKey);

// One instrument of a piece on its own channel.
class Part {
  public:
    Part(std::string name, int channel, int program, int volume, int pan, int reverb);
    // Plays a melody from bar `bar`, each note held for `legato` of its length. Returns the bars used.
    int Melody(int bar, std::string_view text, int velocity, int transpose = 0, float legato = 0.92f);
    void Hold(std::uint32_t tick, std::uint32_t length, int key, int velocity);
    MidiTrack& Track() { return track_; }
    int Channel() const { return channel_; }

  private:
    MidiTrack track_;
    int channel_;
};

inline std::uint32_t BarTick(int bar) {
    return static_cast<std::uint32_t>(bar) * kBar;
}

}  // namespace zarvo::make_data
