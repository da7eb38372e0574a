#include "platform/safe_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace zarvo::platform {
namespace {

// O_NONBLOCK: a named pipe opens at once instead of waiting for a writer. O_NOCTTY: a terminal
// in a file's place does not become ours.
int OpenForReading(const std::string& path) {
    return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

// Reads up to `size` bytes; the count read, or -1 with errno on a read error.
ssize_t ReadUpTo(int fd, std::uint8_t* into, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = read(fd, into + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void SyncFolder(const std::string& folder) {
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    fsync(dir);
    close(dir);
}

// The process id in a temporary's name, or 0 when the name is not one of ours.
pid_t TemporaryOwner(std::string_view name) {
    const auto digits = [](std::string_view text) -> pid_t {
        if (text.empty() || text.size() > 9) return 0;
        pid_t pid = 0;
        for (const char c : text) {
            if (c < '0' || c > '9') return 0;
            pid = pid * 10 + (c - '0');
        }
        return pid;
    };
    // ".writing-PID.tmp": the replays' before.
    if (name.starts_with(".writing-") && name.ends_with(".tmp"))
        return digits(name.substr(9, name.size() - 9 - 4));
    const std::size_t tmp = name.rfind(".tmp");
    if (tmp == std::string_view::npos || tmp == 0) return 0;
    // ".NAME.tmpPID", and "NAME.pcm.tmpPID", the music cache's before.
    if (name[0] != '.' && !name.substr(0, tmp).ends_with(".pcm")) return 0;
    return digits(name.substr(tmp + 4));
}

}  // namespace

FileRead ReadRegularFile(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out,
                         int* error) {
    out.clear();
    if (error) *error = 0;
    const int fd = OpenForReading(path);
    if (fd < 0) {
        if (error) *error = errno;
        return FileRead::Missing;
    }
    struct stat info {};
    FileRead result = FileRead::Ok;
    int failure = 0;
    if (fstat(fd, &info) != 0) {
        failure = errno;
        result = FileRead::Missing;
    } else if (!S_ISREG(info.st_mode)) {
        result = FileRead::NotAFile;
    } else if (static_cast<std::uint64_t>(info.st_size) > limit) {
        result = FileRead::TooLarge;
    } else {
        out.resize(static_cast<std::size_t>(info.st_size));
        const ssize_t got = ReadUpTo(fd, out.data(), out.size());
        std::uint8_t more = 0;
        if (got < 0) {
            failure = errno;
            result = FileRead::Missing;
        } else if (static_cast<std::size_t>(got) != out.size() || ReadUpTo(fd, &more, 1) != 0) {
            // A file that shrank or grew under us is not the file we meant to read.
            failure = EAGAIN;
            result = FileRead::Missing;
        }
    }
    close(fd);
    if (result != FileRead::Ok) out.clear();
    if (error) *error = failure;
    return result;
}

FileRead ReadFileHead(const std::string& path, std::size_t count, std::vector<std::uint8_t>& out) {
    out.clear();
    const int fd = OpenForReading(path);
    if (fd < 0) return FileRead::Missing;
    struct stat info {};
    FileRead result = FileRead::Ok;
    if (fstat(fd, &info) != 0) {
        result = FileRead::Missing;
    } else if (!S_ISREG(info.st_mode)) {
        result = FileRead::NotAFile;
    } else {
        out.resize(count);
        const ssize_t got = ReadUpTo(fd, out.data(), out.size());
        if (got < 0) {
            result = FileRead::Missing;
            out.clear();
        } else {
            out.resize(static_cast<std::size_t>(got));
        }
    }
    close(fd);
    return result;
}

std::string TemporaryNameFor(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + ".tmp" + std::to_string(getpid());
}

int WriteFileAtomically(const std::string& path, std::initializer_list<std::span<const std::uint8_t>> parts,
                        const FileWrite& how) {
    if (path.empty() || path.back() == '/') return EINVAL;
    const std::string temp = how.temporary.empty() ? TemporaryNameFor(path) : how.temporary;
    // Created exclusively without following a link: whatever stands at the name is removed
    // first, so a link planted there is replaced, not written through, and a pipe never opened.
    int fd = -1;
    for (int attempt = 0; attempt < 2 && fd < 0; ++attempt) {
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) break;
        if (errno != EEXIST) return errno;
        if (unlink(temp.c_str()) != 0 && errno != ENOENT) return errno;
    }
    if (fd < 0) return EEXIST;
    bool ok = true;
    for (const auto part : parts) ok = ok && WriteAll(fd, part);
    int error = ok ? 0 : errno;
    // A file system that refuses modes keeps the file all the same.
    (void)fchmod(fd, how.mode);
    if (ok && fsync(fd) != 0) {
        ok = false;
        error = errno;
    }
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && how.replace && rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (ok && !how.replace && link(temp.c_str(), path.c_str()) != 0) {
        // link() never replaces what is there; where a file system has no hard links, a rename
        // that refuses to replace does the same.
        error = errno;
        ok = error != EEXIST &&
             renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0;
        if (!ok && error != EEXIST) error = errno;
    }
    unlink(temp.c_str());
    if (!ok) return error != 0 ? error : EIO;
    SyncFolder(FolderOf(path));
    return 0;
}

int WriteFileAtomically(const std::string& path, std::string_view text, const FileWrite& how) {
    return WriteFileAtomically(
        path,
        {std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())},
        how);
}

bool MakeFolders(const std::string& folder, mode_t mode) {
    if (folder.empty()) return false;
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string partial = folder.substr(0, slash);
        if (!partial.empty() && mkdir(partial.c_str(), mode) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos || slash + 1 >= folder.size()) break;
    }
    struct stat info {};
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool PrivateFolder(const std::string& folder) {
    struct stat info {};
    return !folder.empty() && stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

void RemoveStaleTemporaries(const std::string& folder) {
    if (!PrivateFolder(folder)) return;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    const int fd = dirfd(dir);
    const std::time_t now = std::time(nullptr);
    const pid_t self = getpid();
    // A folder of a hundred thousand files costs no more than this many looks.
    constexpr int kMostEntries = 4096;
    int seen = 0;
    while (const dirent* e = readdir(dir)) {
        if (++seen > kMostEntries) break;
        const pid_t pid = TemporaryOwner(e->d_name);
        if (pid <= 0 || pid == self) continue;
        struct stat info {};
        if (fstatat(fd, e->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != geteuid()) {
            continue;
        }
        // A live process of that number may be another copy mid-write, or a stranger that
        // took the number over: a day later it is stale all the same.
        const bool gone = kill(pid, 0) != 0 && errno == ESRCH;
        if (gone || now - info.st_mtim.tv_sec > 24 * 60 * 60) unlinkat(fd, e->d_name, 0);
    }
    closedir(dir);
}

}  // namespace zarvo::platform
