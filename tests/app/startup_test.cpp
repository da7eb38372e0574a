/*
 * Runs whole games through StartUp and shutdown on a fake platform and checks what the player
 * would see, hear and find on disk. It covers the window's mode and icon, a second copy of the
 * game, the retries for the top-most window, the order of the closing steps and a disk with no
 * writable folder. Tests that expect StartUp to refuse call it directly to read its exit code; the
 * others go through TestGame's Start.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/shutdown.hpp"
#include "core/command_line.hpp"
#include "core/save_file.hpp"
#include "core/switchboard.hpp"
#include "race/replay_file.hpp"
#include "robust/stderr_lines.hpp"
#include "screens/screens.hpp"
#include "support/test_game.hpp"

namespace zarvo {
namespace {

class StartUpTest : public ::testing::Test {
  protected:
    test::TestGame t;
};

// Whatever modes the display lists: full screen unless a window was asked for, and the
// window carries the game's icon.
TEST_F(StartUpTest, OpensFullScreenWithTheIconUnlessAWindowWasAskedFor) {
    t.Start();
    EXPECT_TRUE(t.platform.windowShown);
    EXPECT_TRUE(t.platform.shownFullscreen);
    ASSERT_EQ(t.platform.icon.size(), 32u * 32u);
    // A pixel holds its opacity in the top eight bits, so the shift leaves 0 for a fully clear
    // one. The next index, 20 * 32 + 20 = 660, is row 20, column 20.
    EXPECT_EQ(t.platform.icon[0] >> 24, 0u) << "the corner is clear";
    EXPECT_EQ(t.platform.icon[20 * 32 + 20], 0xFF9A5A2Au) << "the coat, opaque";

    test::TestGame windowed;
    const char* argv[] = {"zarvo", "--window", "--scale", "3"};
    windowed.game.commandLine = ParseCommandLine(4, argv);
    windowed.Start();
    EXPECT_FALSE(windowed.platform.shownFullscreen);
    EXPECT_EQ(windowed.platform.shownScale, 3);
}

TEST_F(StartUpTest, ASecondInstanceShowsNothingAndTouchesNothing) {
    test::TestGame fresh({.firstRun = true});
    fresh.platform.otherInstanceRunning = true;
    // Begins at a value StartUp is not expected to give, so the 0 below must have been set by the
    // call.
    int exitCode = -1;
    EXPECT_FALSE(StartUp(fresh.game, exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(fresh.platform.windowShown);
    EXPECT_EQ(fresh.platform.presents, 0);
    EXPECT_FALSE(fresh.folder.Exists(kSaveFileName));
}

// A replay writes nothing, but what follows it would: with another copy on the save file the
// player is told why no replay shows.
TEST_F(StartUpTest, AReplayAskedForWhileAnotherCopyRunsSaysWhyAndFails) {
    test::TestGame fresh;
    fresh.platform.otherInstanceRunning = true;
    const char* argv[] = {"zarvo", "--replay", "race.zrp"};
    fresh.game.commandLine = ParseCommandLine(3, argv);
    const race::ReplayData replay;
    test::StderrLines err;
    int exitCode = -1;
    // Passing a replay turns the quiet exit with 0 into a failure with 1 and a message naming the
    // file.
    EXPECT_FALSE(StartUp(fresh.game, exitCode, &replay));
    EXPECT_EQ(exitCode, 1);
    EXPECT_FALSE(fresh.platform.windowShown);
    const auto lines = err.Take();
    ASSERT_EQ(lines.size(), 1u) << err.Text();
    EXPECT_NE(lines[0].find("already running"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("race.zrp"), std::string::npos) << lines[0];
}

TEST_F(StartUpTest, TopMostIsTriedElevenTimesAtMost) {
    // Far more failures than the limit, so the count below is where the game gives up and not
    // where the call succeeds. Start must still finish.
    t.platform.topMostFailures = 100;
    t.Start();
    EXPECT_EQ(t.platform.topMostAttempts, 11);
}

TEST_F(StartUpTest, ShutdownSoundsSavesAndStopsInOrder) {
    t.folder.WriteFile(kSaveFileName, "1\n0\n1\n0\n0\n0\n");
    t.Start();
    EXPECT_EQ(t.game.state.ScenarioProgress, (Progress{1, 0, 1, 0, 0, 0}));
    // Cleared so that the lists below hold the shutdown's commands alone.
    t.platform.music.commands.clear();
    t.platform.waves.commands.clear();
    // Button 4 is the title's last entry, which quits the game.
    t.ClickButton(4);
    ASSERT_TRUE(t.unloaded);
    ASSERT_EQ(t.platform.waves.commands.size(), 1u);
    EXPECT_EQ(t.platform.waves.commands[0].path, t.folder.Path() + "Data/Snd_99.dat");
    EXPECT_EQ(t.platform.music.commands, (std::vector<std::string>{"Stop", "Close"}));
    // Rewritten whole, in the game's own format, with the same values.
    EXPECT_EQ(t.folder.ReadFile(kSaveFileName), " 1 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n");
    EXPECT_TRUE(t.game.state.SheetSurface.Empty());
}

TEST_F(StartUpTest, NoWritableFolderStillPlaysAndSaysSoOnce) {
    // Every place the save file could go is put below /dev/null, where no folder can be made: the
    // data folder, HOME, and the game's own folder a few lines down.
    setenv("XDG_DATA_HOME", "/dev/null/nowhere", 1);
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    setenv("HOME", "/dev/null", 1);
    test::TestGame g({.firstRun = true});  // no save file can be found, so the intro shows
    g.platform.folder = "/dev/null/game/";
    ::testing::internal::CaptureStderr();
    g.Start();
    g.ClickButton(4);
    const std::string err = ::testing::internal::GetCapturedStderr();
    setenv("HOME", savedHome.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(g.unloaded);
    EXPECT_NE(err.find("save file"), std::string::npos) << err;
    // The failure was reported once as a missing place for the save file, so the save at shutdown
    // must not add a second message.
    EXPECT_EQ(err.find("cannot write"), std::string::npos) << "said twice: " << err;
}

}  // namespace
}  // namespace zarvo
