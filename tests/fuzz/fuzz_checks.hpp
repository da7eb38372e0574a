// What each fuzz target asks of the game's readers, shared by the libFuzzer programs and by the
// corpus replay in tests/robust. A check returns an empty string when the input was handled
// soundly, and otherwise says what went wrong.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zarvo::fuzz {

using Bytes = std::span<const std::uint8_t>;

// ParseSaveFile: any bytes read to six values, and what it writes back reads the same.
std::string CheckSaveFile(Bytes bytes);
// DecodeBmp: a picture it accepts has sane dimensions and no more pixels than bytes.
std::string CheckBmp(Bytes bytes);
// The game's picture loader and DrawPicture in all three placements, from a file.
std::string CheckPictureLoader(Bytes bytes);
// ParseHorseRecord: parses or throws std::logic_error, leaving the record untouched.
std::string CheckHorseText(Bytes bytes);
// MidiLengthMs: refuses or measures, never strays.
std::string CheckMidi(Bytes bytes);
// DecodeReplay: refuses with a reason, or accepts exactly the bytes it would write itself, and
// never a generator without a state or an unsound finishing order.
std::string CheckReplay(Bytes bytes);
// A replay made of the bytes (race, generators, carries, commands) played through a game on
// the fake platform: it ends, back on the title, whatever the field and the ride.
std::string CheckReplayGame(Bytes bytes);
// ParseSettings and FormatSettings: the values survive a rewrite, and a rewrite of a rewrite
// changes nothing.
std::string CheckSettings(Bytes bytes);
// PcmCache::LoadInto on the bytes as a cache file: what it publishes is the file's samples,
// and a refusal publishes nothing it did not check.
std::string CheckMusicCache(Bytes bytes);
// ParseCommandLine on the bytes cut at each NUL: refused with a reason, or options that lay
// sane settings over the file's.
std::string CheckCommandLine(Bytes bytes);

}  // namespace zarvo::fuzz
