/*
 * Builds small Standard MIDI Files byte by byte and checks the playing time MidiLengthMs reports
 * for them, or that it reports none. Track collects delta times and events, Chunk puts an id and a
 * length in front of a body, and Smf joins a header chunk and the tracks into one file. These
 * builders check nothing, so the calls that make good pieces also make broken ones. The tests that
 * cut or damage a file first assert that the whole one is measured, so a reader that refuses
 * everything cannot pass them.
 */
#include "platform/midi_length.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace zarvo::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes a variable-length number: seven bits a byte, highest group first, with bit 7 set on every
// byte but the last. 1920 is 0x780, so the low group is 0, the next is 15, and the bytes are 0x8F
// 0x00.
void PutVlq(Bytes& out, std::uint32_t v) {
    // Filled before the loop, so that zero still gives one byte.
    Bytes groups{static_cast<std::uint8_t>(v & 0x7F)};
    while ((v >>= 7) != 0) groups.insert(groups.begin(), static_cast<std::uint8_t>(0x80 | (v & 0x7F)));
    out.insert(out.end(), groups.begin(), groups.end());
}

// Chunk lengths are big-endian: 13 becomes 00 00 00 0D.
void Put32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// One track's events, written as a sequencer would.
struct Track {
    Bytes data;
    // Appends the bytes as given after the delta. Leaving out the status makes a running-status
    // event, and an empty list leaves a delta with nothing behind it. Returning the track itself
    // lets calls chain.
    Track& Event(std::uint32_t delta, std::initializer_list<std::uint8_t> bytes) {
        PutVlq(data, delta);
        data.insert(data.end(), bytes);
        return *this;
    }
    // The tempo takes three bytes, high byte first: 500000 is written as 07 A1 20. Bits above the
    // 24th would be lost.
    Track& Tempo(std::uint32_t delta, std::uint32_t microsPerQuarter) {
        return Event(delta, {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(microsPerQuarter >> 16),
                             static_cast<std::uint8_t>(microsPerQuarter >> 8),
                             static_cast<std::uint8_t>(microsPerQuarter)});
    }
    Track& NoteOn(std::uint32_t delta, std::uint8_t key = 60) { return Event(delta, {0x90, key, 100}); }
    Track& NoteOff(std::uint32_t delta, std::uint8_t key = 60) { return Event(delta, {0x80, key, 0}); }
    Track& End(std::uint32_t delta = 0) { return Event(delta, {0xFF, 0x2F, 0x00}); }
};

// Exactly four characters of the id are copied, so its terminating zero stays out. The length
// covers the body alone, not the eight bytes in front of it.
Bytes Chunk(const char* id, const Bytes& body) {
    Bytes out(id, id + 4);
    Put32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A negative declaredTracks writes the true number of tracks; another value lets the header
// disagree with the tracks that follow it.
Bytes Smf(std::uint16_t format, std::uint16_t division, const std::vector<Track>& tracks,
          int declaredTracks = -1) {
    const auto count = static_cast<std::uint16_t>(declaredTracks < 0 ? tracks.size() : declaredTracks);
    Bytes out = Chunk("MThd", {0, static_cast<std::uint8_t>(format), static_cast<std::uint8_t>(count >> 8),
                               static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(division >> 8),
                               static_cast<std::uint8_t>(division)});
    for (const Track& t : tracks) {
        const Bytes chunk = Chunk("MTrk", t.data);
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

TEST(MidiLength, FourBeatsAtTheDefaultTempoLastTwoSeconds) {
    // 1920 ticks at 480 a beat are four beats, and with no tempo event each lasts 500 ms.
    const Bytes file = Smf(0, 480, {Track{}.NoteOn(0).NoteOff(1920).End()});
    EXPECT_EQ(MidiLengthMs(file), 2000u);
}

TEST(MidiLength, TempoChangesApplyFromTheirTick) {
    // One second at 120 bpm, then the same 960 ticks at 240 bpm take half a second.
    const Bytes file =
        Smf(0, 480, {Track{}.Tempo(0, 500000).NoteOn(0).Tempo(960, 250000).NoteOff(960).End()});
    EXPECT_EQ(MidiLengthMs(file), 1500u);
}

// The tempo changes sit in a track without notes, so they have to be known before the other tracks
// can be timed, wherever that track stands.
TEST(MidiLength, FormatOneTakesTheLongestTrackUnderTheConductorsTempoMap) {
    Track conductor;
    conductor.Tempo(0, 1000000).Tempo(960, 2000000).End();  // 60 bpm, then 30 bpm from beat 2
    Track shortPart;
    shortPart.NoteOn(0).NoteOff(480).End();  // 1 s
    Track longPart;
    longPart.NoteOn(0, 64).NoteOff(1440, 64).End();  // 2 s, then one beat at 30 bpm: 4 s
    EXPECT_EQ(MidiLengthMs(Smf(1, 480, {conductor, shortPart, longPart})), 4000u);
    // The order of the tracks does not matter.
    EXPECT_EQ(MidiLengthMs(Smf(1, 480, {longPart, conductor, shortPart})), 4000u);
}

// Events without a status reuse 0x90, even after the text event, which must not clear it. 240 +
// 240 + 480 ticks are two beats at the default tempo. The 0xC0 events take one data byte; reading
// two would swallow the next delta.
TEST(MidiLength, RunningStatusCarriesOverSilentEvents) {
    Track t;
    t.Event(0, {0x90, 60, 100}).Event(240, {62, 100}).Event(240, {64, 100});  // running note-ons
    t.Event(0, {0xFF, 0x01, 0x02, 'h', 'i'});                                 // a text event in between
    t.Event(480, {60, 0}).Event(0, {62, 0}).Event(0, {64, 0});                // note-offs as velocity 0
    t.Event(0, {0xC0, 5}).Event(0, {6});                                      // one-byte running status
    t.End();
    EXPECT_EQ(MidiLengthMs(Smf(0, 480, {t})), 1000u);
}

TEST(MidiLength, EndsAtTheLastNoteNotAtALateEndOfTrack) {
    // The note-off at tick 480 gives 500 ms; counting the end marker at tick 5280 would give 5500.
    const Bytes file = Smf(0, 480, {Track{}.NoteOn(0).NoteOff(480).End(4800)});
    EXPECT_EQ(MidiLengthMs(file), 500u);
}

TEST(MidiLength, NothingAfterEndOfTrackIsPlayed) {
    Track t;
    t.NoteOn(0).NoteOff(480).End();
    t.data.insert(t.data.end(), {0x7F, 0xF8, 0x12});  // junk the track's length still covers
    EXPECT_EQ(MidiLengthMs(Smf(0, 480, {t})), 500u);
}

TEST(MidiLength, SmpteTimeIgnoresTempo) {
    // 25 frames a second, 40 ticks a frame: a thousand ticks a second.
    const auto division = static_cast<std::uint16_t>((0x100 - 25) << 8 | 40);
    // The division comes to 0xE728: its high byte is minus 25 in two's complement, and the top bit
    // this sets marks SMPTE time.
    const Bytes file = Smf(0, division, {Track{}.Tempo(0, 250000).NoteOn(0).NoteOff(2500).End()});
    EXPECT_EQ(MidiLengthMs(file), 2500u);
}

TEST(MidiLength, UnknownChunksBetweenTracksAreSkipped) {
    // Declares two tracks but supplies one; the second is appended by hand behind the unknown
    // chunk. That chunk's body is five bytes long, so the skip must use the exact length, with no
    // padding to an even offset.
    Bytes file = Smf(1, 480, {Track{}.Tempo(0, 500000).End()}, 2);
    const Bytes alien = Chunk("XFIH", {1, 2, 3, 4, 5});
    file.insert(file.end(), alien.begin(), alien.end());
    const Bytes track = Chunk("MTrk", Track{}.NoteOn(0).NoteOff(960).End().data);
    file.insert(file.end(), track.begin(), track.end());
    EXPECT_EQ(MidiLengthMs(file), 1000u);
}

// The end marker at tick 960 counts for nothing without a note. The result is zero and not empty,
// because the file is well formed.
TEST(MidiLength, AFileWithoutNotesLastsNothing) {
    EXPECT_EQ(MidiLengthMs(Smf(0, 480, {Track{}.Tempo(0, 500000).End(960)})), 0u);
}

// Twenty deltas of 268435455 make 5368709100 ticks, already past 32 bits, and about 5.6 billion ms
// at the default tempo.
TEST(MidiLength, EnormousDeltaTimesSaturateInsteadOfWrapping) {
    Track t;
    t.NoteOn(0);
    for (int i = 0; i < 20; ++i) t.Event(0x0FFFFFFF, {0xB0, 7, 100});
    t.End();
    EXPECT_EQ(MidiLengthMs(Smf(0, 480, {t})), 0xFFFFFFFFu);
}

TEST(MidiLength, DamagedFilesAreRejected) {
    const Bytes good = Smf(0, 480, {Track{}.NoteOn(0).NoteOff(480).End()});
    ASSERT_TRUE(MidiLengthMs(good).has_value());
    struct Case {
        const char* what;
        Bytes file;
    };
    Bytes wrongMagic = good;
    wrongMagic[0] = 'R';
    Bytes longTrackLength = good;
    // The header chunk takes 14 bytes and the track's id four more, so this is the lowest byte of
    // the big-endian length: 13 becomes 14.
    longTrackLength[14 + 7] += 1;  // the track claims one byte more than the file has
    const std::vector<Case> cases = {
        {"empty", {}},
        {"header only", Chunk("MThd", {0, 0, 0, 1, 1, 0xE0})},
        {"wrong magic", wrongMagic},
        {"track length past the end", longTrackLength},
        {"no tracks", Smf(0, 480, {}, 0)},
        {"division zero", Smf(0, 0, {Track{}.NoteOn(0).End()})},
        {"unknown format", Smf(3, 480, {Track{}.NoteOn(0).End()})},
        {"fewer tracks than declared", Smf(1, 480, {Track{}.NoteOn(0).End()}, 2)},
        {"data with no status", Smf(0, 480, {Track{}.Event(0, {60, 100}).End()})},
        {"status byte where data belongs", Smf(0, 480, {Track{}.Event(0, {0x90, 60, 0x90}).End()})},
        {"event cut by the track's end", Smf(0, 480, {Track{}.Event(0, {0x90, 60})})},
        {"delta with no event", Smf(0, 480, {Track{}.NoteOn(0).Event(10, {})})},
        {"five-byte delta",
         Smf(0, 480, {Track{}.Event(0, {0x90, 60, 100}).Event(0, {0x81, 0x81, 0x81, 0x81, 0x01, 60, 0})})},
        {"real-time byte in a track", Smf(0, 480, {Track{}.NoteOn(0).Event(0, {0xF8}).End()})},
        {"meta longer than its track", Smf(0, 480, {Track{}.NoteOn(0).Event(0, {0xFF, 0x01, 0x40, 'x'})})},
        {"sysex longer than its track", Smf(0, 480, {Track{}.NoteOn(0).Event(0, {0xF0, 0x7F, 1, 2})})},
    };
    for (const Case& c : cases) EXPECT_FALSE(MidiLengthMs(c.file).has_value()) << c.what;
}

// The tracks hold a tempo, another meta event, running status and a sysex, so that cuts fall
// inside each of these as well as inside the chunk headers.
TEST(MidiLength, EveryTruncationOfAGoodFileIsRejected) {
    Track conductor;
    conductor.Tempo(0, 600000).Event(0, {0xFF, 0x03, 0x04, 'S', 'o', 'n', 'g'}).End();
    Track part;
    part.NoteOn(0)
        .Event(120, {62, 90})
        .NoteOff(360)
        .Event(0, {0xF0, 0x03, 0x43, 0x12, 0xF7})
        .NoteOff(240, 62)
        .End();
    const Bytes file = Smf(1, 96, {conductor, part});
    ASSERT_TRUE(MidiLengthMs(file).has_value());
    for (std::size_t size = 0; size < file.size(); ++size) {
        // Copied into a vector of its own, so that a read past the cut leaves the vector's data.
        const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(MidiLengthMs(cut).has_value()) << "cut at " << size;
    }
}

TEST(MidiLength, EveryCutOfAGoodFileIsRefusedAndDamageIsNeverMeasuredWithoutAHeader) {
    const Bytes good = Smf(1, 480, {Track{}.Tempo(0, 400000).End(), Track{}.NoteOn(0).NoteOff(480).End()});
    ASSERT_TRUE(MidiLengthMs(good).has_value());
    // A download or a copy cut short anywhere, even at a chunk's end, is not a piece.
    for (std::size_t size = 0; size < good.size(); ++size) {
        // Here the bytes behind the cut are still in memory, and only the span's size tells the
        // reader where to stop.
        EXPECT_FALSE(MidiLengthMs(std::span(good.data(), size)).has_value()) << "cut at " << size;
    }
    // Random damage to the good file and random bytes behind a valid header: the sanitizers watch
    // every read, and a file is only ever measured with its header whole.
    std::mt19937 random(20240611);
    // Even rounds overwrite one to six bytes of the good file; odd rounds keep its 14 header bytes
    // and randomise the rest. The seed is fixed, so a failing round comes up again on the next
    // run.
    for (int round = 0; round < 3000; ++round) {
        Bytes file = good;
        if (round % 2 == 0) {
            const int flips = 1 + static_cast<int>(random() % 6);
            for (int i = 0; i < flips; ++i)
                file[random() % file.size()] = static_cast<std::uint8_t>(random());
        } else {
            // At least 22 bytes, which leaves room for the header, the track's id and its
            // four-byte length. The id is written after the random fill, which would otherwise
            // overwrite it.
            file.resize(22 + random() % 200);
            for (std::size_t i = 14; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(random());
            std::copy_n("MTrk", 4, file.begin() + 14);
        }
        // A damaged file may still be measured, since a changed key or velocity breaks no rule of
        // the format, so only the magic is checked.
        if (MidiLengthMs(file)) {
            EXPECT_TRUE(std::equal(file.begin(), file.begin() + 4, "MThd")) << "round " << round;
        }
    }
}

// A well-formed piece with zeros behind it, one byte over the limit.
TEST(MidiLength, FilesLargerThanAnyPieceAreRefusedUnread) {
    Bytes file = Smf(0, 480, {Track{}.NoteOn(0).NoteOff(480).End()});
    file.resize(kMaxMidiBytes + 1, 0);
    EXPECT_FALSE(MidiLengthMs(file).has_value());
}

}  // namespace
}  // namespace zarvo::platform
