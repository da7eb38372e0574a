// One running copy per user: an exclusive lock on a file in the runtime folder, held until
// the process ends (the kernel lets go of it even when the game is killed).
#pragma once

#include <string>

namespace zarvo::platform {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when the lock is ours (now or from an earlier call); false when another process
    // holds it. A lock file that cannot be opened at all does not stop the game.
    bool Acquire(const std::string& path);
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// $XDG_RUNTIME_DIR/zarvo-<uid>.lock, or the same name in /tmp when there is no runtime folder.
std::string DefaultInstanceLockPath();

}  // namespace zarvo::platform
