// How long a Standard MIDI File plays, worked out from its own events and tempo map.
// The synthesiser tells us a piece has ended only seconds after its last note, so the music
// device times the piece itself.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace zarvo::platform {

// Files larger than this are not music of ours; the parser refuses them unread.
inline constexpr std::size_t kMaxMidiBytes = 4 * 1024 * 1024;

// Milliseconds from the start of the piece to its last channel event (the last note off, as a
// rule), rounded up. Tempo changes in any track apply to all tracks, as a sequencer plays them.
// nullopt for anything that is not a complete, well-formed file: a wrong header, a track cut
// short, an event running past its track, an unknown status byte.
std::optional<std::uint32_t> MidiLengthMs(std::span<const std::uint8_t> bytes);

}  // namespace zarvo::platform
