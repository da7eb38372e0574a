#include "platform/sdl/instance_lock.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/test_game.hpp"

namespace zarvo::platform {
namespace {

// Runs Acquire on `path` in a child process: true when the child got the lock.
bool ChildAcquires(const std::string& path) {
    const pid_t child = fork();
    if (child == 0) {
        InstanceLock lock;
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
        pause();
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    InstanceLock mine;
    EXPECT_FALSE(mine.Acquire(path));
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(mine.Acquire(path));
    close(ready[0]);
    close(ready[1]);
}

TEST(InstanceLock, LivesInTheRuntimeFolderNamedForTheUser) {
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedValue = saved != nullptr ? saved : "";
    const std::string name = "/zarvo-" + std::to_string(getuid()) + ".lock";
    test::TempFolder folder;
    std::string runtime = folder.Path();
    runtime.pop_back();

    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    EXPECT_EQ(DefaultInstanceLockPath(), runtime + name);
    setenv("XDG_RUNTIME_DIR", "relative/dir", 1);
    EXPECT_EQ(DefaultInstanceLockPath(), "/tmp" + name);
    setenv("XDG_RUNTIME_DIR", (runtime + "/missing").c_str(), 1);
    EXPECT_EQ(DefaultInstanceLockPath(), "/tmp" + name);
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(DefaultInstanceLockPath(), "/tmp" + name);

    if (saved != nullptr) setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
}

}  // namespace
}  // namespace zarvo::platform
