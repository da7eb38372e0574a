#include "core/settings.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "core/texts.hpp"
#include "platform/safe_file.hpp"

namespace zarvo {
namespace {

// One key of the file: how its value is read into the settings and written back.
struct Key {
    std::string_view name;
    bool (*read)(std::string_view value, Settings& settings);  // false: not a valid value
    std::string (*write)(const Settings& settings);
};

bool ReadWhole(std::string_view text, int min, int max, int& out) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < min || value > max) return false;
    out = value;
    return true;
}

// A whole number from Min to Max.
template <auto Field, int Min, int Max>
constexpr Key Number(std::string_view name) {
    return {name, [](std::string_view value, Settings& s) { return ReadWhole(value, Min, Max, s.*Field); },
            [](const Settings& s) { return std::to_string(s.*Field); }};
}

// A whole number from Min to Max, or "auto", kept as 0.
template <auto Field, int Min, int Max>
constexpr Key NumberOrAuto(std::string_view name) {
    return {name,
            [](std::string_view value, Settings& s) {
                if (value != "auto") return ReadWhole(value, Min, Max, s.*Field);
                s.*Field = 0;
                return true;
            },
            [](const Settings& s) { return s.*Field == 0 ? std::string("auto") : std::to_string(s.*Field); }};
}

// "on" or "off" (also yes/no, true/false, 1/0, as people write them).
template <auto Field>
constexpr Key Switch(std::string_view name) {
    return {name,
            [](std::string_view value, Settings& s) {
                if (value == "on" || value == "yes" || value == "true" || value == "1")
                    s.*Field = true;
                else if (value == "off" || value == "no" || value == "false" || value == "0")
                    s.*Field = false;
                else
                    return false;
                return true;
            },
            [](const Settings& s) { return std::string(s.*Field ? "on" : "off"); }};
}

// One of a list of words, each standing for one value.
template <auto Field, const auto& Words>
constexpr Key Choice(std::string_view name) {
    return {name,
            [](std::string_view value, Settings& s) {
                for (const auto& [word, choice] : Words) {
                    if (value == word) {
                        s.*Field = choice;
                        return true;
                    }
                }
                return false;
            },
            [](const Settings& s) {
                for (const auto& [word, choice] : Words) {
                    if (s.*Field == choice) return std::string(word);
                }
                return std::string(Words[0].first);
            }};
}

constexpr std::array<std::pair<std::string_view, DisplayChoice>, 2> kDisplayWords{{
    {"fullscreen", DisplayChoice::Fullscreen},
    {"window", DisplayChoice::Window},
}};

// "auto" or a language the game has.
constexpr Key LanguageKey(std::string_view name) {
    return {name,
            [](std::string_view value, Settings& s) {
                if (value != "auto" && !IsKnownLanguage(value)) return false;
                s.language = value;
                return true;
            },
            [](const Settings& s) { return s.language; }};
}

constexpr std::array kKeys{
    Choice<&Settings::display, kDisplayWords>("display"),
    NumberOrAuto<&Settings::scale, 1, kMaxScale>("scale"),
    Number<&Settings::volume, 0, 100>("volume"),
    Switch<&Settings::muted>("mute"),
    LanguageKey("language"),
};

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A word of the file as a message shows it: control bytes as "?", and not too long.
std::string Shown(std::string_view word) {
    std::string shown(word.substr(0, 40));
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return word.size() > 40 ? shown + "..." : shown;
}

// Why a line does nothing, or empty when it set its key.
std::string ReadLine(std::string_view line, Settings& settings) {
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return "not \"key = value\"";
    const std::string_view name = Trim(line.substr(0, equals));
    const std::string_view value = Trim(line.substr(equals + 1));
    for (const Key& key : kKeys) {
        if (key.name != name) continue;
        if (key.read(value, settings)) return {};
        return "\"" + Shown(value) + "\" is not a value " + std::string(name) + " can take";
    }
    return "unknown setting \"" + Shown(name) + "\"";
}

}  // namespace

std::string XdgFolder(const char* variable, const char* underHome) {
    const auto withoutSlashes = [](std::string path) {
        while (!path.empty() && path.back() == '/') path.pop_back();
        return path;
    };
    if (const char* xdg = std::getenv(variable); xdg && xdg[0] == '/') return withoutSlashes(xdg) + "/zarvo/";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        return withoutSlashes(home) + "/" + underHome + "/zarvo/";
    }
    return {};
}

std::string SettingsPath() {
    const std::string folder = XdgFolder("XDG_CONFIG_HOME", ".config");
    return folder.empty() ? folder : folder + "zarvo.conf";
}

std::string ParseSettings(std::string_view text, Settings& settings) {
    std::string first;
    int bad = 0;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        if (line.empty() || line[0] == '#') continue;
        const std::string problem = ReadLine(line, settings);
        if (problem.empty()) continue;
        if (bad++ == 0) first = "line " + std::to_string(number) + ": " + problem;
    }
    if (bad > 1) first += " (and " + std::to_string(bad - 1) + " more bad line" + (bad > 2 ? "s" : "") + ")";
    return first;
}

std::string FormatSettings(const Settings& settings, std::string_view previous) {
    std::string text;
    if (Trim(previous).empty()) {
        text = "# Zarvo's settings. The game rewrites this file when you change one in play.\n";
    }
    // The player's own lines stay where they were: comments, and keys this game does not know
    // (a newer one may). Each known key is written where it first stood; damaged lines go.
    std::array<bool, kKeys.size()> written{};
    while (!previous.empty()) {
        const std::size_t end = previous.find('\n');
        std::string_view line = previous.substr(0, end);
        previous = end == std::string_view::npos ? std::string_view{} : previous.substr(end + 1);
        // Written back with LF alone, however many CRs ended it: a second rewrite changes nothing.
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view trimmed = Trim(line);
        const std::size_t equals = trimmed.find('=');
        if (trimmed.empty() || trimmed[0] == '#') {
            text += std::string(line) + "\n";
            continue;
        }
        if (equals == std::string_view::npos) continue;
        const std::string_view name = Trim(trimmed.substr(0, equals));
        std::size_t index = 0;
        while (index < kKeys.size() && kKeys[index].name != name) ++index;
        if (index == kKeys.size()) {
            text += std::string(line) + "\n";
            continue;
        }
        if (!written[index]) text += std::string(name) + " = " + kKeys[index].write(settings) + "\n";
        written[index] = true;
    }
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        if (!written[i]) text += std::string(kKeys[i].name) + " = " + kKeys[i].write(settings) + "\n";
    }
    return text;
}

namespace {

enum class TextRead { Missing, Read, Failed };

// Our file is a few lines; one past this is not ours to read, nor to rewrite from a part.
constexpr std::size_t kMostBytes = 64 * 1024;

// The whole text of the file at `path`, or why it could not be read whole. Never blocks: a fifo
// or a device in the file's place must not hold the start-up.
TextRead ReadText(const std::string& path, std::string& text, std::string& problem) {
    std::vector<std::uint8_t> bytes;
    int error = 0;
    switch (platform::ReadRegularFile(path, kMostBytes, bytes, &error)) {
        case platform::FileRead::Ok:
            text.assign(bytes.begin(), bytes.end());
            return TextRead::Read;
        case platform::FileRead::Missing:
            if (error == ENOENT || error == ENOTDIR) return TextRead::Missing;
            problem = error == EAGAIN ? "it changed while being read" : std::strerror(error);
            return TextRead::Failed;
        case platform::FileRead::NotAFile:
            problem = "not a file";
            return TextRead::Failed;
        case platform::FileRead::TooLarge:
            problem = "larger than 64 KiB";
            return TextRead::Failed;
    }
    return TextRead::Failed;
}

}  // namespace

Settings ReadSettings(const std::string& path, bool* keepable) {
    Settings settings;
    if (keepable) *keepable = !path.empty();
    std::string text, problem;
    if (path.empty()) return settings;
    switch (ReadText(path, text, problem)) {
        case TextRead::Missing:
            return settings;
        case TextRead::Failed:
            // What the player wrote there may be all they have: it stays as it is.
            std::fprintf(stderr,
                         "zarvo: cannot read the settings in %s (%s); using the defaults, and changes made "
                         "in play are not kept so that the file stays as it is\n",
                         path.c_str(), problem.c_str());
            if (keepable) *keepable = false;
            return settings;
        case TextRead::Read:
            break;
    }
    if (const std::string bad = ParseSettings(text, settings); !bad.empty()) {
        std::fprintf(stderr, "zarvo: %s, %s; ignored\n", path.c_str(), bad.c_str());
    }
    return settings;
}

std::string WriteSettings(const std::string& where, const Settings& settings) {
    // A file linked from elsewhere (a folder of dotfiles) is replaced where it really is, so the
    // link stays.
    std::string path = where;
    if (struct stat info{}; lstat(where.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* real = realpath(where.c_str(), nullptr)) {
            path = real;
            std::free(real);
        }
    }
    const std::size_t slash = path.rfind('/');
    if (path.empty() || slash == std::string::npos) return "no folder for the settings";
    const std::string folder = path.substr(0, slash);
    if (!folder.empty() && !platform::MakeFolders(folder, 0700))
        return "cannot make " + folder + ": " + std::strerror(errno);
    // The file is read again, not remembered from the start: the player may have edited it
    // since. One that cannot be read whole is never replaced.
    std::string previous, problem;
    if (ReadText(path, previous, problem) == TextRead::Failed)
        return "cannot write " + path + " without losing what it holds (" + problem + ")";
    if (const int error = platform::WriteFileAtomically(path, FormatSettings(settings, previous)); error != 0)
        return "cannot write " + path + ": " + std::strerror(error);
    return {};
}

}  // namespace zarvo
