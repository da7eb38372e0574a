/*
 * Checks how queued input becomes game actions and how ScreenMode decides which actions are
 * allowed. A test sets the mode directly, without building that screen, queues events on the
 * platform and calls Pump to deliver them. The effects are then read from the game state, the
 * window, the recorded waves and the pending whip.
 */
#include "core/switchboard.hpp"

#include <gtest/gtest.h>

#include "support/test_game.hpp"

namespace zarvo {
namespace {

class SwitchboardTest : public ::testing::Test {
  protected:
    void SetUp() override { t.Start(); }
    test::TestGame t;
    // Bound to the state inside t, so it has to stay declared after t.
    GameState& s = t.game.state;
};

TEST_F(SwitchboardTest, ButtonClicksAreDroppedWhileAScreenIsBuilt) {
    ASSERT_EQ(s.ScreenMode, ScreenMode::Title);
    // Button 0 sets the difficulty to 0, so starting from 2 tells a dropped click from a handled
    // one.
    s.Difficulty = 2;
    s.ScreenMode = ScreenMode::Building;
    t.ClickButton(0);
    EXPECT_EQ(s.Difficulty, 2);
    s.ScreenMode = ScreenMode::Title;
    t.ClickButton(0);
    EXPECT_EQ(s.Difficulty, 0);
}

TEST_F(SwitchboardTest, AClickNeedsPressAndReleaseOnTheSameButton) {
    s.Difficulty = 2;
    const auto& b0 = t.game.window.buttons[0];
    const auto& b1 = t.game.window.buttons[1];
    // On the title this presses at (15, 285) in button 0 and releases at (15, 325) in button 1.
    // Pumping in between lets the pressed flag be seen before the release clears it.
    t.platform.Queue({platform::EventType::MouseDown, b0.left + 5, b0.top + 5, platform::kLeftButton, 0, 0});
    t.Pump();
    EXPECT_TRUE(t.game.window.buttons[0].pressed);
    t.platform.Queue({platform::EventType::MouseUp, b1.left + 5, b1.top + 5, platform::kLeftButton, 0, 0});
    t.Pump();
    EXPECT_EQ(s.Difficulty, 2);
    EXPECT_FALSE(t.game.window.buttons[0].pressed);
}

TEST_F(SwitchboardTest, EscReturnsToTheTitleFromScenarioSelectionOnwards) {
    // In these two modes Esc has to be silent as well as leave the mode alone.
    for (int mode : {0, 1}) {
        s.ScreenMode = static_cast<ScreenMode>(mode);
        t.platform.waves.commands.clear();
        t.platform.QueueKeyRelease(platform::kKeyEscape);
        t.Pump();
        EXPECT_TRUE(t.platform.waves.commands.empty()) << "mode " << mode;
        EXPECT_EQ(s.ScreenMode, static_cast<ScreenMode>(mode));
    }
    for (int mode = 2; mode <= 9; ++mode) {
        s.ScreenMode = static_cast<ScreenMode>(mode);
        // Sets again on every pass what Esc must undo, as the pass before has already cleared it.
        t.game.window.SetCursorHidden(true);
        t.game.window.mapBox.visible = true;
        t.game.window.picMAP.SetPersistent(true);
        t.platform.waves.commands.clear();
        t.platform.QueueKeyRelease(platform::kKeyEscape);
        t.Pump();
        // Has to stop the test here, because front() on an empty list is undefined.
        ASSERT_FALSE(t.platform.waves.commands.empty()) << "mode " << mode;
        EXPECT_EQ(t.platform.waves.commands.front().path, s.AppPath + "Data/Snd_99.dat");
        EXPECT_TRUE(t.platform.waves.commands.front().fallback);
        EXPECT_FALSE(t.game.window.CursorHidden());
        EXPECT_FALSE(t.platform.cursorHidden);
        EXPECT_FALSE(t.game.window.mapBox.visible);
        EXPECT_FALSE(t.game.window.picMAP.persistent);
        EXPECT_EQ(s.ScreenMode, ScreenMode::Title) << "from mode " << mode;
    }
}

// One key release: the key, the modifier bits held with it, and whether the game should quit.
struct KeyCase {
    int key;
    int shift;
    bool quits;
};

// SetUp runs anew for each KeyCase, so a case that unloads the game does not affect the next.
class AltF4Test : public SwitchboardTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(AltF4Test, OnlyAltAloneWithF4Quits) {
    const KeyCase c = GetParam();
    t.platform.QueueKeyRelease(c.key, c.shift);
    t.Pump();
    EXPECT_EQ(t.unloaded, c.quits);
    EXPECT_EQ(t.folder.Exists("Zarvo_01.Dat"), true);
}

// The modifiers have to equal Alt exactly. Testing the Alt bit alone would let Alt+Shift+F4 and
// Alt+Ctrl+F4 quit too. The last row holds Alt with the neighbouring key code.
INSTANTIATE_TEST_SUITE_P(
    Keys, AltF4Test,
    ::testing::Values(KeyCase{platform::kKeyF4, platform::kAltBit, true},
                      KeyCase{platform::kKeyF4, platform::kAltBit | platform::kShiftBit, false},
                      KeyCase{platform::kKeyF4, platform::kAltBit | platform::kCtrlBit, false},
                      KeyCase{platform::kKeyF4, 0, false},
                      KeyCase{platform::kKeyF4 + 1, platform::kAltBit, false}));

TEST_F(SwitchboardTest, AltF4QuitsEvenWhileAScreenIsBuilt) {
    s.ScreenMode = ScreenMode::Building;
    t.platform.QueueAltF4();
    t.Pump();
    EXPECT_TRUE(t.unloaded);
    // The game's own flag has to agree with the one the test harness keeps.
    EXPECT_TRUE(t.game.unloaded);
}

TEST_F(SwitchboardTest, TheWindowManagersCloseRequestUnloadsTheWindow) {
    t.platform.Queue({platform::EventType::CloseRequest, 0, 0, 0, 0, 0});
    t.Pump();
    EXPECT_TRUE(t.unloaded);
}

TEST_F(SwitchboardTest, MouseReleasesRideOnlyInTheRace) {
    for (int mode = 0; mode <= 9; ++mode) {
        // Left out of the modes in which a release must leave no whip pending; the race is tested
        // by itself below.
        if (mode == 5) continue;
        s.ScreenMode = static_cast<ScreenMode>(mode);
        // Hidden so that no menu button can take part in handling the releases.
        for (auto& b : t.game.window.buttons) b.visible = false;
        t.platform.QueueMouseRelease(platform::kLeftButton);
        t.platform.QueueMouseRelease(platform::kRightButton);
        t.Pump();
        EXPECT_EQ(t.game.liveMouse.Pending(), Whip::None) << "mode " << mode;
    }
    s.ScreenMode = ScreenMode::Race;
    t.platform.QueueMouseRelease(platform::kLeftButton);
    t.Pump();
    EXPECT_EQ(t.game.liveMouse.Pending(), Whip::Shoulder);
    // Both releases arrive in one Pump, and the right one, coming last, leaves Full pending rather
    // than Shoulder.
    t.platform.QueueMouseRelease(platform::kLeftButton);
    t.platform.QueueMouseRelease(platform::kRightButton);
    t.Pump();
    EXPECT_EQ(t.game.liveMouse.Pending(), Whip::Full);
    t.platform.QueueMouseRelease(3);  // the middle button does nothing
    t.Pump();
    EXPECT_EQ(t.game.liveMouse.Pending(), Whip::Full);
}

}  // namespace
}  // namespace zarvo
