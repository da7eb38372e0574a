/*
 * Picks a path for the lock file and takes an exclusive flock on it without waiting.
 * InstanceLockPath prefers the save folder, then per-user folders, and its empty result makes
 * Acquire go on without a lock. Acquire returns false only when the lock is already taken, so true
 * alone does not mean it is held; fd_ is set only on success, and the destructor closes it.
 */
#include "platform/sdl/instance_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/safe_file.hpp"

namespace zarvo::platform {

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) close(fd_);
}

bool InstanceLock::Acquire(const std::string& path) {
    // A flock belongs to one opening of the file, so opening the path again would run into the
    // lock we already hold.
    if (fd_ >= 0) return true;
    if (path.empty()) {
        std::fprintf(stderr, "zarvo: no private folder for the lock file; not checking for another copy\n");
        return true;
    }
    // O_NOFOLLOW: nobody gets us to create or lock a file elsewhere through a planted link.
    const int fd =
        open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0) {
        std::fprintf(stderr, "zarvo: cannot open the lock file %s (%s); not checking for another copy\n",
                     path.c_str(), std::strerror(errno));
        return true;
    }
    // A lock file someone else made could be held by them to keep the game from starting.
    struct stat info {};
    // fstat looks at the file that was really opened, whatever the path may name by now.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
        close(fd);
        std::fprintf(stderr,
                     "zarvo: the lock file %s is not a file of yours; not checking for another copy\n",
                     path.c_str());
        return true;
    }
    int result;
    do {
        result = flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // close may change errno, so the reason for the failure is kept first.
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) return false;
        std::fprintf(stderr, "zarvo: cannot lock %s (%s); not checking for another copy\n", path.c_str(),
                     std::strerror(error));
        return true;
    }
    fd_ = fd;
    return true;
}

namespace {

// A folder of ours that nobody else can write into and we can, or false.
bool LockFolder(const std::string& folder) {
    return PrivateFolder(folder) && access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// FNV-1a: a short name that tells two save folders apart.
std::string FolderKey(const std::string& folder) {
    std::uint64_t hash = 1469598103934665603ULL;
    for (unsigned char c : folder) hash = (hash ^ c) * 1099511628211ULL;
    // Sixteen hex digits and the closing zero.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace

std::string InstanceLockPath(const std::string& saveFolder) {
    // The slash is added before hashing, so "saves" and "saves/" give the same key.
    const std::string save = WithSlash(saveFolder);
    if (LockFolder(save)) return save + "zarvo.lock";
    const std::string name = "zarvo-" + FolderKey(save) + ".lock";
    // Only absolute paths count: a relative one would depend on the working directory, and two
    // copies could lock different files.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
        if (const std::string folder = WithSlash(runtime); LockFolder(folder)) return folder + name;
    }
    std::string cache;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] == '/') {
        cache = WithSlash(xdg);
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        cache = WithSlash(home) + ".cache/";
    }
    if (cache.empty()) return {};
    // Failures of mkdir are ignored because the folder may already exist; LockFolder decides at
    // the end whether the result can be used.
    mkdir(cache.c_str(), 0700);
    const std::string folder = cache + "zarvo/";
    mkdir(folder.c_str(), 0700);
    return LockFolder(folder) ? folder + name : std::string{};
}

}  // namespace zarvo::platform
