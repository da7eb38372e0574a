#include "race/race_tick.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core/race_field.hpp"
#include "race/race_layout.hpp"
#include "race_screen.hpp"

namespace zarvo {
namespace {

class RaceTickTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(r.Start()); }
    // The cursor moved vertically (or not) before the next tick.
    void TickMoving(bool moved) {
        r.Cursor(320, moved ? 251 : 240);
        r.Tick();
    }
    void Click(int button) {
        r.t.platform.QueueMouseRelease(button);
        r.t.Pump();
    }
    test::RaceScreen r{{.lastRunner = 7, .distance = 2000, .playerSlot = 0}};
    GameState& s = r.s;
    race::Field& f = r.f;
    const int p = 0;
};

TEST_F(RaceTickTest, NothingHappensUntilAHundredMillisecondsHavePassed) {
    const auto warps = r.t.platform.warps.size();
    const std::uint32_t last = s.LastTick;
    r.Cursor(500, 300);
    r.t.platform.now += 99;
    TimerTick(r.t.game);
    EXPECT_EQ(r.t.platform.warps.size(), warps);
    EXPECT_EQ(s.LastTick, last);
    EXPECT_EQ(f.UrgeCount, 0);
    r.t.platform.now += 1;
    TimerTick(r.t.game);
    ASSERT_EQ(r.t.platform.warps.size(), warps + 1);
    EXPECT_EQ(r.t.platform.warps.back(), std::make_pair(500, 240));
}

TEST_F(RaceTickTest, TheHoofLoopAfterASecondThenTheCrowdInTheLast480) {
    const auto& effects = r.t.platform.waves.commands;
    const auto count = effects.size();
    for (int i = 0; i < 10; ++i) r.Tick();  // 1000 ms: not yet more than a second
    EXPECT_EQ(effects.size(), count);
    f.DistanceRun[p] = 2000 - 479;  // already in the final stretch
    r.Tick();
    ASSERT_EQ(effects.size(), count + 1);
    EXPECT_EQ(effects.back().path, s.AppPath + "Data/Snd_01.dat");
    EXPECT_TRUE(effects.back().loop);
    EXPECT_EQ(f.RaceSoundStage, race::RaceSound::Gallop);
    r.Tick();
    ASSERT_EQ(effects.size(), count + 2);
    EXPECT_EQ(effects.back().path, s.AppPath + "Data/Snd_02.dat");
    EXPECT_TRUE(effects.back().loop);
    EXPECT_FALSE(effects.back().fallback);
    r.Tick();
    EXPECT_EQ(effects.size(), count + 2);
}

TEST_F(RaceTickTest, MMutesInTheMiddleOfARaceAndTheRaceRunsOnAsIfNothingHappened) {
    test::RaceScreen quiet{{.lastRunner = 7, .distance = 2000, .playerSlot = 0}};
    ASSERT_TRUE(quiet.Start());
    for (int i = 0; i < 30; ++i) {
        if (i == 12) {
            quiet.t.platform.QueueKeyRelease(platform::kKeyM);
            quiet.t.Pump();
        }
        for (test::RaceScreen* race : {&r, &quiet}) {
            race->Cursor(320, i % 2 == 0 ? 251 : 240);
            race->Tick();
        }
    }
    EXPECT_EQ(quiet.t.platform.soundLevel, 0);
    EXPECT_EQ(quiet.s.ScreenMode, ScreenMode::Race);
    EXPECT_EQ(quiet.f.DistanceRun, f.DistanceRun);
    EXPECT_EQ(quiet.t.platform.waves.commands.size(), r.t.platform.waves.commands.size());
}

TEST_F(RaceTickTest, APlayerWhoNeverMovesStaysInTheGate) {
    s.Difficulty = 0;
    for (int i = 0; i < 3000 && f.FinishedCount < f.LastRunner; ++i) r.Tick();
    for (int i = 0; i < 50; ++i) r.Tick();
    EXPECT_EQ(f.FinishedCount, f.LastRunner);  // every rival is home
    EXPECT_EQ(f.DistanceRun[p], 0);
    EXPECT_EQ(f.AnimFrame[p], 0);
    EXPECT_EQ(f.Place[p], 0);
    EXPECT_EQ(s.ScreenMode, ScreenMode::Race);
}

TEST_F(RaceTickTest, UrgeCountsBecomeRideStatesAtEveryFourthTick) {
    // The first movement starts the horse from the gate at once.
    TickMoving(true);
    EXPECT_EQ(f.RideState[p], race::Ride::LightUrge);
    EXPECT_GT(f.DistanceRun[p], 0);
    struct Step {
        bool moved;
        int rideState;
    };
    // Decisions on the ticks where the gallop frame comes round to 3: the 4th, 8th, 12th, 16th.
    const Step steps[] = {{true, 1},  {false, 1}, {false, 1},              // one movement since the start
                          {true, 1},  {true, 1},  {true, 1},  {false, 2},  // three of four
                          {false, 2}, {false, 2}, {false, 2}, {false, 0},  // none
                          {true, 0},  {false, 0}, {false, 0}, {true, 1}};  // two of four
    int tick = 2;
    for (const Step& step : steps) {
        TickMoving(step.moved);
        EXPECT_EQ(f.RideState[p], race::Ride{step.rideState}) << "tick " << tick;
        ++tick;
    }
}

TEST_F(RaceTickTest, ClicksBeforeTwoHundredMetresOnlySetTheRideState) {
    f.DistanceRun[p] = 150;
    f.AnimFrame[p] = 3;
    f.DistanceRun[1] = 600;
    f.Leader = 1;
    Click(platform::kRightButton);
    EXPECT_EQ(r.t.game.liveMouse.Pending(), Whip::Full);
    r.Tick();
    EXPECT_EQ(f.RideState[p], race::Ride::Whip);
    EXPECT_EQ(f.SpurtPhase[p], 0);
    EXPECT_EQ(f.StaminaSnapshot[p], -1);
    EXPECT_DOUBLE_EQ(f.Speed[p], 5.0);
    EXPECT_DOUBLE_EQ(f.Stamina[p], 100.01);  // the whip without a snapshot costs -0.01
    EXPECT_EQ(f.RideInput, race::Ride::OwnPace);
}

TEST_F(RaceTickTest, TheWhipPastTwoHundredMetres) {
    f.DistanceRun[p] = 250;
    f.AnimFrame[p] = 3;
    f.Stamina[p] = 80.4;
    f.DistanceRun[1] = 600;
    f.Leader = 1;
    Click(platform::kRightButton);
    r.Tick();
    EXPECT_EQ(f.RideState[p], race::Ride::Whip);
    EXPECT_EQ(f.StaminaSnapshot[p], 80);
    EXPECT_DOUBLE_EQ(f.Speed[p], 5.0 + 350 / 200.0);
    EXPECT_EQ(f.SpurtPhase[p], 2);
    EXPECT_NEAR(f.Stamina[p], 180.4 - 0.8 - 4, 1e-9);
}

TEST_F(RaceTickTest, TheLastClickBeforeADecisionCounts) {
    f.DistanceRun[p] = 250;
    f.AnimFrame[p] = 1;
    f.DistanceRun[1] = 600;
    f.Leader = 1;
    Click(platform::kRightButton);
    r.Tick();
    Click(platform::kLeftButton);
    TickMoving(true);  // a movement does not override a click
    r.Tick();
    EXPECT_EQ(f.RideState[p], race::Ride::ShoulderWhip);
    EXPECT_EQ(f.SpurtPhase[p], 1);
    EXPECT_EQ(f.StaminaSnapshot[p], 100);
    EXPECT_EQ(f.UrgeCount, 0);
}

TEST_F(RaceTickTest, HoldingThePointerAsideSteersAndOnlyTheHeightIsRecentred) {
    struct Case {
        int x;
        int lane;
        int steering;
    };
    for (const Case c : {Case{470, 0, race::SteerStraight}, Case{471, 1, race::SteerOutward},
                         Case{639, 2, race::SteerOutward}, Case{170, 2, race::SteerStraight},
                         Case{169, 1, race::SteerInward}}) {
        r.Cursor(c.x, 300);
        r.Tick();
        EXPECT_EQ(f.Lane[p], c.lane) << c.x;
        EXPECT_EQ(r.t.platform.warps.back(), (std::pair<int, int>{c.x, 240})) << c.x;
        const char* arrows[] = {"", "↑", "→", "↓"};
        present::Window& w = r.t.game.window;
        EXPECT_TRUE(test::ShowsText(w, w.image, arrows[c.steering], 12, present::kWhite, present::kBlack, 92,
                                    353, 18, 17))
            << c.x;
    }
    // The player may go inside the rivals' rail line, down to -5.
    for (int i = 0; i < 10; ++i) {
        r.Cursor(0, 240);
        r.Tick();
    }
    EXPECT_EQ(f.Lane[p], -5);
}

TEST_F(RaceTickTest, EscStopsTheRaceAtOnce) {
    for (int i = 0; i < 20; ++i) TickMoving(true);
    r.t.platform.QueueKeyRelease(platform::kKeyEscape);
    r.t.Pump();
    EXPECT_EQ(s.ScreenMode, ScreenMode::Title);
    EXPECT_EQ(r.t.platform.waves.commands.back().path, s.AppPath + "Data/Snd_99.dat");
    EXPECT_FALSE(r.t.platform.cursorHidden);
    EXPECT_FALSE(r.t.game.window.mapBox.visible);
    EXPECT_EQ(f.FinishedCount, 0);
    // The timer no longer reaches the race.
    const int run = f.DistanceRun[p];
    r.t.RunFor(500);
    EXPECT_EQ(f.DistanceRun[p], run);
}

// The millisecond count wraps about every 49.7 days; the race measures by differences.
TEST(RaceClockTest, TheRaceRunsOnAcrossTheWrapOfTheMillisecondCount) {
    test::RaceScreen r{{.lastRunner = 7, .distance = 2000, .playerSlot = 0}};
    r.t.platform.now = 0xFFFFFFFFu - 2000;
    ASSERT_TRUE(r.Start());
    EXPECT_EQ(r.s.ScreenMode, ScreenMode::Race);
    ASSERT_GT(r.t.platform.now, 0xFFFFFFFFu - 600);  // the wrap is half a second away
    const auto warps = r.t.platform.warps.size();
    r.Cursor(320, 260);
    r.t.RunFor(2500);
    ASSERT_LT(r.t.platform.now, 3000u);
    // Every 100 ms across the wrap the race ticked once, and the hoof loop started after a second.
    EXPECT_GE(r.t.platform.warps.size() - warps, 23u);
    EXPECT_EQ(r.f.RaceSoundStage, race::RaceSound::Gallop);
    EXPECT_GT(r.f.DistanceRun[0], 0);
}

TEST(PlacingTest, PlacesByDistanceWithTiesToTheLowerSlot) {
    race::Field f;
    test::SetUpField(f, {.lastRunner = 3, .distance = 1000});
    f.DistanceRun = {999, 1005, 1010, 1005};
    race::PlaceFinishers(f);
    EXPECT_EQ(f.FinishedCount, 3);
    EXPECT_EQ(f.FinishOrder[0], 2);
    EXPECT_EQ(f.FinishOrder[1], 1);
    EXPECT_EQ(f.FinishOrder[2], 3);
    EXPECT_EQ(f.Place[2], 1);
    EXPECT_EQ(f.Place[1], 2);
    EXPECT_EQ(f.Place[3], 3);
    EXPECT_EQ(f.Place[0], 0);  // 999 has not crossed; 1000 would not have either
    f.DistanceRun = {1001, 1100, 1100, 1100};
    race::PlaceFinishers(f);
    EXPECT_EQ(f.FinishedCount, 4);
    EXPECT_EQ(f.Place[0], 4);
    EXPECT_EQ(f.FinishOrder[3], 0);
    EXPECT_EQ(f.Place[2], 1);
}

TEST_F(RaceTickTest, TheRaceEndsInTheTickTheLastRunnerCrosses) {
    for (int i = 0; i < 7; ++i) {
        f.DistanceRun[i] = 2100 + 10 * i;
        f.Place[i] = 7 - i;
        f.FinishOrder[6 - i] = i;
        f.Lane[i] = 100;
    }
    f.FinishedCount = 7;
    f.Leader = 6;
    f.DistanceRun[7] = 1997;
    f.AnimFrame[7] = 1;
    f.RideState[7] = race::Ride::LightUrge;
    f.Lane[7] = 0;
    r.Tick();
    EXPECT_EQ(f.Place[7], 8);
    EXPECT_EQ(f.FinishOrder[7], 7);
    EXPECT_EQ(s.ScreenMode, ScreenMode::Result);
    // What the player sees after that tick is the result, already built.
    present::Surface shown(640, 480);
    shown.Pixels() = r.t.platform.lastFrame;
    EXPECT_EQ(shown.Pixel(111, 61), present::kWhite);
    EXPECT_EQ(shown.Pixel(111, 61 + 20 * 7), present::kWhite);
}

// A ride input put in the live mouse's place: it alone rides, and the race it rides is the one
// the same asks made with the mouse would ride.
class CommandList final : public RideInput {
  public:
    explicit CommandList(std::vector<RideCommand> commands) : commands_(std::move(commands)) {}
    void Start(Game&) override {}
    void ButtonReleased(int button) override { releases.push_back(button); }
    RideCommand Next(Game&) override { return next_ < commands_.size() ? commands_[next_++] : RideCommand{}; }
    std::vector<int> releases;

  private:
    std::vector<RideCommand> commands_;
    std::size_t next_ = 0;
};

TEST(RideInputTest, CommandsRideTheRaceTheMouseWouldRide) {
    // Out of the gate, steered out and in, urged hard, both whips past 200 metres.
    std::vector<RideCommand> commands(120);
    commands[0].urge = true;
    for (int k = 5; k < 15; ++k) commands[k].steer = Steer::Outward;
    for (int k = 15; k < 20; ++k) commands[k].steer = Steer::Inward;
    for (int k = 20; k < 40; ++k) commands[k].urge = true;
    commands[60].whip = Whip::Shoulder;
    commands[61].whip = Whip::Full;  // the later ask before a decision counts
    commands[90].whip = Whip::Full;

    const auto ride = [&](bool mouse) {
        test::RaceScreen r{{.lastRunner = 7, .distance = 1600, .playerSlot = 3}};
        r.t.game.random.Seed(5);
        CommandList list(commands);
        if (!mouse) r.t.game.rideInput = &list;
        const std::size_t warps = r.t.platform.warps.size();
        EXPECT_TRUE(r.Start());
        for (const RideCommand& c : commands) {
            if (mouse) {
                const int x = c.steer == Steer::Outward ? 520 : c.steer == Steer::Inward ? 100 : 320;
                r.Cursor(x, c.urge ? 260 : 240);
                if (c.whip != Whip::None) {
                    r.t.platform.QueueMouseRelease(c.whip == Whip::Shoulder ? platform::kLeftButton
                                                                            : platform::kRightButton);
                    r.t.Pump();
                }
            } else {
                // The pointer and the buttons mean nothing to the race now.
                r.Cursor(0, 0);
                r.t.platform.QueueMouseRelease(platform::kLeftButton);
                r.t.Pump();
            }
            r.Tick();
        }
        if (!mouse) {
            EXPECT_EQ(r.t.platform.warps.size(), warps) << "the pointer was moved";
            EXPECT_EQ(list.releases.size(), commands.size());
        }
        const race::Field& f = r.f;
        return std::vector<std::int32_t>{f.DistanceRun[3], f.Lane[3],
                                         f.SpurtPhase[3],  static_cast<std::int32_t>(f.Stamina[3] * 1000),
                                         f.Place[3],       f.DistanceRun[0],
                                         f.Lane[0]};
    };
    const std::vector<std::int32_t> byMouse = ride(true);
    EXPECT_EQ(ride(false), byMouse);
    EXPECT_EQ(byMouse[2], 2) << "both whips were taken";
}

// A tick sends only the view and the panels it drew, and the window then shows exactly what the
// game holds, in the running view and in the finish view of the last 480 m alike.
TEST(RaceFrameTest, EachTickSendsWhatItDrewAndTheWindowShowsTheWholeFrame) {
    test::RaceScreen r{{.lastRunner = 7, .distance = 1200, .playerSlot = 2}};
    r.t.game.random.Seed(3);
    std::vector<RideCommand> commands(3000);
    for (std::size_t k = 0; k < commands.size(); ++k) {
        commands[k].urge = true;
        commands[k].steer = k % 40 < 10 ? Steer::Outward : k % 40 < 20 ? Steer::Inward : Steer::Straight;
    }
    CommandList list(commands);
    r.t.game.rideInput = &list;
    ASSERT_TRUE(r.Start());
    bool sawFinishView = false;
    int ticks = 0;
    for (; ticks < 3000 && r.s.ScreenMode == ScreenMode::Race; ++ticks) {
        const long long before = r.t.platform.presentedPixels;
        r.Tick();
        if (r.s.ScreenMode != ScreenMode::Race) break;
        sawFinishView |= r.f.DistanceRun[2] >= r.f.RaceDistance - 480;
        ASSERT_EQ(r.t.platform.lastFrame, r.t.Frame().Pixels()) << "after tick " << ticks;
        ASSERT_LT(r.t.platform.presentedPixels - before, 640 * 480 * 6 / 10) << "tick " << ticks;
    }
    EXPECT_EQ(r.s.ScreenMode, ScreenMode::Result);
    EXPECT_TRUE(sawFinishView);
    // The result is built and shown whole.
    EXPECT_EQ(r.t.platform.lastFrame, r.t.Frame().Pixels());
}

}  // namespace
}  // namespace zarvo
