#include "core/save_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/game.hpp"
#include "platform/safe_file.hpp"

namespace zarvo {

std::string FormatSaveFile(const Progress& progress) {
    std::string text;
    for (std::uint8_t value : progress) text += " " + std::to_string(value) + " \r\n";
    return text;
}

namespace {

// One line's number: blanks around it allowed, leading zeros too ("0001" is 1). -1 for a blank
// line, -2 for anything that is not a number 0..255.
int LineValue(std::string_view row) {
    const auto first = row.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return -1;
    row = row.substr(first, row.find_last_not_of(" \t\r") - first + 1);
    int value = 0;
    for (char c : row) {
        if (c < '0' || c > '9') return -2;
        value = value * 10 + (c - '0');
        if (value > 255) return -2;
    }
    return value;
}

// Calls `row` for each of the first six lines; false from it stops.
template <typename Row>
void ForEachLine(std::string_view text, Row row) {
    std::size_t pos = 0;
    for (std::size_t line = 0; line < 6; ++line) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const bool present = pos < text.size();
        if (!row(line, present ? text.substr(pos, end - pos) : std::string_view{}, present)) return;
        pos = end + 1;
    }
}

}  // namespace

Progress ParseSaveFile(std::string_view text) {
    Progress progress{};
    ForEachLine(text, [&](std::size_t line, std::string_view row, bool) {
        const int value = LineValue(row);
        if (value >= 0) progress[line] = static_cast<std::uint8_t>(value);
        return true;
    });
    return progress;
}

bool SaveFileIntact(std::string_view text) {
    bool intact = true;
    ForEachLine(text, [&](std::size_t, std::string_view row, bool present) {
        intact = present && LineValue(row) >= 0;
        return intact;
    });
    return intact;
}

Progress MergeProgress(const Progress& a, const Progress& b) {
    Progress merged{};
    for (std::size_t i = 0; i < merged.size(); ++i) merged[i] = std::max(a[i], b[i]);
    return merged;
}

namespace {

bool FolderWritable(const std::string& folder) {
    return !folder.empty() && access(folder.c_str(), W_OK | X_OK) == 0;
}

// base + "/zarvo/", made when needed; empty when it cannot be made or written.
std::string UsableDataFolder(std::string base) {
    while (base.size() > 1 && base.back() == '/') base.pop_back();  // "~/.data/" is fine too
    const std::string folder = base + "/zarvo/";
    struct stat info {};
    if (!platform::MakeFolders(folder, 0755) || stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return {};
    return FolderWritable(folder) ? folder : std::string{};
}

}  // namespace

std::string ChooseSaveFolder(const std::string& appPath, bool installed) {
    if (!installed && FolderWritable(appPath)) return appPath;
    // An unusable $XDG_DATA_HOME (relative, a file, unwritable) is passed over for the default.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        if (std::string folder = UsableDataFolder(xdg); !folder.empty()) return folder;
    }
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        std::string base = home;
        while (base.size() > 1 && base.back() == '/') base.pop_back();
        return UsableDataFolder(base + "/.local/share");
    }
    return {};
}

bool SaveFileExists(const std::string& folder) {
    struct stat info {};
    return !folder.empty() && lstat((folder + kSaveFileName).c_str(), &info) == 0;
}

SaveFileRead InspectSaveFile(const std::string& folder) {
    SaveFileRead read;
    if (folder.empty()) return read;
    const std::string path = folder + kSaveFileName;
    // The real file is 30 bytes; anything past a few kilobytes is not ours to read whole, but
    // its start is the best reading there is.
    constexpr std::size_t kMostBytes = 4096;
    std::vector<std::uint8_t> bytes;
    int error = 0;
    switch (platform::ReadRegularFile(path, kMostBytes, bytes, &error)) {
        case platform::FileRead::Ok:
            break;
        case platform::FileRead::Missing:
            if (error != ENOENT) {
                read.state = SaveFileRead::State::Unreadable;
                read.problem = error == EAGAIN ? "it changed while being read" : std::strerror(error);
            }
            return read;
        case platform::FileRead::NotAFile:
            read.state = SaveFileRead::State::Damaged;
            read.problem = "not a regular file";
            return read;
        case platform::FileRead::TooLarge:
            platform::ReadFileHead(path, kMostBytes, bytes);
            read.state = SaveFileRead::State::Damaged;
            read.problem = "far too long";
            read.progress = ParseSaveFile({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
            return read;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    read.progress = ParseSaveFile(text);
    if (SaveFileIntact(text)) {
        read.state = SaveFileRead::State::Intact;
    } else {
        read.state = SaveFileRead::State::Damaged;
        read.problem = "not six numbers";
    }
    return read;
}

std::optional<Progress> ReadSaveFile(const std::string& folder, bool* damaged) {
    const SaveFileRead read = InspectSaveFile(folder);
    if (damaged) *damaged = read.state == SaveFileRead::State::Damaged;
    if (read.state == SaveFileRead::State::Intact || read.state == SaveFileRead::State::Damaged)
        return read.progress;
    return std::nullopt;
}

bool WriteSaveFile(const std::string& folder, const Progress& progress) {
    if (folder.empty()) return false;
    const std::string path = folder + kSaveFileName;
    // One fixed temporary name: a write cut short by a kill leaves one stray file that the next
    // write removes, instead of a new one every time. Readable by all whatever the umask, as
    // the file always was.
    platform::FileWrite how;
    how.mode = 0644;
    how.temporary = path + ".new";
    return platform::WriteFileAtomically(path, FormatSaveFile(progress), how) == 0;
}

std::string KeepSaveFileCopy(const std::string& folder) {
    if (folder.empty()) return {};
    const std::string path = folder + kSaveFileName;
    for (int number = 1; number < 100; ++number) {
        const std::string copy = path + ".bak" + (number == 1 ? "" : "." + std::to_string(number));
        // A second name for the same file: the save itself stays where it is until the new one
        // replaces it, and an existing copy is never overwritten.
        if (link(path.c_str(), copy.c_str()) == 0) return copy;
        if (errno == EEXIST) continue;
        if (errno == ENOENT) return {};
        // No hard links here (or a folder in the file's place): move it aside instead.
        if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, copy.c_str(), RENAME_NOREPLACE) == 0) return copy;
        if (errno == EEXIST) continue;
        return {};
    }
    return {};
}

namespace {

void CannotWrite(Game& game) {
    if (game.saveWarned) return;
    std::fprintf(stderr, "zarvo: cannot write the save file in %s\n",
                 game.saveFolder.empty() ? "any folder" : game.saveFolder.c_str());
    game.saveWarned = true;
}

// A file the player cannot read may hold all their progress: it is left alone, and the game
// plays on without saving rather than replace it with what little it knows.
void TellUnreadable(Game& game, const SaveFileRead& read) {
    const std::string path = game.saveFolder + kSaveFileName;
    std::fprintf(stderr,
                 "zarvo: cannot read the save file %s (%s); playing without saving so that it is kept. "
                 "Make it readable (chmod u+rw '%s') and start again\n",
                 path.c_str(), read.problem.c_str(), path.c_str());
    game.saveBlocked = true;
}

}  // namespace

Progress LoadProgress(Game& game) {
    const SaveFileRead read = InspectSaveFile(game.saveFolder);
    if (read.state == SaveFileRead::State::Unreadable) TellUnreadable(game, read);
    if (read.state == SaveFileRead::State::Damaged) {
        std::fprintf(
            stderr,
            "zarvo: the save file %s%s is damaged (%s); what it no longer shows counts as not cleared\n",
            game.saveFolder.c_str(), kSaveFileName, read.problem.c_str());
    }
    Progress progress = read.progress;
    // A copy left by an earlier run in the program folder (since made read-only, or written by
    // root) still counts.
    if (!game.oldSaveFolder.empty())
        progress = MergeProgress(progress, InspectSaveFile(game.oldSaveFolder).progress);
    return progress;
}

void SaveProgress(Game& game) {
    if (game.saveBlocked) return;
    if (game.saveFolder.empty()) {
        CannotWrite(game);
        return;
    }
    // Another copy (or a hand) may have changed the file since: what it records is kept too.
    const SaveFileRead disk = InspectSaveFile(game.saveFolder);
    if (disk.state == SaveFileRead::State::Unreadable) {
        TellUnreadable(game, disk);
        return;
    }
    if (disk.state == SaveFileRead::State::Damaged) {
        const std::string copy = KeepSaveFileCopy(game.saveFolder);
        if (copy.empty()) {
            std::fprintf(stderr,
                         "zarvo: cannot keep a copy of the damaged save file %s%s; leaving it as it is\n",
                         game.saveFolder.c_str(), kSaveFileName);
            game.saveBlocked = true;
            return;
        }
        std::fprintf(stderr, "zarvo: the damaged save file is kept as %s\n", copy.c_str());
    }
    if (disk.state != SaveFileRead::State::Absent) {
        game.state.ScenarioProgress = MergeProgress(game.state.ScenarioProgress, disk.progress);
    }
    if (!WriteSaveFile(game.saveFolder, game.state.ScenarioProgress)) CannotWrite(game);
}

}  // namespace zarvo
