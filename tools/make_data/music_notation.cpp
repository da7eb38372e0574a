/*
 * Turns compact text into numbers and MIDI events: melodies become keys with lengths, and chord
 * names become pitch classes, then playable keys. The small readers take a view by reference and
 * consume what they recognise from its front; their callers then reject leftovers, so a typing
 * slip throws instead of sounding wrong. A part puts its instrument setup at tick 0 and then adds
 * notes to its one track, either from melody text or one at a time at a given tick.
 */
#include "music_notation.hpp"

#include <cctype>
#include <stdexcept>
#include <string>

namespace zarvo::make_data {
namespace {

// Pitch classes count semitones above C, so the gaps are uneven: E to F and B to C are one step
// apart. Either case is accepted.
int PitchClass(char letter) {
    switch (std::toupper(static_cast<unsigned char>(letter))) {
        case 'C':
            return 0;
        case 'D':
            return 2;
        case 'E':
            return 4;
        case 'F':
            return 5;
        case 'G':
            return 7;
        case 'A':
            return 9;
        case 'B':
            return 11;
    }
    throw std::invalid_argument(std::string("not a note letter: ") + letter);
}

// Reads a letter and its accidentals from the front of `text`.
int ReadPitchClass(std::string_view& text) {
    if (text.empty()) throw std::invalid_argument("missing note");
    int pc = PitchClass(text[0]);
    text.remove_prefix(1);
    // The loop stops at the first other character, leaving an octave, "m", "7" or slash for the
    // caller. In "Bb" the B gives 11 and the flat lowers it to 10.
    while (!text.empty() && (text[0] == '#' || text[0] == 'b')) {
        pc += text[0] == '#' ? 1 : -1;
        text.remove_prefix(1);
    }
    // Wraps names that cross the octave: Cb is -1 and becomes 11, B# is 12 and becomes 0.
    return (pc + 12) % 12;
}

// Consumes the leading digits only and leaves the rest in `text`, which callers test to catch
// trailing characters.
int ReadNumber(std::string_view& text) {
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) {
        throw std::invalid_argument("missing number in " + std::string(text));
    }
    int n = 0;
    while (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) {
        n = n * 10 + (text[0] - '0');
        text.remove_prefix(1);
    }
    return n;
}

// The words are views into `text`, not copies, so its characters must outlive the result. Runs of
// spaces and line ends yield no empty words.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        std::size_t end = at;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        if (end > at) words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

}  // namespace

std::vector<Note> ParseMelody(std::string_view text) {
    std::vector<Note> notes;
    std::uint32_t sinceBar = 0;
    for (std::string_view word : Words(text)) {
        if (word == "|") {
            // Any whole number of bars passes, so a bar line may be left out between two full
            // bars, but a bar that is short or long by a sixteenth is caught at its line.
            if (sinceBar % 16 != 0) throw std::invalid_argument("bar line inside a bar");
            sinceBar = 0;
            continue;
        }
        const std::size_t colon = word.find(':');
        if (colon == std::string_view::npos)
            throw std::invalid_argument("note without length: " + std::string(word));
        std::string_view pitch = word.substr(0, colon), length = word.substr(colon + 1);
        Note note{-1, static_cast<std::uint32_t>(ReadNumber(length))};
        // Leftover characters such as the x in "C5:4x" are refused, as is a zero length, which
        // would take no time.
        if (!length.empty() || note.sixteenths == 0)
            throw std::invalid_argument("bad length: " + std::string(word));
        if (pitch != "r") {
            const int pc = ReadPitchClass(pitch);
            const int octave = ReadNumber(pitch);
            if (!pitch.empty()) throw std::invalid_argument("bad pitch: " + std::string(word));
            // Octave numbers start at C, with C4 as key 60: A4 is 12 * 5 + 9 = 69.
            note.key = 12 * (octave + 1) + pc;
        }
        sinceBar += note.sixteenths;
        notes.push_back(note);
    }
    return notes;
}

// The parts must come in the order root, "m", "7", slash bass. "Gm7" gives root 7 with both flags
// set; "D/A" gives root 2 and bass 9.
Chord ParseChord(std::string_view name) {
    std::string_view rest = name;
    Chord chord{};
    chord.root = ReadPitchClass(rest);
    chord.bass = chord.root;
    if (!rest.empty() && rest[0] == 'm') {
        chord.minor = true;
        rest.remove_prefix(1);
    }
    if (!rest.empty() && rest[0] == '7') {
        chord.seventh = true;
        rest.remove_prefix(1);
    }
    if (!rest.empty() && rest[0] == '/') {
        rest.remove_prefix(1);
        chord.bass = ReadPitchClass(rest);
    }
    if (!rest.empty()) throw std::invalid_argument("bad chord: " + std::string(name));
    return chord;
}

std::vector<std::vector<Chord>> ParseHarmony(std::string_view text) {
    std::vector<std::vector<Chord>> bars;
    for (std::string_view word : Words(text)) {
        std::vector<Chord> bar;
        std::size_t at = 0;
        // Each pass takes the text up to the next '|'. An empty piece, as in "Gm|", throws in
        // ParseChord.
        while (true) {
            const std::size_t split = word.find('|', at);
            bar.push_back(ParseChord(
                word.substr(at, split == std::string_view::npos ? std::string_view::npos : split - at)));
            if (split == std::string_view::npos) break;
            at = split + 1;
        }
        bars.push_back(bar);
    }
    return bars;
}

// Each key lies in floorKey..floorKey + 11, the floor included. The order is by chord tone, not by
// pitch, so callers can index root 0, third 1 and fifth 2, yet the root need not be lowest: C
// above 53 gives 60, 64, 55. The chord's bass is not used.
std::vector<int> ChordKeys(const Chord& chord, int floorKey) {
    std::vector<int> intervals{0, chord.minor ? 3 : 4, 7};
    if (chord.seventh) intervals.push_back(10);
    std::vector<int> keys;
    for (int interval : intervals) {
        // In C++ a negative value keeps its sign under %, hence the second wrap. The fifth of D
        // above 62: 9 - 62 = -53, remainder -5, plus 12 is 7, so key 69.
        int key = floorKey + ((chord.root + interval - floorKey) % 12 + 12) % 12;
        keys.push_back(key);
    }
    return keys;
}

Part::Part(std::string name, int channel, int program, int volume, int pan, int reverb)
    : track_(std::move(name)), channel_(channel) {
    // Channel 9, counted from zero, is General MIDI percussion, where the key picks the drum;
    // `program` is ignored there.
    if (channel != 9) track_.Program(0, channel, program);
    track_.Control(0, channel, 7, volume);
    track_.Control(0, channel, 10, pan);
    track_.Control(0, channel, 91, reverb);
}

// Legato shortens only the sound, never the step to the next note, so the timing stays exact.
// Rests advance the tick and write nothing. The whole-bar check comes after the notes are written,
// so a part whose melody throws already holds them.
int Part::Melody(int bar, std::string_view text, int velocity, int transpose, float legato) {
    std::uint32_t tick = BarTick(bar);
    std::uint32_t total = 0;
    for (const Note& note : ParseMelody(text)) {
        const std::uint32_t length = note.sixteenths * kSixteenth;
        if (note.key >= 0) {
            const auto held = static_cast<std::uint32_t>(static_cast<float>(length) * legato);
            track_.Note(tick, held, channel_, note.key + transpose, velocity);
        }
        tick += length;
        total += note.sixteenths;
    }
    if (total % 16 != 0) throw std::invalid_argument("melody does not fill whole bars");
    return static_cast<int>(total / 16);
}

void Part::Hold(std::uint32_t tick, std::uint32_t length, int key, int velocity) {
    track_.Note(tick, length, channel_, key, velocity);
}

}  // namespace zarvo::make_data
