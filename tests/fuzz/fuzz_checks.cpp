#include "fuzz/fuzz_checks.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "core/save_file.hpp"
#include "data/horse_record.hpp"
#include "platform/bmp.hpp"
#include "platform/fake_platform.hpp"
#include "platform/midi_length.hpp"
#include "present/primitives.hpp"
#include "present/window.hpp"
#include "race/replay_file.hpp"
#include "text/utf8.hpp"

namespace zarvo::fuzz {
namespace {

std::string_view AsText(Bytes bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A program folder of our own for the loader, made once per process and removed at exit.
class ScratchFolder {
  public:
    ScratchFolder() {
        const char* shm = "/dev/shm";
        std::string base = access(shm, W_OK) == 0 ? shm : std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/zarvo-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern + "/";
        std::filesystem::create_directory(path_ + "Data");
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

struct LoaderRig {
    ScratchFolder folder;
    platform::FakePlatform platform;
    present::Window window{platform};
};

}  // namespace

std::string CheckSaveFile(Bytes bytes) {
    const Progress progress = ParseSaveFile(AsText(bytes));
    const std::string written = FormatSaveFile(progress);
    if (ParseSaveFile(written) != progress) return "the written file reads back differently: " + written;
    if (!SaveFileIntact(written)) return "the written file does not read as intact: " + written;
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = written.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
    if (lines != 6) return "the written file has " + std::to_string(lines) + " lines";
    return {};
}

std::string CheckBmp(Bytes bytes) {
    const auto picture = platform::DecodeBmp(bytes);
    if (!picture) return {};
    if (picture->width <= 0 || picture->height <= 0 || picture->width > platform::kMaxPictureSide ||
        picture->height > platform::kMaxPictureSide) {
        return "accepted a " + std::to_string(picture->width) + " x " + std::to_string(picture->height) +
               " picture";
    }
    const std::size_t area = static_cast<std::size_t>(picture->width) * picture->height;
    if (picture->pixels.size() != area) return "pixel count does not match the size";
    // Every pixel takes at least a byte of the file, so a picture larger than its file was made up.
    if (area > bytes.size()) return "more pixels than the file has bytes";
    for (std::uint32_t p : picture->pixels) {
        if (p > 0xFFFFFF) return "a pixel with bits above 0xFFFFFF";
    }
    return {};
}

std::string CheckPictureLoader(Bytes bytes) {
    static LoaderRig rig;  // one window for every input; its folder goes at exit
    const std::string& appPath = rig.folder.Path();
    {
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
    if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) {
        return "accepted bytes it would not write itself";
    }
    for (const std::uint8_t c : replay->commands) {
        if (!race::UnpackCommand(c)) return "accepted a command out of range";
    }
    return {};
}

}  // namespace zarvo::fuzz
