// The save file survives the process being killed at any moment, including in the middle of a
// write: it is always the old complete file or the new one, and no temporary files pile up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "core/save_file.hpp"
#include "support/test_game.hpp"

namespace zarvo {
namespace {

// Everything in the folder but the save file itself: what a write leaves behind.
std::vector<std::string> Leftovers(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != kSaveFileName) names.push_back(name);
    }
    return names;
}

TEST(SaveFileUnderKill, IsAlwaysTheOldOrTheNewCompleteFile) {
    test::TempFolder folder;
    const Progress before{0, 0, 0, 0, 0, 0};
    const Progress after{1, 0, 1, 0, 0, 1};
    ASSERT_TRUE(WriteSaveFile(folder.Path(), before));
    const std::string oldText = FormatSaveFile(before);
    const std::string newText = FormatSaveFile(after);

    // Kill moments spread over two rounds of writing, however fast or slow this disk is.
    const auto timed = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) {
        WriteSaveFile(folder.Path(), after);
        WriteSaveFile(folder.Path(), before);
    }
    const auto pairUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - timed)
            .count() /
        5;
    std::mt19937 random(8);  // fixed, so the kill moments are the same from run to run
    std::uniform_int_distribution<long> delayUs(0, std::max<long>(100, 2 * pairUs));
    int sawOld = 0;
    int sawNew = 0;
    for (int round = 0; round < 200; ++round) {
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            // The child says it has started, then alternates the two files as fast as it can
            // until it is killed.
            const char go = 1;
            if (write(started[1], &go, 1) != 1) _exit(1);
            for (;;) {
                WriteSaveFile(folder.Path(), after);
                WriteSaveFile(folder.Path(), before);
            }
        }
        char go = 0;
        ASSERT_EQ(read(started[0], &go, 1), 1);
        close(started[0]);
        close(started[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string text = folder.ReadFile(kSaveFileName);
        ASSERT_TRUE(text == oldText || text == newText)
            << "round " << round << ": a torn file \"" << text << "\"";
        (text == oldText ? sawOld : sawNew)++;
        const auto left = Leftovers(folder.Path());
        ASSERT_LE(left.size(), 1u) << "round " << round << ": " << left.size()
                                   << " files beside the save file";
        ASSERT_EQ(ReadSaveFile(folder.Path()), text == oldText ? before : after);
    }
    // The kills must really have landed on both sides of the writes, or the test proved nothing.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);

    // A write after all that leaves the folder clean again.
    ASSERT_TRUE(WriteSaveFile(folder.Path(), after));
    EXPECT_EQ(folder.ReadFile(kSaveFileName), newText);
    EXPECT_TRUE(Leftovers(folder.Path()).empty());
}

}  // namespace
}  // namespace zarvo
