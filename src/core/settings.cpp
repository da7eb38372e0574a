#include "core/settings.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/texts.hpp"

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

bool MakeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string partial = folder.substr(0, slash);
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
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
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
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

enum class FileRead { Missing, Read, Failed };

// The text of the file at `path`, at most 64 KiB of it: our file is a few lines, and past that
// it is not ours while what came before still counts. Says on stderr why when it fails.
FileRead ReadText(const std::string& path, std::string& text) {
    // Not blocking: a fifo or a device in the file's place must not hold the start-up.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return FileRead::Missing;
        std::fprintf(stderr, "zarvo: cannot read the settings in %s (%s); using the defaults\n", path.c_str(),
                     std::strerror(errno));
        return FileRead::Failed;
    }
    if (struct stat info{}; fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fprintf(stderr, "zarvo: %s is not a file; using the default settings\n", path.c_str());
        close(fd);
        return FileRead::Failed;
    }
    text.assign(64 * 1024, '\0');
    std::size_t size = 0;
    bool failed = false;
    while (size < text.size()) {
        const ssize_t n = read(fd, text.data() + size, text.size() - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        size += static_cast<std::size_t>(n);
    }
    const int readError = errno;
    close(fd);
    text.resize(failed ? 0 : size);
    if (!failed) return FileRead::Read;
    std::fprintf(stderr, "zarvo: cannot read the settings in %s (%s); using the defaults\n", path.c_str(),
                 std::strerror(readError));
    return FileRead::Failed;
}

}  // namespace

Settings ReadSettings(const std::string& path) {
    Settings settings;
    std::string text;
    if (path.empty() || ReadText(path, text) != FileRead::Read) return settings;
    if (const std::string problem = ParseSettings(text, settings); !problem.empty()) {
        std::fprintf(stderr, "zarvo: %s, %s; ignored\n", path.c_str(), problem.c_str());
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
    if (!folder.empty() && !MakeFolders(folder)) return "cannot make " + folder + ": " + std::strerror(errno);
    // The file is read again, not remembered from the start: the player may have edited it since.
    std::string previous;
    {
        struct stat info {};
        if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ReadText(path, previous);
    }
    // A fresh name each time, created exclusively, so no other file is ever written through.
    std::string temp = path + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return "cannot write in " + folder + ": " + std::strerror(errno);
    bool ok = WriteAll(fd, FormatSettings(settings, previous)) && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        return "cannot write " + path + ": " + std::strerror(error);
    }
    // Make the rename itself durable.
    if (const int dir = open(folder.empty() ? "/" : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return {};
}

}  // namespace zarvo
