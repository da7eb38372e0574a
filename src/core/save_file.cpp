#include "core/save_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/game.hpp"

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

bool MakeFolders(const std::string& path) {
    std::string partial;
    std::size_t pos = 0;
    while (pos < path.size()) {
        const std::size_t next = path.find('/', pos + 1);
        partial = path.substr(0, next == std::string::npos ? path.size() : next);
        if (!partial.empty() && mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (next == std::string::npos) break;
        pos = next;
    }
    return true;
}

// base + "/zarvo/", made when needed; empty when it cannot be made or written.
std::string UsableDataFolder(std::string base) {
    while (base.size() > 1 && base.back() == '/') base.pop_back();  // "~/.data/" is fine too
    const std::string folder = base + "/zarvo/";
    struct stat info {};
    if (!MakeFolders(folder) || stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return {};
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
    // O_NONBLOCK: a named pipe in the file's place must not hang the game.
    const int fd = open((folder + kSaveFileName).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno != ENOENT) {
            read.state = SaveFileRead::State::Unreadable;
            read.problem = std::strerror(errno);
        }
        return read;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        read.state = SaveFileRead::State::Damaged;
        read.problem = "not a regular file";
        return read;
    }
    // The real file is 30 bytes; anything past a few kilobytes is not ours to read.
    std::string text(4096, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            read.state = SaveFileRead::State::Unreadable;
            read.problem = std::strerror(errno);
            close(fd);
            return read;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    const bool whole = static_cast<std::uint64_t>(info.st_size) <= got;
    close(fd);
    text.resize(got);
    read.progress = ParseSaveFile(text);
    if (whole && SaveFileIntact(text)) {
        read.state = SaveFileRead::State::Intact;
    } else {
        read.state = SaveFileRead::State::Damaged;
        read.problem = whole ? "not six numbers" : "far too long";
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
    // write removes, instead of a new one every time. Removing it first and then creating it
    // exclusively means whatever was planted there (a link, a pipe) is never written through.
    const std::string temp = path + ".new";
    int fd = -1;
    for (int attempt = 0; attempt < 2 && fd < 0; ++attempt) {
        if (unlink(temp.c_str()) != 0 && errno != ENOENT) return false;
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    const std::string text = FormatSaveFile(progress);
    bool ok = true;
    std::size_t written = 0;
    while (ok && written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            written += static_cast<std::size_t>(n);
    }
    // Readable by all whatever the umask, as the file always was; a file system that refuses
    // modes keeps the save all the same.
    (void)fchmod(fd, 0644);
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok && rename(temp.c_str(), path.c_str()) == 0) {
        // Make the rename itself durable.
        const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            fsync(dir);
            close(dir);
        }
        return true;
    }
    unlink(temp.c_str());
    return false;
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
