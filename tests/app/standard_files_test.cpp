#include "app/standard_files.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "support/test_game.hpp"

namespace zarvo {
namespace {

std::string Target(int fd) {
    char target[PATH_MAX] = {};
    const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

// Started with standard descriptors closed, a file the game opens must not take their numbers,
// or the game's messages would be written into it.
TEST(StandardFiles, ClosedOnesAreOpenedOnDevNullBeforeAnyFileOfTheGame) {
    test::TempFolder folder;
    const std::vector<std::vector<int>> closedSets = {{2}, {0}, {1, 2}, {0, 1, 2}};
    for (const auto& closed : closedSets) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int fd : closed) close(fd);
            OpenClosedStandardFiles();
            const int file = open((folder.Path() + "lock").c_str(), O_RDWR | O_CREAT, 0600);
            bool ok = file > 2;
            for (int fd : closed) ok = ok && Target(fd) == "/dev/null";
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "closed: " << closed.size() << " from fd " << closed[0];
    }
    // Open ones are left as they are.
    const std::string before = Target(2);
    OpenClosedStandardFiles();
    EXPECT_EQ(Target(2), before);
}

}  // namespace
}  // namespace zarvo
