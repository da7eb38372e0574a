// The epilogue theme.
#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "music.hpp"
#include "music_notation.hpp"

namespace zarvo::make_data {
namespace {

// The bars each section starts at; the piano plays alone from bar 0, the coda from bar 32.
constexpr int kSong = 4, kSongAgain = 12, kBridge = 20, kHome = 28;

// The literals join into one string, so each row but the last needs its trailing space, or "C" and
// "F" would fuse into a name the parser rejects. The rows add up to 4 + 8 + 8 + 8 + 4 + 4 = 36
// bars.
constexpr std::string_view kHarmony =
    "F Dm Bb C "              // piano alone
    "F C Dm Am Bb F Gm C "    // the oboe's song
    "F C Dm Am Bb F Gm|C F "  // the strings take it up
    "Dm Am Bb F Gm Dm Bb C "  // the bridge, in the minor
    "F C Bb C "               // home again
    "Bb C F F";               // and to rest

constexpr std::string_view kSongTune =
    "C5:6 A4:2 F5:8 | E5:6 D5:2 C5:8 | D5:4 F5:4 A5:6 G5:2 | E5:12 r:4 | "
    "D5:6 C5:2 Bb4:4 D5:4 | C5:6 A4:2 F4:8 | G4:4 Bb4:4 D5:6 C5:2 | C5:12 r:4";
constexpr std::string_view kSongAgainTune =
    "C5:6 A4:2 F5:8 | E5:6 D5:2 C5:8 | D5:4 F5:4 A5:6 G5:2 | E5:12 r:4 | "
    "F5:6 D5:2 Bb4:4 F5:4 | A5:6 G5:2 F5:4 C5:4 | G5:4 Bb5:4 E5:4 G5:4 | F5:16";
constexpr std::string_view kBridgeTune =
    "A5:6 F5:2 D5:8 | C6:6 B5:2 A5:8 | Bb5:6 A5:2 F5:4 D5:4 | C5:4 F5:4 A5:8 | "
    "Bb5:6 A5:2 G5:4 D5:4 | F5:6 E5:2 D5:4 A5:4 | D6:8 C6:4 Bb5:4 | A5:4 G5:4 E5:4 C5:4";
// The closing whole-bar rest falls in bar 35, where the accompaniment leaves the piano alone.
constexpr std::string_view kHomeTune =
    "C5:6 A4:2 F5:8 | E5:4 G5:4 C6:8 | Bb5:6 A5:2 F5:4 D5:4 | E5:8 G5:8 | "
    "F5:16 | E5:8 G5:8 | F5:16 | r:16";

constexpr int kPiano = 0, kCello = 1, kPad = 2, kOboe = 3, kViolins = 4, kFlute = 5, kHorn = 6;

}  // namespace

std::vector<std::uint8_t> ComposeEpilogueTheme() {
    const auto harmony = ParseHarmony(kHarmony);
    // A harmony that is too short would fail at the lookup in the bar loop, and one that is too
    // long would lose its end unnoticed.
    if (harmony.size() != kEpilogueBars) throw std::logic_error("the harmony must cover every bar");
    MidiTrack tempo("Tempo");
    tempo.Tempo(0, kEpilogueTempo);
    tempo.TimeSignature(0, 4, 2);
    tempo.EndAt(BarTick(kEpilogueBars));

    Part piano("Piano", kPiano, 0, 96, 56, 60);
    Part cello("Cellos", kCello, 42, 92, 48, 60);
    Part pad("Strings", kPad, 49, 84, 72, 70);
    Part oboe("Oboe", kOboe, 68, 100, 68, 60);
    Part violins("Violins", kViolins, 48, 104, 80, 70);
    Part flute("Flute", kFlute, 73, 80, 90, 60);
    Part horn("Horn", kHorn, 60, 84, 40, 60);

    oboe.Melody(kSong, kSongTune, 84, 0, 0.97f);
    violins.Melody(kSongAgain, kSongAgainTune, 84, 0, 0.98f);
    // The flute doubles the violins an octave higher (12 semitones) and much softer, so it colours
    // the line without leading it.
    flute.Melody(kSongAgain, kSongAgainTune, 52, 12, 0.98f);
    violins.Melody(kBridge, kBridgeTune, 96, 0, 0.98f);
    flute.Melody(kBridge, kBridgeTune, 60, 12, 0.98f);
    oboe.Melody(kHome, kHomeTune, 80, 0, 0.97f);

    for (int bar = 0; bar < kEpilogueBars; ++bar) {
        const auto& chords = harmony.at(static_cast<std::size_t>(bar));
        const std::uint32_t start = BarTick(bar);
        const bool bridge = bar >= kBridge && bar < kHome;
        const int swell = bridge ? 10 : 0;
        // Piano: a rising and falling arpeggio in eighths, each note left ringing.
        for (int step = 0; step < 8; ++step) {
            // A bar with two chords changes at its fifth eighth: steps 0 to 3 take the first, 4 to
            // 7 the second.
            const Chord& chord = chords[chords.size() == 1 || step < 4 ? 0 : 1];
            const auto keys = ChordKeys(chord, 53);
            // With root set to the bass note, element 0 is that note in 41..52, just under the
            // arpeggio's 53..64. F gives 41 below 53, 57, 60.
            const int low = ChordKeys(Chord{chord.bass, chord.bass, false, false}, 41)[0];
            const int pattern[8] = {low, keys[0], keys[1], keys[2], keys[0] + 12, keys[2], keys[1], keys[0]};
            // In a split bar each half plays only the first four pattern entries, built from its
            // own chord: "Gm|C" gives 43 55 58 62, then 48 60 64 55.
            const int key = chords.size() == 1 ? pattern[step] : pattern[step % 4 == 0 ? 0 : step % 4];
            const std::uint32_t at = start + static_cast<std::uint32_t>(step) * 2 * kSixteenth;
            // Notes ring for six sixteenths but stop at the bar line, so chords don't blur into
            // the next bar: step 7 starts at sixteenth 14 and gets only 2.
            const std::uint32_t ring = std::min<std::uint32_t>(6 * kSixteenth, start + kBar - at);
            piano.Hold(at, ring, key, (step == 0 ? 66 : 54) + swell / 2);
        }
        // This must stay below the piano's loop, which still has to play in that bar.
        if (bar == kEpilogueBars - 1) continue;  // the last bar is the piano's alone
        if (bar >= kSong) {
            for (std::size_t half = 0; half < chords.size(); ++half) {
                const Chord& chord = chords[half];
                const std::uint32_t at = start + static_cast<std::uint32_t>(half) * kBar / 2;
                // One chord lasts 15.5 sixteenths and each of two lasts 7.5; the small gap
                // separates it from the next chord.
                const std::uint32_t length =
                    kBar / static_cast<std::uint32_t>(chords.size()) - kSixteenth / 2;
                cello.Hold(at, length, ChordKeys(Chord{chord.bass, chord.bass, false, false}, 36)[0],
                           70 + swell);
                if (bar >= kSongAgain) {
                    for (int key : ChordKeys(chord, 55)) pad.Hold(at, length, key, 50 + swell);
                }
                // Element 2 is the chord's fifth, so Dm gives the horn 57.
                if (bridge) horn.Hold(at, length, ChordKeys(chord, 53)[2], 60);
            }
        }
    }
    return EncodeSmf({tempo, piano.Track(), cello.Track(), pad.Track(), oboe.Track(), violins.Track(),
                      flute.Track(), horn.Track()});
}

}  // namespace zarvo::make_data
