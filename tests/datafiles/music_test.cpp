// The two pieces: Standard MIDI Files of General MIDI instruments with the lengths the game expects.
#include "music.hpp"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "built_files.hpp"
#include "music_notation.hpp"
#include "platform/midi_length.hpp"

namespace zarvo::test {
namespace {

// The ticks start at -1 for "not seen yet", because 0 is a valid tick.
struct ChannelUse {
    int firstNoteTick = -1;
    int programTick = -1;
    int notes = 0;
};

// Walks every track of a format-1 file: which channels play notes and when they got their instrument.
std::map<int, ChannelUse> Channels(const std::vector<std::uint8_t>& file, int& tracks) {
    std::map<int, ChannelUse> use;
    tracks = 0;
    // The header chunk takes 14 bytes: four of id, four of length and six of data.
    std::size_t at = 14;
    while (at + 8 <= file.size()) {
        if (std::string(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at) + 4) !=
            "MTrk") {
            throw std::runtime_error("not a track chunk");
        }
        // The stored length leaves out the eight bytes of the chunk's own head.
        const std::size_t end = at + 8 + Be32(file, at + 4);
        std::size_t p = at + 8;
        // Time and status start afresh in each track. Tracks of a format-1 file play together, so
        // their ticks can be compared.
        int tick = 0, status = 0;
        while (p < end) {
            int delta = 0;
            // Each byte holds seven bits, and a set top bit means another follows: 81 48 gives 128
            // + 72 = 200.
            do delta = (delta << 7) | (file.at(p) & 0x7F);
            while (file.at(p++) & 0x80);
            tick += delta;
            // A byte below 0x80 is already data, so the previous status applies again and p stays
            // put.
            if (file.at(p) & 0x80) status = file.at(p++);
            if (status == 0xFF) {
                // Skips a meta event: its type byte, then a length coded like the delta, then that
                // many bytes.
                p += 1;
                int length = 0;
                do length = (length << 7) | (file.at(p) & 0x7F);
                while (file.at(p++) & 0x80);
                p += static_cast<std::size_t>(length);
                continue;
            }
            const int kind = status & 0xF0, channel = status & 0x0F;
            // Program change and channel pressure carry one data byte, other channel messages two.
            if (kind == 0xC0 || kind == 0xD0) {
                if (kind == 0xC0 && use[channel].programTick < 0) use[channel].programTick = tick;
                p += 1;
            } else {
                // A note-on with velocity 0 ends a note, so it is not counted.
                if (kind == 0x90 && file.at(p + 1) > 0) {
                    ChannelUse& u = use[channel];
                    if (u.firstNoteTick < 0) u.firstNoteTick = tick;
                    ++u.notes;
                }
                p += 2;
            }
        }
        at = end;
        ++tracks;
    }
    return use;
}

struct Piece {
    const char* file;
    int bars;
    int tempo;
    std::uint32_t minMs, maxMs;
};

class MusicFile : public ::testing::TestWithParam<Piece> {};

TEST_P(MusicFile, IsAStandardMidiFileWhoseInstrumentsAreChosenBeforeTheyPlay) {
    const auto bytes = ReadBuiltFile(GetParam().file);
    // The checks below index into the header, so a missing or cut file must stop here.
    ASSERT_GE(bytes.size(), 14u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "MThd");
    EXPECT_EQ(Be32(bytes, 4), 6u);
    EXPECT_EQ(Be16(bytes, 8), 1);  // format 1
    int tracks = 0;
    const auto channels = Channels(bytes, tracks);
    EXPECT_EQ(tracks, Be16(bytes, 10));
    EXPECT_GE(channels.size(), 5u);
    for (const auto& [channel, use] : channels) {
        SCOPED_TRACE(channel);
        if (use.notes == 0) continue;
        if (channel == 9) continue;  // General MIDI percussion needs no program
        // Needed before the next check, which a programTick of -1 would pass.
        ASSERT_GE(use.programTick, 0) << "notes without an instrument";
        EXPECT_LE(use.programTick, use.firstNoteTick);
    }
}

// The piece lasts exactly its bars: the device restarts it when this time has passed, so the
// repeat lands on the downbeat.
TEST_P(MusicFile, LastsItsWholeBarsWithinTheRange) {
    const auto bytes = ReadBuiltFile(GetParam().file);
    const auto ms = platform::MidiLengthMs(bytes);
    ASSERT_TRUE(ms.has_value());
    // Four beats to a bar and 60000 ms to a minute: 40 bars at tempo 120 would last 80000 ms.
    const double expected = GetParam().bars * 4 * 60000.0 / GetParam().tempo;
    EXPECT_NEAR(*ms, expected, 2.0);
    EXPECT_GE(*ms, GetParam().minMs);
    EXPECT_LE(*ms, GetParam().maxMs);
}

// Test names may hold only letters, digits and underscores, so the generator keeps Bgm_00 and
// drops the extension.
INSTANTIATE_TEST_SUITE_P(Pieces, MusicFile,
                         ::testing::Values(Piece{"Bgm_00.dat", make_data::kTitleBars, make_data::kTitleTempo,
                                                 60000, 120000},
                                           Piece{"Bgm_01.dat", make_data::kEpilogueBars,
                                                 make_data::kEpilogueTempo, 105000, 135000}),
                         [](const auto& info) { return std::string(info.param.file).substr(0, 6); });

// Composing again here must give the same bytes as the build did.
TEST(MusicFile, TheComposerIsDeterministic) {
    EXPECT_EQ(make_data::ComposeTitleTheme(), ReadBuiltFile("Bgm_00.dat"));
    EXPECT_EQ(make_data::ComposeEpilogueTheme(), ReadBuiltFile("Bgm_01.dat"));
}

TEST(Notation, ReadsPitchesLengthsAndRests) {
    // The bar line falls after 4 + 2 + 2 + 8 = 16 sixteenths. Keys are MIDI numbers, with C4 as 60
    // and -1 for a rest.
    const auto notes = make_data::ParseMelody("A4:4 C#5:2 Bb3:2 r:8 | C4:16");
    ASSERT_EQ(notes.size(), 5u);
    EXPECT_EQ(notes[0].key, 69);
    EXPECT_EQ(notes[1].key, 73);
    EXPECT_EQ(notes[2].key, 58);
    EXPECT_EQ(notes[3].key, -1);
    EXPECT_EQ(notes[3].sixteenths, 8u);
    EXPECT_EQ(notes[4].key, 60);
}

TEST(Notation, RefusesWhatItCannotRead) {
    // In order: a bar that is not full, an unknown note, no length, a zero length, no octave and a
    // stray character.
    for (const char* bad : {"A4:4 | B4:12", "H4:4", "A4", "A4:0", "A:4", "A4:4x"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(make_data::ParseMelody(bad), std::invalid_argument);
    }
    EXPECT_THROW(make_data::ParseChord("Dx"), std::invalid_argument);
}

TEST(Notation, ChordsGiveTheirNotesAboveTheFloor) {
    const auto chord = make_data::ParseChord("F#m7/A");
    EXPECT_EQ(chord.root, 6);
    EXPECT_EQ(chord.bass, 9);
    // Root and bass count semitones from C. Each note goes to its first key from 60 up, in chord
    // order and unsorted: F# 66, A 69, C# 61, E 64.
    EXPECT_EQ(make_data::ChordKeys(chord, 60), (std::vector<int>{66, 69, 61, 64}));
    // Here a space starts a new bar and | divides one, unlike in melodies, so the second bar holds
    // Gm and C.
    const auto bars = make_data::ParseHarmony("D Gm|C");
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[1].size(), 2u);
    EXPECT_TRUE(bars[1][0].minor);
}

}  // namespace
}  // namespace zarvo::test
