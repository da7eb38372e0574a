// One running copy per save file: an exclusive lock on a file, held until the process ends (the
// kernel lets go of it even when the game is killed).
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
    // holds it. A lock file that cannot be opened, or that belongs to someone else, does not
    // stop the game: it runs without the check and says so.
    bool Acquire(const std::string& path);
    bool Held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// Where the lock for the save file in `saveFolder` lives: "zarvo.lock" in that folder itself,
// so that every copy playing on one save file meets the same lock whatever its environment;
// when that folder is unusable, a name keyed to it in $XDG_RUNTIME_DIR or
// $XDG_CACHE_HOME/zarvo/. Never a folder others can write to (/tmp). Empty when none will do.
std::string InstanceLockPath(const std::string& saveFolder);

}  // namespace zarvo::platform
