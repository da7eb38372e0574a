// The title and menu theme.
#include <stdexcept>
#include <string_view>

#include "music.hpp"
#include "music_notation.hpp"

namespace zarvo::make_data {
namespace {

// Where each section starts, in bars.
constexpr int kIntro = 0, kTheme = 4, kTrio = 20, kReprise = 28, kTurnaround = 44;

// The rows must match the section starts: 4 + 16 + 8 + 16 + 4 = 48 bars. Both themes end on D7,
// which pulls towards the G that opens the trio and the turnaround.
constexpr std::string_view kHarmony =
    "D D Em|A7 D "                               // fanfare
    "D D G D Bm Em A7 A7 D D G Em D/A A7 D D7 "  // theme
    "G D Em Bm C G A A7 "                        // trio
    "D D G D Bm Em A7 A7 D D G Em D/A A7 D D7 "  // theme again
    "G A D A7";                                  // back to the fanfare

constexpr std::string_view kFanfare =
    "D5:3 D5:1 D5:3 D5:1 F#5:4 A5:4 | A5:3 A5:1 B5:4 A5:4 F#5:4 | "
    "G5:3 G5:1 E5:4 A5:3 G5:1 F#5:2 E5:2 | D5:8 A4:4 r:4";
// Written out by hand to share the fanfare's rhythm, while the later second-trumpet lines are
// derived by HarmonyBelow.
constexpr std::string_view kFanfareSecond =
    "F#4:3 F#4:1 F#4:3 F#4:1 A4:4 D5:4 | D5:3 D5:1 D5:4 D5:4 A4:4 | "
    "B4:3 B4:1 C#5:4 C#5:3 B4:1 A4:2 G4:2 | F#4:8 E4:4 r:4";

constexpr std::string_view kTheme1 =
    "A4:2 D5:2 F#5:2 D5:2 A5:6 F#5:2 | G5:2 F#5:2 E5:2 D5:2 E5:4 F#5:4 | "
    "G5:3 G5:1 B5:4 G5:2 E5:2 D5:4 | F#5:6 E5:2 D5:8 | "
    "B4:2 D5:2 F#5:2 D5:2 B5:6 A5:2 | G5:2 F#5:2 E5:2 G5:2 B5:4 G5:4 | "
    "A5:3 G5:1 F#5:2 E5:2 C#5:4 E5:4 | A5:8 r:4 A4:4";
// The run in the last bar falls to C natural, the seventh of the D7 beneath it, to lead into G.
constexpr std::string_view kTheme2 =
    "D5:2 F#5:2 A5:2 F#5:2 D6:6 A5:2 | B5:2 A5:2 G5:2 F#5:2 E5:4 F#5:4 | "
    "G5:3 A5:1 B5:4 D6:4 B5:4 | E5:4 G5:4 B5:6 A5:2 | "
    "A5:6 F#5:2 D5:4 F#5:4 | G5:2 F#5:2 E5:2 F#5:2 E5:4 C#5:4 | "
    "D5:16 | r:8 F#5:2 E5:2 D5:2 C5:2";
// The trio: the horns sing, the gallop rests.
constexpr std::string_view kTrioTune =
    "B4:8 D5:4 G5:4 | F#5:8 E5:4 D5:4 | E5:6 G5:2 B5:4 A5:4 | F#5:8 D5:4 B4:4 | "
    "C5:4 E5:4 G5:6 E5:2 | D5:8 B4:4 D5:4 | C#5:4 E5:4 A5:8 | G5:4 F#5:2 E5:2 C#5:4 A4:4";
// Opens with a half-bar rest so that the horns start the trio's tune alone. The flute plays it an
// octave higher than written.
constexpr std::string_view kTrioCounter =
    "r:8 G5:4 B5:4 | A5:8 F#5:8 | G5:8 E5:8 | D5:8 F#5:8 | "
    "E5:8 G5:8 | G5:8 D5:8 | E5:8 C#5:8 | A4:8 E5:8";
constexpr std::string_view kTurnaroundTune =
    "G5:4 B5:4 D6:4 B5:4 | A5:4 C#6:4 E6:4 C#6:4 | D6:8 A5:4 F#5:4 | E5:4 G5:4 C#5:4 A4:4";

// Each instrument has its own channel, so its program, volume and pan stay its own. The drums must
// be on 9, the General MIDI percussion channel.
constexpr int kLead = 0, kSecond = 1, kStrings = 2, kBass = 3, kHorns = 4, kFlute = 5, kGlock = 6,
              kTimpani = 7, kDrums = 9;
constexpr int kKick = 36, kSnare = 38, kClosedHat = 42, kCrash = 49, kRide = 51;

// True in every section but the trio, bars 20 to 27.
bool Galloping(int bar) {
    return bar < kTrio || bar >= kReprise;
}

// A second trumpet under the tune: for each note, the nearest chord note at least a third below it.
void HarmonyBelow(Part& part, int firstBar, std::string_view tune,
                  const std::vector<std::vector<Chord>>& harmony, int velocity) {
    // Counts ticks just as Part::Melody does, rests included, so this voice starts each note
    // together with the tune it shadows.
    std::uint32_t tick = BarTick(firstBar);
    for (const Note& note : ParseMelody(tune)) {
        const std::uint32_t length = note.sixteenths * kSixteenth;
        if (note.key >= 0) {
            const auto bar = static_cast<std::size_t>(tick / kBar);
            const auto& chords = harmony.at(bar);
            // The chord is chosen by where the note starts; one held across the middle of a split
            // bar keeps the first half's chord.
            const Chord& chord = chords[chords.size() == 1 || tick % kBar < kBar / 2 ? 0 : 1];
            int best = note.key - 3;
            // Tries 3 to 9 semitones below. Neighbouring notes of a triad are at most 5 semitones
            // apart, so a match is always found and the starting value of `best` is only a
            // formality. D5 (74) over D tries 71 and 70, then takes 69, an A.
            for (int key = note.key - 3; key > note.key - 10; --key) {
                const auto keys = ChordKeys(chord, key);
                // With `key` as the floor, a chord tone comes back as `key` itself. Only the triad
                // is tested, so the seventh of A7 or D7 is never picked.
                if (keys[0] == key || keys[1] == key || keys[2] == key) {
                    best = key;
                    break;
                }
            }
            part.Hold(tick, length * 9 / 10, best, velocity);
        }
        tick += length;
    }
}

}  // namespace

// Writes the tunes first, each at its section's bar, then goes through the harmony bar by bar to
// add strings, bass, horn chords and percussion. The two passes share the Part objects, so notes
// are not added in time order: the horns get their trio tune before the chords of bar 4.
std::vector<std::uint8_t> ComposeTitleTheme() {
    const auto harmony = ParseHarmony(kHarmony);
    // The loops below and HarmonyBelow look chords up by absolute bar number, so a missing bar
    // would shift or break everything after it.
    if (harmony.size() != kTitleBars) throw std::logic_error("the harmony must cover every bar");
    MidiTrack tempo("Tempo");
    tempo.Tempo(0, kTitleTempo);
    // MIDI stores the lower figure as a power of two: 4 over 2^2 is 4/4.
    tempo.TimeSignature(0, 4, 2);
    tempo.EndAt(BarTick(kTitleBars));

    Part lead("Trumpet", kLead, 56, 110, 64, 40);
    Part second("Trumpet 2", kSecond, 56, 88, 50, 40);
    Part strings("Strings", kStrings, 48, 92, 80, 50);
    Part bass("Bass", kBass, 32, 108, 64, 20);
    Part horns("Horns", kHorns, 60, 96, 40, 50);
    Part flute("Flute", kFlute, 73, 84, 88, 50);
    Part glock("Glockenspiel", kGlock, 9, 70, 96, 50);
    Part timpani("Timpani", kTimpani, 47, 96, 64, 40);
    Part drums("Drums", kDrums, 0, 96, 64, 30);

    lead.Melody(kIntro, kFanfare, 108, 0, 0.85f);
    second.Melody(kIntro, kFanfareSecond, 92, 0, 0.85f);
    // The glockenspiel doubles the fanfare an octave up, each note sounding for half its length to
    // give a light, struck edge.
    glock.Melody(kIntro, kFanfare, 60, 12, 0.5f);
    lead.Melody(kTheme, kTheme1, 100);
    lead.Melody(kTheme + 8, kTheme2, 104);
    horns.Melody(kTrio, kTrioTune, 96, 0, 0.96f);
    flute.Melody(kTrio, kTrioCounter, 64, 12, 0.96f);
    lead.Melody(kReprise, kTheme1, 104);
    lead.Melody(kReprise + 8, kTheme2, 110);
    // The second trumpet joins the theme only here, along with the flute an octave up, so the
    // repeat is fuller than the first statement.
    HarmonyBelow(second, kReprise, kTheme1, harmony, 80);
    HarmonyBelow(second, kReprise + 8, kTheme2, harmony, 84);
    flute.Melody(kReprise, kTheme1, 60, 12);
    flute.Melody(kReprise + 8, kTheme2, 64, 12);
    lead.Melody(kTurnaround, kTurnaroundTune, 110, 0, 0.85f);
    HarmonyBelow(second, kTurnaround, kTurnaroundTune, harmony, 88);

    for (int bar = 0; bar < kTitleBars; ++bar) {
        const auto& chords = harmony.at(static_cast<std::size_t>(bar));
        const std::uint32_t start = BarTick(bar);
        for (int beat = 0; beat < 4; ++beat) {
            // Beats 0 and 1 use the first chord of a split bar, beats 2 and 3 the second.
            const Chord& chord = chords[chords.size() == 1 || beat < 2 ? 0 : 1];
            const std::uint32_t at = start + static_cast<std::uint32_t>(beat) * 4 * kSixteenth;
            // The gallop: da-da-dum on every beat.
            if (Galloping(bar)) {
                // An eighth and two sixteenths fill the beat, with the weight on the first.
                const std::uint32_t steps[] = {0, 2 * kSixteenth, 3 * kSixteenth};
                const int accents[] = {74, 54, 60};
                for (int s = 0; s < 3; ++s) {
                    const auto keys = ChordKeys(chord, 62);
                    // Three keys only, so the seventh is left out of the gallop.
                    for (int k = 0; k < 3; ++k)
                        strings.Hold(at + steps[s], kSixteenth * 3 / 4, keys[k], accents[s]);
                }
            }
            // Bass: root on the strong beats, fifth between.
            const int root = ChordKeys(Chord{chord.bass, chord.bass, false, false}, 38)[0];
            // The root follows the slash bass but the fifth belongs to the chord: D alternates 38
            // and 45, while D/A stays on 45 for all four beats.
            bass.Hold(at, kSixteenth * 3, beat % 2 == 0 ? root : ChordKeys(chord, 38)[2],
                      beat == 0 ? 100 : 86);
            // Drums.
            if (bar >= kTrio && bar < kReprise) {
                drums.Hold(at, kSixteenth, kRide, 58);
                // The trio keeps only a soft kick on beats 0 and 2 under the ride, with no snare
                // or hat.
                if (beat % 2 == 0) drums.Hold(at, kSixteenth, kKick, 70);
            } else {
                drums.Hold(at, kSixteenth, beat % 2 == 0 ? kKick : kSnare, beat % 2 == 0 ? 92 : 84);
                drums.Hold(at, kSixteenth, kClosedHat, 52);
                drums.Hold(at + 2 * kSixteenth, kSixteenth, kClosedHat, 40);
            }
        }
        if (bar >= kTrio && bar < kReprise) {
            // Every trio bar has a single chord, so the first one can be held through the bar.
            // Here the seventh is included.
            for (int key : ChordKeys(chords[0], 55)) strings.Hold(start, kBar - kSixteenth / 2, key, 58);
        } else if (bar >= kTheme) {
            // Two strokes a bar even when the chord does not change. These bars lie outside the
            // trio, so they never collide with the horns' tune.
            for (std::size_t half = 0; half < 2; ++half) {
                const Chord& chord = chords[chords.size() == 1 ? 0 : half];
                const auto keys = ChordKeys(chord, 55);
                for (int k = 0; k < 3; ++k) {
                    horns.Hold(start + static_cast<std::uint32_t>(half) * kBar / 2, kBar / 2 - kSixteenth,
                               keys[k], 46);
                }
            }
        }
        if (bar == kIntro || bar == kTheme || bar == kTrio || bar == kReprise || bar == kTurnaround) {
            drums.Hold(start, kSixteenth * 4, kCrash, 96);
        }
        // Timpani under the fanfares; a roll rising into the repeat.
        if (bar < kTheme || bar >= kTurnaround) {
            // Both strokes of a bar use the root of its first chord, in the range 41..52.
            const int root = ChordKeys(chords[0], 41)[0];
            if (bar == kTitleBars - 1) {
                // Sixteen strokes grow by 3 each, timpani from 60 to 105 and snare from 50 to 95.
                // Key 45 is A, the root of the closing A7.
                for (int s = 0; s < 16; ++s) {
                    timpani.Hold(start + static_cast<std::uint32_t>(s) * kSixteenth, kSixteenth, 45,
                                 60 + 3 * s);
                    drums.Hold(start + static_cast<std::uint32_t>(s) * kSixteenth, kSixteenth, kSnare,
                               50 + 3 * s);
                }
            } else {
                timpani.Hold(start, kSixteenth * 4, root, 100);
                timpani.Hold(start + 8 * kSixteenth, kSixteenth * 4, root, 84);
            }
        }
    }
    return EncodeSmf({tempo, lead.Track(), second.Track(), strings.Track(), bass.Track(), horns.Track(),
                      flute.Track(), glock.Track(), timpani.Track(), drums.Track()});
}

}  // namespace zarvo::make_data
