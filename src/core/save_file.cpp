#include "core/save_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/game.hpp"

namespace zarvo {

std::string FormatSaveFile(const Progress& progress) {
    std::string text;
    for (std::uint8_t value : progress) text += " " + std::to_string(value) + " \r\n";
    return text;
}

Progress ParseSaveFile(std::string_view text) {
    Progress progress{};
    std::size_t pos = 0;
    for (std::size_t line = 0; line < progress.size() && pos <= text.size(); ++line) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view row = text.substr(pos, end - pos);
        pos = end + 1;
        const auto first = row.find_first_not_of(" \t\r");
        if (first == std::string_view::npos) continue;
        const auto last = row.find_last_not_of(" \t\r");
        row = row.substr(first, last - first + 1);
        if (row.size() > 4) continue;
        int value = 0;
        bool ok = !row.empty();
        for (char c : row) {
            if (c < '0' || c > '9') {
                ok = false;
                break;
            }
            value = value * 10 + (c - '0');
        }
        if (ok && value <= 255) progress[line] = static_cast<std::uint8_t>(value);
    }
    return progress;
}

bool SaveFileIntact(std::string_view text) {
    std::size_t pos = 0;
    for (int line = 0; line < 6; ++line) {
        if (pos >= text.size()) return false;
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view row = text.substr(pos, end - pos);
        pos = end + 1;
        const auto first = row.find_first_not_of(" \t\r");
        if (first == std::string_view::npos) return false;
        row = row.substr(first, row.find_last_not_of(" \t\r") - first + 1);
        if (row.size() > 3 || row.find_first_not_of("0123456789") != std::string_view::npos) return false;
        if (std::stoi(std::string(row)) > 255) return false;
    }
    return true;
}

namespace {

bool FolderWritable(const std::string& folder) { return !folder.empty() && access(folder.c_str(), W_OK | X_OK) == 0; }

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

}  // namespace

std::string ChooseSaveFolder(const std::string& appPath) {
    if (FolderWritable(appPath)) return appPath;
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        base = std::string(home) + "/.local/share";
    } else {
        return {};
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();  // "~/.data/" is fine too
    const std::string folder = base + "/zarvo/";
    if (!MakeFolders(folder) || !FolderWritable(folder)) return {};
    return folder;
}

bool SaveFileExists(const std::string& folder) {
    struct stat info{};
    return !folder.empty() && stat((folder + kSaveFileName).c_str(), &info) == 0;
}

std::optional<Progress> ReadSaveFile(const std::string& folder, bool* damaged) {
    if (folder.empty()) return std::nullopt;
    std::ifstream in(folder + kSaveFileName, std::ios::binary);
    if (!in) return std::nullopt;
    // The real file is 30 bytes; anything past a few kilobytes is not ours to read.
    std::string text(4096, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (damaged) *damaged = !SaveFileIntact(text);
    return ParseSaveFile(text);
}

bool WriteSaveFile(const std::string& folder, const Progress& progress) {
    if (folder.empty()) return false;
    const std::string path = folder + kSaveFileName;
    // One fixed temporary name: a write cut short by a kill is overwritten by the next one
    // instead of leaving a new stray file every time.
    const std::string temp = path + ".new";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::string text = FormatSaveFile(progress);
    bool ok = true;
    std::size_t written = 0;
    while (ok && written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else written += static_cast<std::size_t>(n);
    }
    ok = ok && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok && rename(temp.c_str(), path.c_str()) == 0) {
        // Make the rename itself durable.
        const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (dir >= 0) {
            fsync(dir);
            close(dir);
        }
        return true;
    }
    unlink(temp.c_str());
    return false;
}

void SaveProgress(Game& game) {
    if (WriteSaveFile(game.saveFolder, game.state.ScenarioProgress)) return;
    if (!game.saveWarned) {
        std::fprintf(stderr, "zarvo: cannot write the save file in %s\n",
                     game.saveFolder.empty() ? "any folder" : game.saveFolder.c_str());
        game.saveWarned = true;
    }
}

}  // namespace zarvo
