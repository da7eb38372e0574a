/*
 * Checks which process gets the game's lock and in which folder the lock file goes. Forked
 * children play the other copies of the game; a child that must keep the lock sends one byte
 * through a pipe once it has tried, then sleeps until it is killed. The parent reads that byte
 * before making its own attempt, so the order is fixed. Environment variables are process-wide, so
 * the parent changes them through an object that puts the old value back.
 */
#include "platform/sdl/instance_lock.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "support/test_game.hpp"

namespace zarvo::platform {
namespace {

// Runs Acquire on `path` in a child process: true when the child got the lock.
bool ChildAcquires(const std::string& path) {
    const pid_t child = fork();
    if (child == 0) {
        InstanceLock lock;
        // _exit skips the exit handlers and buffered output copied from the parent. The exit code
        // is the only answer sent back, and a child ended by a signal counts as refused.
        _exit(lock.Acquire(path) ? 0 : 3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(InstanceLock, ASecondCopyIsRefusedWhileTheFirstRuns) {
    test::TempFolder folder;
    const std::string path = folder.Path() + "zarvo.lock";
    {
        InstanceLock first;
        ASSERT_TRUE(first.Acquire(path));
        EXPECT_TRUE(first.Acquire(path)) << "asking again in the same copy keeps the lock";
        EXPECT_FALSE(ChildAcquires(path));
    }
    EXPECT_TRUE(ChildAcquires(path)) << "the lock goes with its holder";
}

TEST(InstanceLock, AKilledCopyLeavesNoStaleLock) {
    test::TempFolder folder;
    const std::string path = folder.Path() + "zarvo.lock";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        InstanceLock lock;
        const char answer = lock.Acquire(path) ? 'y' : 'n';
        (void)!write(ready[1], &answer, 1);
        // The lock is still held here and its destructor will not run: SIGKILL ends the process
        // inside pause, so only the process's death can free the lock.
        pause();
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    InstanceLock mine;
    EXPECT_FALSE(mine.Acquire(path));
    kill(holder, SIGKILL);
    // kill only sends the signal. Waiting for the holder to be gone makes sure its descriptors are
    // closed before the next attempt.
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(mine.Acquire(path));
    close(ready[0]);
    close(ready[1]);
}

// Sets an environment variable for the life of the object (unset when `value` is null).
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string because the setenv below may overwrite or free the text getenv
        // points to. An unset variable leaves saved_ empty, and the destructor then unsets it
        // again.
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would restore the variable a second time, perhaps after a later change.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> saved_;
};

std::string Folder(const test::TempFolder& root, const std::string& name, mode_t mode) {
    const std::string path = root.Path() + name + "/";
    mkdir(path.c_str(), 0700);
    // mkdir's mode is cut by the umask, so 01777 could come out as 01755; chmod sets the bits
    // exactly.
    chmod(path.c_str(), mode);
    return path;
}

// Another user who can write where the lock lives can make it and hold it, and every start
// would end silently: the lock stays out of such folders.
TEST(InstanceLock, NeverLivesWhereOthersCanWrite) {
    test::TempFolder root;
    const std::string save = Folder(root, "save", 0755);
    const std::string shared = Folder(root, "shared", 01777);
    const std::string groupShared = Folder(root, "group", 02775);
    const std::string runtime = Folder(root, "run", 0700);
    const std::string openRuntime = Folder(root, "openrun", 01777);
    const std::string missingRuntime = root.Path() + "missing-run";
    const std::string cache = root.Path() + "cache/";
    const ScopedEnv cacheHome("XDG_CACHE_HOME", cache.c_str());
    struct Case {
        std::string saveFolder;
        const char* runtimeDir;
        std::string expectFolder;  // where the lock must be
    };
    // The save folder wins when only its owner can write there, then an absolute, existing runtime
    // folder that is equally closed, then the cache folder. A save folder that does not exist is
    // passed over too.
    const Case cases[] = {
        {save, runtime.c_str(), save},
        {save, nullptr, save},
        {shared, runtime.c_str(), runtime},
        {groupShared, runtime.c_str(), runtime},
        {shared, nullptr, cache + "zarvo/"},
        {shared, openRuntime.c_str(), cache + "zarvo/"},
        {shared, "relative/run", cache + "zarvo/"},
        {root.Path() + "missing/", missingRuntime.c_str(), cache + "zarvo/"},
    };
    for (const Case& c : cases) {
        const ScopedEnv runtimeDir("XDG_RUNTIME_DIR", c.runtimeDir);
        const std::string path = InstanceLockPath(c.saveFolder);
        const std::string where =
            c.saveFolder + " with XDG_RUNTIME_DIR=" + (c.runtimeDir ? c.runtimeDir : "unset");
        EXPECT_EQ(path.substr(0, path.rfind('/') + 1), c.expectFolder) << where;
        EXPECT_EQ(path.substr(path.size() - 5), ".lock") << where;
        InstanceLock lock;
        EXPECT_TRUE(lock.Acquire(path));
        // Acquire also returns true when it goes on without a lock, as the last test shows, so
        // Held is what proves the lock was taken.
        EXPECT_TRUE(lock.Held()) << where << ": " << path;
    }
    // Outside the save folder the name tells save folders apart.
    const ScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime.c_str());
    EXPECT_NE(InstanceLockPath(shared), InstanceLockPath(groupShared));
    // Dropping the final slash names the same folder, so it must give the same lock.
    EXPECT_EQ(InstanceLockPath(shared), InstanceLockPath(shared.substr(0, shared.size() - 1)));
}

// Two copies that would write one save file meet at one lock, whatever runtime folder each
// was started with.
TEST(InstanceLock, CopiesOnOneSaveFileMeetWhateverTheirRuntimeFolders) {
    test::TempFolder root;
    const std::string save = Folder(root, "save", 0755);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        // Changes the child's environment alone; the parent keeps its own.
        setenv("XDG_RUNTIME_DIR", Folder(root, "run-a", 0700).c_str(), 1);
        InstanceLock lock;
        const char answer = lock.Acquire(InstanceLockPath(save)) ? 'y' : 'n';
        (void)!write(ready[1], &answer, 1);
        pause();
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    {
        const ScopedEnv runtimeDir("XDG_RUNTIME_DIR", Folder(root, "run-b", 0700).c_str());
        InstanceLock mine;
        EXPECT_FALSE(mine.Acquire(InstanceLockPath(save)));
        InstanceLock elsewhere;
        EXPECT_TRUE(elsewhere.Acquire(InstanceLockPath(Folder(root, "other-save", 0755))))
            << "another save file is another game";
    }
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
}

TEST(InstanceLock, ALockFileOfAnotherUserDoesNotStopTheGame) {
    if (geteuid() != 0) GTEST_SKIP() << "making a file of another user needs root";
    test::TempFolder folder;
    const std::string path = folder.Path() + "zarvo.lock";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fchown(fd, 65534, 65534), 0);
    // flock belongs to the open file, not the process, so this descriptor conflicts with one
    // opened separately by the same process.
    ASSERT_EQ(flock(fd, LOCK_EX), 0);  // held by its owner, as an attacker would
    testing::internal::CaptureStderr();
    InstanceLock lock;
    EXPECT_TRUE(lock.Acquire(path));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(lock.Held());
    EXPECT_NE(said.find(path), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    close(fd);
}

}  // namespace
}  // namespace zarvo::platform
