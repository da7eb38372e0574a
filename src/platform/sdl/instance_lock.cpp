#include "platform/sdl/instance_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zarvo::platform {

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) close(fd_);
}

bool InstanceLock::Acquire(const std::string& path) {
    if (fd_ >= 0) return true;
    // O_NOFOLLOW: in /tmp another user could plant a link under our name.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        std::fprintf(stderr, "zarvo: cannot open the lock file %s (%s); not checking for another copy\n",
                     path.c_str(), std::strerror(errno));
        return true;
    }
    int result;
    do {
        result = flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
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

std::string DefaultInstanceLockPath() {
    std::string folder = "/tmp";
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
        struct stat info {};
        if (stat(runtime, &info) == 0 && S_ISDIR(info.st_mode)) folder = runtime;
    }
    return folder + "/zarvo-" + std::to_string(getuid()) + ".lock";
}

}  // namespace zarvo::platform
