/*
 * Drives the music channel against a fake device that records each command as text, first through
 * the free functions and then through a whole running game. The first fixture calls PlayMusic,
 * SuspendMusic, ResumeMusic and MusicStatusCheck by hand; the second starts a game and lets its
 * event loop make the status checks. Restarting and continuing a piece are told apart by
 * playsFromStart, which a resume must leave unchanged.
 */
#include "present/music.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "screens/screens.hpp"
#include "support/test_game.hpp"

namespace zarvo {
namespace {

using Commands = std::vector<std::string>;

class MusicTest : public ::testing::Test {
  protected:
    // Must stay the first member: device and music are both initialised from it, and members are
    // built in declaration order.
    platform::FakePlatform platform;
    platform::FakeMusicDevice& device = platform.music;
    present::MusicChannel music{platform.Music(), platform.Waves()};

    void SetUp() override { music.folder = "/game/"; }
    void Play(std::string_view name) { present::PlayMusic(music, platform.now, name); }
};

TEST_F(MusicTest, PlayingTheSamePieceAgainLeavesItUndisturbed) {
    Play("Bgm_00.dat");
    EXPECT_EQ(device.commands, (Commands{"Stop", "Close", "Open /game/Data/Bgm_00.dat", "Play"}));
    EXPECT_TRUE(music.MusicPlaying);
    device.commands.clear();
    // The same name sends no command at all, so the piece isn't cut off. Two different pieces
    // therefore give two plays from the start for three calls.
    Play("Bgm_00.dat");
    EXPECT_TRUE(device.commands.empty());
    Play("Bgm_01.dat");
    EXPECT_EQ(device.commands, (Commands{"Stop", "Close", "Open /game/Data/Bgm_01.dat", "Play"}));
    EXPECT_EQ(device.playsFromStart, 2);
}

TEST_F(MusicTest, AFailedOpenLeavesSilenceAndTheNextCallTriesAgain) {
    device.openSucceeds = false;
    Play("Bgm_00.dat");
    EXPECT_FALSE(music.MusicPlaying);
    EXPECT_EQ(music.statusIntervalMs, 0u);
    // Stop comes last, so no Play followed the failed open.
    EXPECT_EQ(device.commands.back(), "Stop");
    device.openSucceeds = true;
    device.commands.clear();
    Play("Bgm_00.dat");
    EXPECT_TRUE(music.MusicPlaying);
    // Index 2 comes after Stop and Close. The retry opens the file although the name is the one
    // asked for before, so a failed piece must not count as playing.
    EXPECT_EQ(device.commands[2], "Open /game/Data/Bgm_00.dat");
}

TEST_F(MusicTest, AnEmptyNameSilences) {
    Play("Bgm_00.dat");
    device.commands.clear();
    Play("");
    EXPECT_EQ(device.commands, (Commands{"Stop", "Close"}));
    EXPECT_FALSE(device.playing);
}

TEST_F(MusicTest, TheStatusCheckRestartsAPieceThatHasEnded) {
    Play("Bgm_00.dat");
    present::MusicStatusCheck(music);  // still playing: nothing
    EXPECT_EQ(device.playsFromStart, 1);
    device.FinishPiece();
    device.commands.clear();
    present::MusicStatusCheck(music);
    EXPECT_EQ(device.commands, (Commands{"Stop", "Close", "Open /game/Data/Bgm_00.dat", "Play"}));
    EXPECT_EQ(device.playsFromStart, 2);
}

TEST_F(MusicTest, SuspendKeepsThePositionAndResumeContinues) {
    Play("Bgm_00.dat");
    present::SuspendMusic(music);
    // An interval of 0 goes with suspended music; the device stays open so that the position
    // survives. Resuming brings back the 1000 ms interval.
    EXPECT_EQ(music.statusIntervalMs, 0u);
    EXPECT_FALSE(music.MusicPlaying);
    EXPECT_TRUE(device.isOpen);
    present::ResumeMusic(music, platform.now);
    EXPECT_EQ(music.statusIntervalMs, 1000u);
    EXPECT_TRUE(music.MusicPlaying);
    EXPECT_TRUE(device.playing);
    EXPECT_EQ(device.playsFromStart, 1);  // continued, not restarted
}

// Through the whole game: the loop's status events drive the restart.
class MusicFlowTest : public ::testing::Test {
  protected:
    void SetUp() override { t.Start(); }
    test::TestGame t;
    platform::FakeMusicDevice& device = t.platform.music;
};

TEST_F(MusicFlowTest, TheTitleMusicLoopsWithinOneStatusInterval) {
    ASSERT_EQ(device.playsFromStart, 1);
    // 1500 ms spans a 1000 ms status interval while the piece still plays, so a check alone
    // restarts nothing. Once the piece has ended, 1001 ms is enough to reach the next check.
    t.RunFor(1500);
    EXPECT_EQ(device.playsFromStart, 1);
    device.FinishPiece();
    t.RunFor(1001);
    EXPECT_EQ(device.playsFromStart, 2);
}

TEST_F(MusicFlowTest, ReturningToTheTitleKeepsThePlayingPiece) {
    ShowTitle(t.game);
    test::Settle(t.game);
    ShowTitle(t.game);
    test::Settle(t.game);
    EXPECT_EQ(device.playsFromStart, 1);
}

TEST_F(MusicFlowTest, NoStatusEventRestartsTheMusicDuringARace) {
    present::SuspendMusic(t.game.music);
    device.FinishPiece();
    // Five status intervals' worth of time, yet the ended piece stays ended because the music is
    // suspended.
    t.RunFor(5000);
    EXPECT_EQ(device.playsFromStart, 1);
}

TEST_F(MusicFlowTest, AfterEscFromARaceTheTitleMusicLoopsAgain) {
    // The race suspended the music; Esc leads to the title, which starts the piece anew.
    present::SuspendMusic(t.game.music);
    t.game.state.ScreenMode = ScreenMode::Race;
    t.platform.QueueKeyRelease(platform::kKeyEscape);
    t.Pump();
    // One play at start-up and one on the return to the title; the third, below, comes from the
    // status check.
    EXPECT_EQ(device.playsFromStart, 2);
    device.FinishPiece();
    t.RunFor(1001);
    EXPECT_EQ(device.playsFromStart, 3);
}

TEST_F(MusicFlowTest, ReturningFromTheEpilogueRestartsTheTitlePiece) {
    present::PlayMusic(t.game.music, t.platform.now, "Bgm_01.dat");
    ShowTitle(t.game);
    test::Settle(t.game);
    EXPECT_EQ(device.openPath, t.game.state.AppPath + "Data/Bgm_00.dat");
    // Three plays: the title piece at start-up, Bgm_01, then the title piece again because another
    // name was playing.
    EXPECT_EQ(device.playsFromStart, 3);
}

}  // namespace
}  // namespace zarvo
