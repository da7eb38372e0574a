/*
 * Runs one arbitrary byte string at a time through a reader of the game and tests properties that
 * must hold for whatever input arrives. Most checks compare a reader with its own writer or with a
 * second route to the same result, so no expected output is stored. An orderly refusal counts as a
 * pass; a non-empty string names the broken property. The checks that need a folder, a window or a
 * running game keep one static rig across inputs, so what an input leaves in a rig is there for
 * the next.
 */
#include "fuzz/fuzz_checks.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "core/command_line.hpp"
#include "core/event_loop.hpp"
#include "core/race_field.hpp"
#include "core/save_file.hpp"
#include "core/settings.hpp"
#include "data/horse_record.hpp"
#include "platform/bmp.hpp"
#include "platform/fake_platform.hpp"
#include "platform/midi_length.hpp"
#include "platform/safe_file.hpp"
#include "platform/sdl/music_render.hpp"
#include "present/primitives.hpp"
#include "present/window.hpp"
#include "race/race_replay.hpp"
#include "race/replay_file.hpp"
#include "support/test_game.hpp"
#include "text/utf8.hpp"

namespace zarvo::fuzz {
namespace {

// Views the bytes without copying them, so the result is valid only while the input span's storage
// is.
std::string_view AsText(Bytes bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A program folder of our own for the loader, made once per process and removed at exit.
class ScratchFolder {
  public:
    // The folder goes in /dev/shm when that is writable, otherwise in the system's temporary
    // directory. mkdtemp replaces the XXXXXX in place, which is why the pattern is a mutable
    // string. The stored path ends in a slash, so callers append names directly.
    ScratchFolder() {
        const char* shm = "/dev/shm";
        std::string base = access(shm, W_OK) == 0 ? shm : std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/zarvo-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern + "/";
        std::filesystem::create_directory(path_ + "Data");
    }
    // The error_code overload reports a failed removal through its argument instead of throwing,
    // which matters in a destructor.
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// Members are built in declaration order, and the window is constructed from the platform, so the
// platform has to stay above it.
struct LoaderRig {
    ScratchFolder folder;
    platform::FakePlatform platform;
    present::Window window{platform};
};

}  // namespace

// There is no refusal here: whatever the bytes, the parse yields a Progress, and the properties
// are tested on the text written from it. The input itself need not match that text.
std::string CheckSaveFile(Bytes bytes) {
    const Progress progress = ParseSaveFile(AsText(bytes));
    const std::string written = FormatSaveFile(progress);
    if (ParseSaveFile(written) != progress) return "the written file reads back differently: " + written;
    if (!SaveFileIntact(written)) return "the written file does not read as intact: " + written;
    std::size_t lines = 0;
    // Counts CR LF pairs, stepping two characters past each find. In "a\r\nb\r\n" the finds are at
    // 1 and 4, giving two lines; an ending with a bare LF would not count.
    for (std::size_t at = 0; (at = written.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
    if (lines != 6) return "the written file has " + std::to_string(lines) + " lines";
    return {};
}

// The order of tests matters: the sides are known to be positive and bounded before they are
// multiplied and compared with the pixel count.
std::string CheckBmp(Bytes bytes) {
    const auto picture = platform::DecodeBmp(bytes);
    if (!picture) return {};
    if (picture->width <= 0 || picture->height <= 0 || picture->width > platform::kMaxPictureSide ||
        picture->height > platform::kMaxPictureSide) {
        return "accepted a " + std::to_string(picture->width) + " x " + std::to_string(picture->height) +
               " picture";
    }
    // Widened before multiplying, so the product is not computed in int. A 3 x 2 picture must have
    // 6 pixels and come from a file of at least 6 bytes.
    const std::size_t area = static_cast<std::size_t>(picture->width) * picture->height;
    if (picture->pixels.size() != area) return "pixel count does not match the size";
    // Every pixel takes at least a byte of the file, so a picture larger than its file was made up.
    if (area > bytes.size()) return "more pixels than the file has bytes";
    for (std::uint32_t p : picture->pixels) {
        if (p > 0xFFFFFF) return "a pixel with bits above 0xFFFFFF";
    }
    return {};
}

// Puts the same bytes through DecodeBmp in memory and through the window's loader from disk, and
// requires both to agree on acceptance, size and pixels. The drawing calls run for refused files
// too, so drawing has to cope with a file that will not load.
std::string CheckPictureLoader(Bytes bytes) {
    static LoaderRig rig;  // one window for every input; its folder goes at exit
    const std::string& appPath = rig.folder.Path();
    {
        // The inner scope closes the stream, so the bytes are flushed before the loader opens the
        // file. Truncation keeps the tail of a longer earlier input from surviving.
        std::ofstream out(appPath + "Data/Pic.dat", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    present::Window& window = rig.window;
    const auto decoded = platform::DecodeBmp(bytes);
    present::Surface loaded;
    const bool ok = window.LoadPicture(appPath + "Data/Pic.dat", loaded);
    if (ok != decoded.has_value())
        return ok ? "the loader took a file the decoder refuses" : "the loader refused a picture";
    if (ok && (loaded.Width() != decoded->width || loaded.Height() != decoded->height ||
               loaded.Pixels() != decoded->pixels)) {
        return "the loader's picture differs from the decoded one";
    }
    // Placed as the badge is, centred, stretched, and half off the window's corner.
    present::DrawPicture(window, appPath, "Data/Pic.dat", present::PlaceAt, 465, 450);
    present::DrawPicture(window, appPath, "Data/Pic.dat", present::PlaceCentred, 0, 0);
    present::DrawPicture(window, appPath, "Data/Pic.dat", present::PlaceStretched, 0, 0);
    present::DrawPicture(window, appPath, "Data/Pic.dat", present::PlaceAt, -loaded.Width() / 2, 470);
    if (window.image.Width() != present::kWindowWidth || window.image.Height() != present::kWindowHeight) {
        return "drawing changed the window's size";
    }
    return {};
}

// The record starts with recognisable values, so a parse that writes some fields and then throws
// shows up against the copy. Types derived from std::logic_error, such as std::out_of_range, count
// as refusals too, and their handler has to precede the one for std::exception.
std::string CheckHorseText(Bytes bytes) {
    const std::string_view text = AsText(bytes);
    data::HorseRecord record;
    record.Name = "before";
    record.Coat = 3;
    const data::HorseRecord before = record;
    try {
        data::ParseHorseRecord(record, text);
    } catch (const std::logic_error&) {
        if (!(record == before)) return "a refused text changed the record";
        return {};
    } catch (const std::exception& e) {
        return std::string("threw something other than std::logic_error: ") + e.what();
    }
    // With no slash, find gives npos and substr returns the whole text, so the name must then be
    // all of it.
    if (record.Name != text.substr(0, text.find('/')))
        return "the name is not the text before the first \"/\"";
    // The name is the text's first characters, a damaged byte counting as one: nothing is dropped.
    const std::string name = data::HorseNameOf(text);
    if (text.substr(0, name.size()) != name) return "HorseNameOf is not taken from the text";
    if (text::CharacterCount(name) != std::min<std::size_t>(9, text::CharacterCount(text)))
        return "HorseNameOf is not nine characters long, or the whole of a shorter text";
    try {
        (void)data::StyleName(record.RunningStyle);
    } catch (const std::logic_error&) {
        // Styles above 19 are refused by name; the game's own texts never hold one.
    }
    return {};
}

// A standard MIDI file opens with a 14-byte header chunk: "MThd", a four-byte length and six bytes
// of data. Nothing shorter may be measured.
std::string CheckMidi(Bytes bytes) {
    const auto length = platform::MidiLengthMs(bytes);
    if (length && (bytes.size() < 14 || AsText(bytes).substr(0, 4) != "MThd"))
        return "measured a file with no MIDI header";
    return {};
}

std::string CheckReplay(Bytes bytes) {
    std::string error;
    const auto replay = race::DecodeReplay(bytes, error);
    if (!replay) return error.empty() ? "refused without a reason" : std::string();
    const std::vector<std::uint8_t> again = race::EncodeReplay(*replay);
    // The four-iterator form of std::equal also compares lengths, so an accepted file with extra
    // bytes at its end fails here.
    if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) {
        return "accepted bytes it would not write itself";
    }
    for (const std::uint8_t c : replay->commands) {
        if (!race::UnpackCommand(c)) return "accepted a command out of range";
    }
    for (const auto& words : {replay->fieldGenerator, replay->raceGenerator}) {
        // The OR is zero only when all four words are zero.
        if ((words[0] | words[1] | words[2] | words[3]) == 0) return "accepted a generator without a state";
    }
    if (replay->runners != 0) {
        std::vector<bool> seen(replay->runners, false);
        for (int k = 0; k < replay->runners; ++k) {
            const std::uint8_t slot = replay->finishOrder[static_cast<std::size_t>(k)];
            // The range test comes first because it guards the index into seen. With every slot in
            // range and none repeated, the order is a permutation: for three runners 2, 0, 1
            // passes, while 2, 0, 2 fails at the third entry.
            if (slot >= replay->runners || seen[slot]) return "accepted an unsound finishing order";
            seen[slot] = true;
        }
    }
    return {};
}

namespace {

// One started game for every input, headless so that a long replay stays quick; without the
// Data folder, so pictures and music are left out.
struct ReplayRig {
    ReplayRig() : t({.withGameData = false}) {
        t.game.window.SetHeadless(true);
        t.Start();
    }
    test::TestGame t;
};

// Reads four bytes, lowest first, and takes those beyond the end as zero: 01 02 00 00 gives 513.
std::uint32_t Word(Bytes bytes, std::size_t at) {
    std::uint32_t w = 0;
    for (std::size_t k = 0; k < 4; ++k)
        w |= static_cast<std::uint32_t>(at + k < bytes.size() ? bytes[at + k] : 0) << (8 * k);
    return w;
}

}  // namespace

// Builds a replay from the bytes, encodes and decodes it, then plays the decoded copy. Bytes 0 to
// 5 choose the race and the ride, 6 to 21 the field generator, 22 to 37 the race generator, 38 the
// carries, and each byte from 39 on is one command. The minimum of 40 bytes therefore guarantees
// at least one command.
std::string CheckReplayGame(Bytes bytes) {
    static ReplayRig rig;
    if (bytes.size() < 40) return {};
    race::ReplayData r;
    r.scenario = bytes[0] % 6;
    r.raceIndex = bytes[1] % 10;
    r.horse = bytes[2] % 5;
    r.difficulty = bytes[3] % 3;
    r.place = bytes[4] % 17;
    r.finalRace = (bytes[5] & 1) != 0;
    // Taken from the game's own table rather than from the input, so that ReplayRaceProblem has no
    // cause to refuse the distance below.
    r.distance = static_cast<std::uint16_t>(rig.t.game.tables.Race(r.scenario, r.raceIndex).Distance);
    for (std::size_t k = 0; k < 4; ++k) {
        r.fieldGenerator[k] = Word(bytes, 6 + 4 * k);
        r.raceGenerator[k] = Word(bytes, 22 + 4 * k);
    }
    // Byte 38 is scaled below 1 and then multiplied by 0, 1/3 or 2/3 in turn, so each carry stays
    // at or above 0 and below 2/3.
    for (std::size_t i = 0; i < r.stepCarry.size(); ++i) r.stepCarry[i] = bytes[38] / 256.0 * ((i % 3) / 3.0);
    for (std::size_t at = 39; at < bytes.size() && r.commands.size() < race::kMaxReplayTicks; ++at) {
        // The remainders keep each field within its three choices. For 13, bit 0 is set, the steer
        // is (6 & 3) % 3 = 2, and 13 >> 3 = 1 selects Whip::Shoulder.
        const std::uint8_t b = bytes[at];
        const Whip whips[] = {Whip::None, Whip::Shoulder, Whip::Full};
        r.commands.push_back(
            race::PackCommand({(b & 1) != 0, static_cast<Steer>(((b >> 1) & 3) % 3), whips[(b >> 3) % 3]}));
    }
    std::string error;
    const auto decoded = race::DecodeReplay(race::EncodeReplay(r), error);
    // A refusal with a reason ends the check as a pass, without playing anything. Four zero words
    // in one generator are such a case, since CheckReplay forbids accepting them.
    if (!decoded) return error.empty() ? "refused without a reason" : std::string();
    if (!(*decoded == r)) return "read back otherwise than written";

    Game& game = rig.t.game;
    if (!race::ReplayRaceProblem(game.tables, *decoded).empty()) return "the calendar's own race refused";
    if (!race::PlayReplayFile(game, *decoded, error)) return "refused a sound replay: " + error;
    // Each step of the replay's race is one of the loop's turns at most; the race cannot last
    // longer than its commands.
    // The title after it is built by the loop in stages of its own, a turn or two more.
    for (std::size_t turns = 0;
         game.state.ScreenMode == ScreenMode::Replay || game.state.ScreenMode == ScreenMode::Building;
         ++turns) {
        // The bound turns a replay that never finishes into a reported failure instead of a hang.
        // With one command it is 4 * 11 + 100 = 144.
        if (turns > 4 * (decoded->commands.size() + 10) + 100) return "the replay does not end";
        RunOnce(game, 500);
    }
    if (game.state.ScreenMode != ScreenMode::Title) return "the replay did not end on the title";
    const race::Field& f = race::FieldOf(game);
    // LastRunner is an index, so the field holds LastRunner + 1 runners and no more can have
    // finished.
    if (f.FinishedCount < 0 || f.FinishedCount > f.LastRunner + 1) return "a finished count out of range";
    // The flag gives no verdict here; it is cleared because the same game plays the next input.
    race::Keeper(game).desynchronised = false;
    return {};
}

// What the first parse returns is ignored, since arbitrary text may well draw complaints; only the
// values it leaves in read are carried through the rewrites.
std::string CheckSettings(Bytes bytes) {
    const std::string_view text = AsText(bytes);
    Settings read;
    ParseSettings(text, read);
    const std::string once = FormatSettings(read, text);
    Settings again;
    ParseSettings(once, again);
    if (!(again == read)) return "the rewritten file reads otherwise";
    // The second rewrite starts from the first one's output, so a rewrite that kept appending or
    // reordering lines would be caught here.
    if (FormatSettings(read, once) != once) return "a rewrite of the rewrite changed it";
    Settings fresh;
    if (!ParseSettings(FormatSettings(read), fresh).empty() || !(fresh == read))
        return "a fresh file does not read back cleanly";
    return {};
}

namespace {

// The cache's initialiser calls folder.Path(), so folder has to be declared first.
struct CacheRig {
    ScratchFolder folder;
    platform::PcmCache cache{folder.Path() + "cache"};
    CacheRig() { mkdir(cache.Folder().c_str(), 0700); }
};

}  // namespace

// Writes the input where the cache will look for it, loads it into a track, and judges the load by
// the frame count the track publishes. A failed load may still have published frames, and those
// are compared with the file as well.
std::string CheckMusicCache(Bytes bytes) {
    static CacheRig rig;
    // The header's key and length where there is one, so that the samples are reached.
    std::uint64_t key = 1, frames = 0;
    if (bytes.size() >= 24) {
        std::memcpy(&key, bytes.data() + 8, 8);
        std::memcpy(&frames, bytes.data() + 16, 8);
    }
    // The count comes from the input and sizes the track, so a huge one would ask for a huge
    // allocation. Beyond 200000 it is replaced by the number of four-byte frames the input could
    // hold.
    if (frames > 200000) frames = bytes.size() / 4;
    const std::string path = rig.cache.PathFor("Bgm_00", key);
    if (platform::WriteFileAtomically(path, {bytes}) != 0) return "could not write the input";
    platform::PcmTrack track(static_cast<std::size_t>(frames));
    const bool loaded = rig.cache.LoadInto("Bgm_00", key, track);
    const std::size_t ready = track.ready.load();
    if (ready > track.Frames()) return "published more frames than the track has";
    if (loaded && ready != track.Frames()) return "loaded without publishing every frame";
    // What is published is the file's last frames * 4 bytes, as they stand.
    const std::size_t body = track.Frames() * 4;
    if (ready > 0) {
        // Has to precede the comparison, whose offset bytes.size() - body would wrap around if the
        // body were larger. For a 32-byte file with two frames, body is 8 and the samples start at
        // byte 24.
        if (bytes.size() < body) return "published frames the file cannot hold";
        if (std::memcmp(track.samples.data(), bytes.data() + bytes.size() - body, ready * 4) != 0)
            return "published samples that are not the file's";
    }
    unlink(path.c_str());
    return {};
}

// Two NULs in a row make an empty argument, while an empty remainder after the last NUL adds none.
std::string CheckCommandLine(Bytes bytes) {
    std::vector<std::string> words{"zarvo"};
    std::string word;
    for (const std::uint8_t b : bytes) {
        if (b == 0) {
            words.push_back(word);
            word.clear();
            // Stops at 33 words, the program name included. The word in progress has just been
            // cleared, so nothing is added after the loop.
            if (words.size() > 32) break;
        } else {
            word += static_cast<char>(b);
        }
    }
    if (!word.empty()) words.push_back(word);
    // Pointers are collected only once words is complete, because a later push_back could move the
    // strings and leave earlier pointers dangling.
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    if (line.action == CommandLine::Action::Refuse)
        return line.refusal.empty() ? "refused without a reason" : "";
    if (!line.refusal.empty()) return "a reason without a refusal";
    Settings settings;
    // The options are laid over default settings, so the ranges tested next cover both the values
    // given and those left alone.
    ApplyOptions(line, settings);
    if (settings.scale < 0 || settings.scale > kMaxScale) return "a scale out of range";
    if (settings.volume < 0 || settings.volume > 100) return "a volume out of range";
    if (HelpText("/game/", "/data/", "").empty() || VersionText().empty()) return "no help or version";
    return {};
}

}  // namespace zarvo::fuzz
