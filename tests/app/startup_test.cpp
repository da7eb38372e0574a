#include <gtest/gtest.h>

#include <cstdlib>

#include "app/display_mode.hpp"
#include "core/save_file.hpp"
#include "screens/screens.hpp"
#include "app/shutdown.hpp"
#include "core/switchboard.hpp"
#include "support/test_game.hpp"

namespace zarvo {
namespace {

using platform::DisplayMode;

TEST(DisplayModeSearchTest, TheLastMatchingModeWinsForTargetAndSavedMode) {
    const platform::ScreenInfo screen{1024, 768, 32};
    const std::vector<DisplayMode> modes = {
        {640, 480, 32, 60}, {1024, 768, 32, 60}, {640, 480, 16, 60},
        {640, 480, 32, 75}, {1024, 768, 32, 75}, {800, 600, 32, 60},
    };
    const DisplaySearch search = SearchDisplayModes(modes, screen);
    EXPECT_EQ(search.target, 3);
    EXPECT_EQ(search.saved.index, 4);
    EXPECT_EQ(search.saved.refreshHz, 75);
}

TEST(DisplayModeSearchTest, ADisplayAlreadyAt640x480IsItsOwnTargetAndSavedMode) {
    const DisplaySearch search = SearchDisplayModes({{640, 480, 24, 60}}, {640, 480, 24});
    EXPECT_EQ(search.target, 0);
    EXPECT_EQ(search.saved.index, 0);
}

TEST(DisplayModeSearchTest, NoModeAtTheCurrentDepthMeansNoTarget) {
    const DisplaySearch search = SearchDisplayModes({{640, 480, 16, 60}, {1280, 1024, 16, 60}}, {1280, 1024, 24});
    EXPECT_EQ(search.target, -1);
    EXPECT_EQ(search.saved.index, -1);
}

class StartUpTest : public ::testing::Test {
protected:
    test::TestGame t;
};

TEST_F(StartUpTest, SwitchesWhenTheTestPassesAndRestoresAtShutdown) {
    t.platform.screen = {1920, 1080, 24};
    t.Start();
    EXPECT_EQ(t.platform.displayCalls, (std::vector<std::string>{"test 1", "change 1"}));
    EXPECT_TRUE(t.platform.shownFullscreen);
    EXPECT_EQ(t.game.state.ScreenMode, ScreenMode::Title);
    t.ClickButton(4);
    EXPECT_TRUE(t.unloaded);
    EXPECT_EQ(t.platform.displayCalls.back(), "restore 0");
}

TEST_F(StartUpTest, ARefusedTestLeavesTheDisplayAloneAndShowsAWindow) {
    t.platform.testSucceeds = false;
    t.Start();
    EXPECT_EQ(t.platform.displayCalls, (std::vector<std::string>{"test 1"}));
    EXPECT_TRUE(t.platform.windowShown);
    EXPECT_FALSE(t.platform.shownFullscreen);
}

TEST_F(StartUpTest, ASecondInstanceShowsNothingAndTouchesNothing) {
    test::TestGame fresh({.firstRun = true});
    fresh.platform.otherInstanceRunning = true;
    int exitCode = -1;
    EXPECT_FALSE(StartUp(fresh.game, exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(fresh.platform.windowShown);
    EXPECT_TRUE(fresh.platform.displayCalls.empty());
    EXPECT_EQ(fresh.platform.presents, 0);
    EXPECT_FALSE(fresh.folder.Exists(kSaveFileName));
}

TEST_F(StartUpTest, TopMostIsTriedElevenTimesAtMost) {
    t.platform.topMostFailures = 100;
    t.Start();
    EXPECT_EQ(t.platform.topMostAttempts, 11);
}

TEST_F(StartUpTest, ShutdownSoundsSavesAndStopsInOrder) {
    t.folder.WriteFile(kSaveFileName, "1\n0\n1\n0\n0\n0\n");
    t.Start();
    EXPECT_EQ(t.game.state.ScenarioProgress, (Progress{1, 0, 1, 0, 0, 0}));
    t.platform.music.commands.clear();
    t.platform.waves.commands.clear();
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
    EXPECT_EQ(err.find("cannot write"), std::string::npos) << "said twice: " << err;
}

}  // namespace
}  // namespace zarvo
