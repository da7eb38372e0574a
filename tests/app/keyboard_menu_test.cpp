// The menus driven from the keyboard, as a player would: Tab, Shift+Tab and the arrows move the
// focus mark over the buttons in reading order, Enter or Space presses the marked one, and
// nothing else, held or with modifiers, does anything.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "core/save_file.hpp"
#include "core/switchboard.hpp"
#include "epilogue/epilogue.hpp"
#include "epilogue/epilogue_steps.hpp"
#include "rider/scripted_rider.hpp"
#include "screens/screens.hpp"
#include "support/test_game.hpp"

namespace zarvo {
namespace {

using platform::EventType;
constexpr present::Rgb kFace = 0xC0C0C0;

void Release(test::TestGame& t, int key, int shift = 0) {
    t.platform.QueueKeyRelease(key, shift);
    t.Pump();
}

int ButtonWithCaption(const present::Window& w, std::string_view caption) {
    for (int i = 0; i < present::kButtonCount; ++i) {
        if (w.buttons[static_cast<std::size_t>(i)].visible &&
            w.buttons[static_cast<std::size_t>(i)].caption == caption)
            return i;
    }
    return -1;
}

// Whether the player sees the dotted focus frame on this button: its top edge, every other
// pixel, four pixels inside the button's, on the button's face.
bool MarkOn(test::TestGame& t, const present::Button& b) {
    for (int x = 4; x < 12; ++x) {
        if (t.FramePixel(b.left + x, b.top + 4) != (x % 2 == 0 ? present::kBlack : kFace)) return false;
    }
    return t.FramePixel(b.left + 4, b.top + 6) == present::kBlack &&
           t.FramePixel(b.left + 4, b.top + 7) == kFace;
}
int MarkedButtons(test::TestGame& t) {
    int marked = 0;
    for (const present::Button& b : t.game.window.buttons) marked += b.visible && MarkOn(t, b);
    return marked;
}

// The visible buttons in reading order.
std::vector<int> ReadingOrder(const present::Window& w) {
    std::vector<int> order;
    for (int top = 0; top < 480; ++top)
        for (int left = 0; left < 640; ++left)
            for (int i = 0; i < present::kButtonCount; ++i) {
                const present::Button& b = w.buttons[static_cast<std::size_t>(i)];
                if (b.visible && b.top == top && b.left == left) order.push_back(i);
            }
    return order;
}

// Tab all the way round from the focused button, the mark following on the screen: every visible
// button once, in reading order, then the first again; Shift+Tab goes back the same way.
void ExpectTabWalksEveryButton(test::TestGame& t, std::string_view screen) {
    SCOPED_TRACE(screen);
    present::Window& w = t.game.window;
    const std::vector<int> order = ReadingOrder(w);
    ASSERT_FALSE(order.empty());
    ASSERT_TRUE(w.focusMarkShown);
    ASSERT_EQ(w.focus, order.front()) << "the focus is not on the first button";
    std::vector<int> walked;
    for (std::size_t k = 0; k < order.size(); ++k) {
        walked.push_back(w.focus);
        EXPECT_TRUE(MarkOn(t, w.buttons[static_cast<std::size_t>(w.focus)])) << "button " << w.focus;
        EXPECT_EQ(MarkedButtons(t), 1);
        Release(t, platform::kKeyTab);
    }
    EXPECT_EQ(walked, order);
    EXPECT_EQ(w.focus, order.front()) << "Tab does not come round to the first button";
    Release(t, platform::kKeyTab, platform::kShiftBit);
    EXPECT_EQ(w.focus, order.back());
    Release(t, platform::kKeyDown);
    EXPECT_EQ(w.focus, order.front());
    Release(t, platform::kKeyUp);
    EXPECT_EQ(w.focus, order.back());
    Release(t, platform::kKeyRight);
    EXPECT_EQ(w.focus, order.front());
    Release(t, platform::kKeyLeft);
    EXPECT_EQ(w.focus, order.back());
    Release(t, platform::kKeyTab);
}

void FocusOn(test::TestGame& t, int index) {
    for (int k = 0; k < present::kButtonCount && t.game.window.focus != index; ++k)
        Release(t, platform::kKeyTab);
    ASSERT_EQ(t.game.window.focus, index);
}

// A career played from the first-run window to the second race's card, every button pressed
// from the keyboard.
TEST(KeyboardMenuTest, EveryScreenWithButtonsIsPlayedFromTheKeyboard) {
    test::TestGame t({.firstRun = true, .clickIntroOk = false});
    GameState& s = t.game.state;
    present::Window& w = t.game.window;
    // The first-run window: the first Enter shows the mark on OK, the second presses it.
    t.platform.Queue({EventType::KeyDown, 0, 0, 0, platform::kKeyReturn, 0}, 1);
    t.platform.Queue({EventType::KeyUp, 0, 0, 0, platform::kKeyReturn, 0}, 1);
    t.platform.Queue({EventType::KeyDown, 0, 0, 0, platform::kKeyReturn, 0}, 2);
    t.platform.Queue({EventType::KeyUp, 0, 0, 0, platform::kKeyReturn, 0}, 2);
    t.Start();
    ASSERT_EQ(s.ScreenMode, ScreenMode::Title);
    EXPECT_FALSE(w.intro.visible);
    EXPECT_TRUE(SaveFileExists(t.game.saveFolder)) << "OK did not write the save file";

    ExpectTabWalksEveryButton(t, "title");
    Release(t, platform::kKeyReturn);
    ASSERT_EQ(s.ScreenMode, ScreenMode::ScenarioSelect);
    ExpectTabWalksEveryButton(t, "scenario selection");
    Release(t, platform::kKeySpace);  // the first scenario
    ExpectTabWalksEveryButton(t, "scenario details");
    FocusOn(t, ButtonWithCaption(w, "決定"));
    Release(t, platform::kKeyReturn);
    ASSERT_EQ(s.ScreenMode, ScreenMode::HorseSelect);
    ExpectTabWalksEveryButton(t, "horse selection");
    Release(t, platform::kKeyReturn);  // the first horse
    ExpectTabWalksEveryButton(t, "horse details");
    FocusOn(t, ButtonWithCaption(w, "決定"));
    Release(t, platform::kKeyReturn);
    ASSERT_EQ(s.ScreenMode, ScreenMode::RaceCard);
    ExpectTabWalksEveryButton(t, "race card");
    Release(t, platform::kKeyReturn);
    ASSERT_EQ(s.ScreenMode, ScreenMode::Race);
    EXPECT_EQ(MarkedButtons(t), 0);
    test::RidingStrategy rider;
    test::RideRace(t.game, rider);
    ASSERT_EQ(s.ScreenMode, ScreenMode::Result);
    ExpectTabWalksEveryButton(t, "result");
    Release(t, platform::kKeyReturn);
    EXPECT_TRUE(s.ScreenMode == ScreenMode::RaceCard || s.ScreenMode == ScreenMode::CareerEnd);
    ExpectTabWalksEveryButton(t, "after the result");
}

// The credits' button at the end of the epilogue.
TEST(KeyboardMenuTest, TheEpiloguesLastButtonIsPressedWithEnter) {
    test::TestGame t;
    t.Start();
    GameState& s = t.game.state;
    s.SelectedScenario = 5;
    s.CareerOutcome = CareerOutcome::Complete;
    ShowCareerEnd(t.game);
    test::Settle(t.game);
    ASSERT_EQ(s.ScreenMode, ScreenMode::Epilogue);
    const epilogue::EpilogueCounters& e = epilogue::EpilogueCountersOf(t.game);
    for (int k = 0; k < 400 && e.EpilogueStep < epilogue::kIdleStep; ++k) t.RunFor(1000);
    ASSERT_EQ(e.EpilogueStep, epilogue::kIdleStep);
    Release(t, platform::kKeyTab);
    ExpectTabWalksEveryButton(t, "credits");
    Release(t, platform::kKeyReturn);
    EXPECT_EQ(s.ScreenMode, ScreenMode::Title);
}

// Mouse play never shows the mark; the first menu key shows it and presses nothing.
TEST(KeyboardMenuTest, TheMarkShowsOnlyOnceAKeyIsUsedAndTheFirstKeyOnlyShowsIt) {
    test::TestGame t;
    t.Start();
    GameState& s = t.game.state;
    EXPECT_EQ(MarkedButtons(t), 0);
    t.ClickButton(0);
    ASSERT_EQ(s.ScreenMode, ScreenMode::ScenarioSelect);
    EXPECT_EQ(MarkedButtons(t), 0);
    t.platform.QueueKeyRelease(platform::kKeyEscape);
    t.Pump();
    ASSERT_EQ(s.ScreenMode, ScreenMode::Title);
    EXPECT_FALSE(t.game.window.focusMarkShown);
    Release(t, platform::kKeyReturn);
    EXPECT_EQ(s.ScreenMode, ScreenMode::Title) << "the first key pressed a button";
    EXPECT_EQ(t.game.window.focus, 0);
    EXPECT_EQ(MarkedButtons(t), 1);
    // Shift+Tab as the first key starts from the last button.
    test::TestGame other;
    other.Start();
    Release(other, platform::kKeyTab, platform::kShiftBit);
    EXPECT_EQ(other.game.window.focus, 4);
}

// Keys that are not a menu move: held down, with modifiers, or pressed while a screen is built.
TEST(KeyboardMenuTest, HeldKeysKeysWithModifiersAndKeysDuringABuildDoNothingUnexpected) {
    struct Case {
        const char* what;
        int key;
        int shift;
        int repeats;     // key-down events before the release (auto-repeat)
        int focusAfter;  // from button 1
        bool fullscreenSwap;
    };
    using platform::kAltBit;
    using platform::kCtrlBit;
    using platform::kShiftBit;
    // clang-format off
    const Case cases[] = {
        {"Tab held down",        platform::kKeyTab,    0,                  12, 2, false},
        {"Down held down",       platform::kKeyDown,   0,                  12, 2, false},
        {"Ctrl+Tab",             platform::kKeyTab,    kCtrlBit,            1, 1, false},
        {"Alt+Tab",              platform::kKeyTab,    kAltBit,             1, 1, false},
        {"Ctrl+Shift+Tab",       platform::kKeyTab,    kCtrlBit | kShiftBit, 1, 1, false},
        {"Shift+Down",           platform::kKeyDown,   kShiftBit,           1, 1, false},
        {"Ctrl+Up",              platform::kKeyUp,     kCtrlBit,            1, 1, false},
        {"Alt+Left",             platform::kKeyLeft,   kAltBit,             1, 1, false},
        {"Shift+Enter",          platform::kKeyReturn, kShiftBit,           1, 1, false},
        {"Ctrl+Enter",           platform::kKeyReturn, kCtrlBit,            1, 1, false},
        {"Alt+Enter",            platform::kKeyReturn, kAltBit,             1, 1, true},
        {"Ctrl+Space",           platform::kKeySpace,  kCtrlBit,            1, 1, false},
        {"Alt+Space",            platform::kKeySpace,  kAltBit,             1, 1, false},
        {"Q",                    'Q',                  0,                   1, 1, false},
        {"Home",                 36,                   0,                   1, 1, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestGame t;
        t.Start();
        Release(t, platform::kKeyTab);
        Release(t, platform::kKeyTab);
        ASSERT_EQ(t.game.window.focus, 1);
        for (int k = 0; k < c.repeats; ++k) t.platform.Queue({EventType::KeyDown, 0, 0, 0, c.key, c.shift});
        t.platform.Queue({EventType::KeyUp, 0, 0, 0, c.key, c.shift});
        t.Pump();
        EXPECT_EQ(t.game.state.ScreenMode, ScreenMode::Title);
        EXPECT_EQ(t.game.window.focus, c.focusAfter);
        EXPECT_EQ(t.platform.fullscreenChanges, c.fullscreenSwap ? 1 : 0);
    }

    // Enter held down on the tutorial's button: it is pressed once.
    {
        test::TestGame t;
        t.Start();
        for (int k = 0; k < 4; ++k) Release(t, platform::kKeyTab);
        ASSERT_EQ(t.game.window.focus, 3);
        for (int k = 0; k < 12; ++k) t.platform.Queue({EventType::KeyDown, 0, 0, 0, platform::kKeyReturn, 0});
        t.platform.Queue({EventType::KeyUp, 0, 0, 0, platform::kKeyReturn, 0});
        t.Pump();
        EXPECT_EQ(t.game.state.ScreenMode, ScreenMode::Tutorial);
        t.RunFor(1000);
        EXPECT_EQ(t.game.state.ScreenMode, ScreenMode::Tutorial);
    }

    // Esc rebuilds the title; Enter and Tab come while it is built, before its buttons show.
    {
        test::TestGame t;
        t.Start();
        t.ClickButton(0);
        ASSERT_EQ(t.game.state.ScreenMode, ScreenMode::ScenarioSelect);
        t.platform.QueueKeyRelease(platform::kKeyEscape);
        t.platform.QueueKeyRelease(platform::kKeyReturn);
        t.platform.QueueKeyRelease(platform::kKeyTab);
        t.Pump();
        EXPECT_EQ(t.game.state.ScreenMode, ScreenMode::Title);
        EXPECT_FALSE(t.game.window.focusMarkShown) << "a key taken while the title was built";
        EXPECT_EQ(MarkedButtons(t), 0);
    }

    // Enter and P during the race's "Ready!": the race starts as it would have, unpaused.
    {
        test::TestGame t;
        t.Start();
        t.ClickButton(0);
        t.ClickButton(0);
        t.ClickButton(ButtonWithCaption(t.game.window, "決定"));
        t.ClickButton(0);
        t.ClickButton(ButtonWithCaption(t.game.window, "決定"));
        ASSERT_EQ(t.game.state.ScreenMode, ScreenMode::RaceCard);
        Release(t, platform::kKeyTab);  // the mark shows
        t.platform.Queue({EventType::KeyDown, 0, 0, 0, platform::kKeyReturn, 0}, 500);
        t.platform.Queue({EventType::KeyUp, 0, 0, 0, platform::kKeyReturn, 0}, 500);
        t.platform.Queue({EventType::KeyDown, 0, 0, 0, 'P', 0}, 700);
        t.platform.Queue({EventType::KeyUp, 0, 0, 0, 'P', 0}, 700);
        t.ClickButton(ButtonWithCaption(t.game.window, "Race Start"));
        EXPECT_EQ(t.game.state.ScreenMode, ScreenMode::Race);
        EXPECT_FALSE(t.platform.HasPendingEvents());
        const std::uint32_t lastTick = t.game.state.LastTick;
        t.RunFor(500);
        EXPECT_EQ(t.game.state.ScreenMode, ScreenMode::Race);
        EXPECT_FALSE(t.game.paused);
        EXPECT_NE(t.game.state.LastTick, lastTick) << "the race does not run";
    }
}

}  // namespace
}  // namespace zarvo
