// The ride analysis: what it measures of a real race, the advice it derives, and the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/race_field.hpp"
#include "present/primitives.hpp"
#include "race/race_replay.hpp"
#include "replay_game.hpp"
#include "support/screen_text.hpp"

namespace zarvo::race {
namespace {

// A 1,600 m ride, 16 m a tick, stamina spent evenly down to 10 at the line, shaped by `shape`
// (which may change any point).
template <typename Shape>
RideAnalysis Ride(int place, Shape shape) {
    // Builds an even, unremarkable ride that each case then bends. Its 100 points lie at 16, 32,
    // up to 1600 m, one per tick, so a shape that compares distance with == must name a multiple
    // of 16 or it matches no point.
    RideAnalysis a;
    a.distance = 1600;
    a.place = place;
    for (int k = 1; k <= 100; ++k) {
        TracePoint t;
        t.distance = 16 * k;
        t.stamina = 100 - 0.9f * k;
        // The rival runs 8 m ahead at every point, the last one included, and that is the 8m
        // margin the expected place lines quote.
        t.rivalDistance = 16 * k + 8;
        // The shape runs after the defaults are set, so what it writes wins; a shape that does
        // nothing leaves the even ride.
        shape(t);
        a.trace.push_back(t);
    }
    return a;
}

// The lines are only the start of the expected advice. A ride may draw further lines, up to the
// limit of three, without failing its case.
struct AdviceCase {
    const char* name;
    RideAnalysis ride;
    std::vector<std::string> lines;  // the advice's first lines, in order
};

class RideAdviceTest : public ::testing::TestWithParam<AdviceCase> {};

// The whole praise line, compared for equality. The milder opening for a win that could still be
// easier is a different string and may have criticism after it.
constexpr const char* kKeepRiding = "1着！この乗り方を次のレースでも";

TEST_P(RideAdviceTest, SaysWhatToChange) {
    RideAnalysis ride = GetParam().ride;
    const std::vector<std::string> advice = RideAdvice(ride, ride.distance);
    // Has to be fatal: the loop below indexes the advice by the expected lines and would read past
    // its end if fewer came back.
    ASSERT_GE(advice.size(), GetParam().lines.size());
    EXPECT_LE(advice.size(), 3u);
    for (std::size_t k = 0; k < GetParam().lines.size(); ++k) EXPECT_EQ(advice[k], GetParam().lines[k]);
    // Praise never stands beside a criticism.
    if (std::find(advice.begin(), advice.end(), kKeepRiding) != advice.end()) {
        EXPECT_EQ(advice.size(), 1u);
    }
}

// Lines that must not be said of a ride.
struct NeverCase {
    const char* name;
    RideAnalysis ride;
    std::string prefix;  // no line starts with it
};

class RideAdviceNeverTest : public ::testing::TestWithParam<NeverCase> {};

// Calling rfind from position 0 can match only at the start of the line, so the same words further
// along do not count.
TEST_P(RideAdviceNeverTest, SaysNothingThatPointsTheWrongWay) {
    const RideAnalysis& ride = GetParam().ride;
    for (const std::string& line : RideAdvice(ride, ride.distance))
        EXPECT_NE(line.rfind(GetParam().prefix, 0), 0u) << line;
}

// A whip at 1360 m is 240 m from the line, inside the straight, which begins at 1120 m with 480 m
// left. Cases about something else use it to keep the remarks on missing or early whips away.
const auto kLateWhip = [](TracePoint& t) { t.whip = t.distance == 1360; };

// At ease, whipped from 300 m out, dry 10 m before the line: the way to win.
RideAnalysis AWinRunDryAtTheLine() {
    RideAnalysis a = Ride(1, [](TracePoint& t) {
        t.whip = t.distance == 1296 || t.distance == 1344;
        t.spurt = t.distance >= 1344 ? 2 : t.distance >= 1296 ? 1 : 0;
    });
    // Set by hand because the trace does not show it: the even stamina curve still holds about 10
    // at the line. 1590 leaves 10 m to run, too little for a winner to be blamed for.
    a.staminaOutAt = 1590;
    return a;
}

// Never urged, never whipped: 15th, a full tank, far behind from the straight on.
RideAnalysis AtEaseFarBack() {
    // The gap changes exactly at 1120 m, where the straight begins, so the advice has to quote the
    // 90 m found there and not the 60 m of the earlier running.
    return Ride(15, [](TracePoint& t) {
        t.stamina = 100;
        t.gap = t.distance < 1120 ? 60 : 90;
        t.rivalDistance = t.distance + 103;
    });
}

// Eleven whips before the straight and two urged ticks: the spurt, not the urging, ran it dry.
RideAnalysis EarlyWhipsRunDry() {
    RideAnalysis a = Ride(11, [](TracePoint& t) {
        t.whip = t.distance >= 480 && t.distance <= 640 && t.distance % 16 == 0;
        t.spurt = t.distance >= 496 ? 2 : t.distance >= 480 ? 1 : 0;
        // Ride before :: finds the type and not the helper function of the same name, since lookup
        // there ignores functions. Only the ticks at 320 and 336 m are urged, too few to explain a
        // horse that is dry by 1300 m.
        t.ride = t.distance == 320 || t.distance == 336 ? Ride::LightUrge : Ride::OwnPace;
    });
    a.staminaOutAt = 1300;
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Rides, RideAdviceTest,
    ::testing::Values(
        AdviceCase{
            "StaminaGoneAndUrgedAllTheWay",
            [] {
                // Urged at every point, hence the 100% in the second line. Dry at 896 m leaves 704
                // m, which the advice gives as 700; the whip at 1360 m keeps the no-whip remark
                // out.
                RideAnalysis a = Ride(9, [](TracePoint& t) {
                    t.ride = Ride::StrongUrge;
                    t.whip = t.distance == 1360;
                });
                a.staminaOutAt = 896;
                return a;
            }(),
            {"スタミナ切れ：残り700m。道中は追いすぎず温存を", "道中の100%で追った：マウスを止めて馬なりに"}},
        AdviceCase{"WhippedTooSoon",
                   Ride(4,
                        [](TracePoint& t) {
                            // Only 800 and 960 m lie before the straight at 1120 m. The whip at
                            // 1280 m is in time, so the advice counts two and not three.
                            t.whip = t.distance == 800 || t.distance == 960 || t.distance == 1280;
                        }),
                   {"直線（残り480m）より前にムチ2回：早すぎ", "4着：勝ち馬との差8m"}},
        AdviceCase{"NeverWhipped",
                   Ride(2, [](TracePoint&) {}),
                   {"ムチなし：直線で左クリック、続けて右クリック", "2着：勝ち馬との差8m"}},
        AdviceCase{"BoxedIn",
                   Ride(3,
                        [](TracePoint& t) {
                            kLateWhip(t);
                            // The points from 416 to 880 m are blocked, 30 ticks in all, and at a
                            // tenth of a second a tick that makes the 3.0 seconds expected.
                            t.blocked = t.distance > 400 && t.distance <= 880;
                        }),
                   {"前と外をふさがれた時間：3.0秒。早めに外へ", "3着：勝ち馬との差8m"}},
        AdviceCase{"AShortBlockIsNoMatter",
                   Ride(2,
                        [](TracePoint& t) {
                            kLateWhip(t);
                            // Just five points, 416 to 480 m, or half a second: short enough that
                            // only the place line is expected.
                            t.blocked = t.distance > 400 && t.distance <= 480;
                        }),
                   {"2着：勝ち馬との差8m"}},
        AdviceCase{"AGoodWin", Ride(1, kLateWhip), {kKeepRiding}},
        AdviceCase{"AWinThatRanDryAtTheLine", AWinRunDryAtTheLine(), {kKeepRiding}},
        AdviceCase{"AWinWithoutAWhip",
                   Ride(1, [](TracePoint&) {}),
                   {"1着！さらに楽に勝つには：", "ムチなし：直線で左クリック、続けて右クリック"}},
        AdviceCase{"AtEaseAndFarBack",
                   AtEaseFarBack(),
                   {"スタミナ100が残った：もっと早く追い出せる", "直線の入口で先頭から90m：道中はもっと前に",
                    "ムチなし：直線で左クリック、続けて右クリック"}},
        AdviceCase{"AFullTankAndALateWhip",
                   Ride(6,
                        [](TracePoint& t) {
                            // 1488 m leaves 112 m, shown as 110. With 80 stamina unspent, the late
                            // whip and the leftover stamina are expected in one line, not two.
                            t.whip = t.distance == 1488;
                            t.stamina = 80;
                        }),
                   {"スタミナ80が残った：残り110mのムチは遅い", "6着：勝ち馬との差8m"}},
        AdviceCase{
            "WhipsThatRanItDry", EarlyWhipsRunDry(), {"スタミナ切れ：残り300m。ムチが早く末脚が持たない"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The two prefixes differ in reach. The win must get no stamina line at all, while the early whips
// may be told that stamina ran out at 300 m, but not in the wording that goes on to blame the
// urging.
INSTANTIATE_TEST_SUITE_P(Rides, RideAdviceNeverTest,
                         ::testing::Values(NeverCase{"NoStaminaBlameForAWinRunDryAtTheLine",
                                                     AWinRunDryAtTheLine(), "スタミナ切れ"},
                                           NeverCase{"NoUrgingBlameForWhipsThatRanItDryAtAll",
                                                     EarlyWhipsRunDry(), "スタミナ切れ：残り300m。道中は"}),
                         [](const auto& info) { return std::string(info.param.name); });

// This ride against another of the same race: the advice says what the other did instead.
RideAnalysis Against(RideAnalysis now, const RideAnalysis& then) {
    // Marks the ride as having another to compare with and copies in that ride's trace, place,
    // ticks and dry point. Nothing else of the other ride is carried over, so a new comparison
    // needs its field added here.
    now.other = OtherRide::Best;
    now.otherTrace = then.trace;
    now.otherPlace = then.place;
    now.otherTicks = then.ticks;
    now.otherStaminaOutAt = then.staminaOutAt;
    return now;
}

template <typename Shape>
RideAnalysis Timed(int place, int ticks, int staminaOutAt, Shape shape) {
    // Adds what the trace alone does not carry. A staminaOutAt of -1 means the horse never ran
    // dry, and 0 ticks means the time is not known.
    RideAnalysis a = Ride(place, shape);
    a.ticks = ticks;
    a.staminaOutAt = staminaOutAt;
    return a;
}

const auto kNoWhip = [](TracePoint&) {};
// 960 m is 640 m from the line, well before the straight, so it counts as too early.
const auto kEarlyWhip = [](TracePoint& t) { t.whip = t.distance == 960; };

class TwoRidesAdviceTest : public ::testing::TestWithParam<AdviceCase> {};

TEST_P(TwoRidesAdviceTest, SaysWhatTheOtherRideDidDifferently) {
    const RideAnalysis& ride = GetParam().ride;
    const std::vector<std::string> advice = RideAdvice(ride, ride.distance);
    ASSERT_GE(advice.size(), GetParam().lines.size());
    EXPECT_LE(advice.size(), 3u);
    for (std::size_t k = 0; k < GetParam().lines.size(); ++k) EXPECT_EQ(advice[k], GetParam().lines[k]);
    for (const std::string& line : advice) {
        // Searches for the words common to both forms of praise, the plain one for a win and the
        // one that opens with the places gained, so either must stand alone.
        if (line.find("この乗り方を次のレースでも") != std::string::npos) {
            EXPECT_EQ(advice.size(), 1u);
        }
    }
}

// The first line compares places, so 2nd against 5th reads three places up. At equal places the
// ticks decide: 600 against 615 is 15 ticks, or 1.5 seconds faster. Later lines set the same
// measure of both rides side by side, such as a first whip at 960 m against 1360 m, given as 640
// and 240 m left.
INSTANTIATE_TEST_SUITE_P(
    Rides, TwoRidesAdviceTest,
    ::testing::Values(
        AdviceCase{"PlacesAheadWithNothingToMend",
                   Against(Ride(2, kLateWhip), Ride(5, kLateWhip)),
                   {"比べた騎乗より3着上：この乗り方を次のレースでも"}},
        AdviceCase{"SoonerAtTheSamePlaceWithSomethingToMend",
                   Against(Timed(1, 600, -1, kNoWhip), Timed(1, 615, -1, kLateWhip)),
                   {"比べた騎乗より1.5秒速い！さらに良くするには：",
                    "ムチなし：直線で左クリック、続けて右クリック"}},
        AdviceCase{"RanDryWhereTheOtherLasted",
                   Against(Timed(6, 0, 1200, kLateWhip), Ride(2, kLateWhip)),
                   {"比べた騎乗より4着下", "スタミナ切れ：残り400m、比べた騎乗は最後まで持った"}},
        AdviceCase{"RanDryFartherOut",
                   Against(Timed(7, 0, 800, kLateWhip), Timed(3, 0, 1300, kLateWhip)),
                   {"比べた騎乗より4着下", "スタミナ切れ：残り800m、比べた騎乗は残り300m"}},
        AdviceCase{"WhippedTooSoon",
                   Against(Timed(8, 0, 1300, kEarlyWhip), Ride(3, kLateWhip)),
                   {"比べた騎乗より5着下", "スタミナ切れ：残り300m、比べた騎乗は最後まで持った",
                    "ムチが早い：残り640m、比べた騎乗は残り240m"}},
        AdviceCase{"WhippedTooLate",
                   Against(Ride(4, [](TracePoint& t) { t.whip = t.distance == 1488; }),
                           Ride(2, [](TracePoint& t) { t.whip = t.distance == 1296; })),
                   {"比べた騎乗より2着下", "ムチが遅い：残り110m、比べた騎乗は残り300m"}},
        AdviceCase{"NeverWhipped",
                   Against(Ride(4, kNoWhip), Ride(2, kLateWhip)),
                   {"比べた騎乗より2着下", "ムチなし：比べた騎乗は残り240mからムチ"}},
        AdviceCase{"FartherBackAsTheStraightBegan",
                   Against(Ride(9,
                                [](TracePoint& t) {
                                    kLateWhip(t);
                                    // The gap is constant along each trace, so the values read
                                    // where the straight begins are 60 and 10 whatever point is
                                    // picked.
                                    t.gap = 60;
                                }),
                           Ride(2,
                                [](TracePoint& t) {
                                    kLateWhip(t);
                                    t.gap = 10;
                                })),
                   {"比べた騎乗より7着下", "直線の入口で先頭から60m、比べた騎乗は10m"}},
        AdviceCase{"MoreStaminaLeftAtTheLine",
                   Against(Ride(5,
                                [](TracePoint& t) {
                                    kLateWhip(t);
                                    // Holds stamina at 80 to the end, against the other ride's
                                    // even curve, which finishes on 10.
                                    t.stamina = 80;
                                }),
                           Ride(2, kLateWhip)),
                   {"比べた騎乗より3着下", "スタミナ80が残った、比べた騎乗は10"}},
        AdviceCase{"BoxedInLonger",
                   Against(Ride(3,
                                [](TracePoint& t) {
                                    kLateWhip(t);
                                    t.blocked = t.distance > 400 && t.distance <= 880;
                                }),
                           Ride(2, kLateWhip)),
                   {"比べた騎乗より1着下", "ふさがれた時間3.0秒、比べた騎乗は0.0秒"}},
        AdviceCase{"SlowerAtTheSamePlace",
                   Against(Timed(3, 620, -1, kLateWhip), Timed(3, 600, -1, kLateWhip)),
                   {"比べた騎乗より2.0秒遅い"}},
        // Neither better nor worse: the ride's own advice, praise alone for a good win.
        AdviceCase{"TheSameAsTheOther", Against(Ride(1, kLateWhip), Ride(1, kLateWhip)), {kKeepRiding}}),
    [](const auto& info) { return std::string(info.param.name); });

// A time not known (a ride kept before times were) compares by place alone.
TEST(TwoRidesAdviceTest, AnUnknownTimeIsNoDifference) {
    // Were the 0 taken for a real time, this ride would look 60 seconds slower than the other and
    // lose its praise.
    const RideAnalysis a = Against(Timed(1, 600, -1, kLateWhip), Timed(1, 0, -1, kLateWhip));
    EXPECT_EQ(RideAdvice(a, a.distance), std::vector<std::string>{kKeepRiding});
}

TEST(RideAdviceTest, NeverMoreThanThreeLines) {
    // Gives more to criticise than fits: 12th place, urged throughout, whipped at 320 m, blocked
    // all the way and dry at 500 m. Expecting exactly three shows that the list is cut and not
    // merely short.
    RideAnalysis a = Ride(12, [](TracePoint& t) {
        t.ride = Ride::LightUrge;
        t.whip = t.distance == 320;
        t.blocked = true;
    });
    a.staminaOutAt = 500;
    EXPECT_EQ(RideAdvice(a, a.distance).size(), 3u);
}

// A rider who urges on every stride, as beginners do, and whips at the gate.
class AnalysedRace : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(s.ScreenMode, ScreenMode::RaceCard);
        ButtonClick(g.t.game, 0);
        test::Settle(g.t.game);
        int tick = 0;
        // The tick limit ends the loop if the race never finishes; the check on the result screen
        // then fails instead of the test hanging.
        while (s.ScreenMode == ScreenMode::Race && tick < 3000) {
            // Swinging the cursor between two heights on alternate ticks is what urges the horse;
            // x stays the same.
            g.t.platform.MoveCursor(320, tick % 2 == 0 ? 300 : 180);
            // The only click of the race, 30 ticks in, so the analysis must find exactly one whip.
            if (tick == 30) g.t.platform.QueueMouseRelease(platform::kLeftButton);
            g.NextTick(ScreenMode::Race);
            ++tick;
        }
        ASSERT_EQ(s.ScreenMode, ScreenMode::Result);
        // Taken before any analysis is opened, as the picture that closing the page has to bring
        // back.
        result = test::Hash(g.t.Frame());
    }
    // Must stay declared before s and f, which are references into it and are bound in declaration
    // order.
    test::ReplayGame g{{31, 1, 1, 0}};
    GameState& s = g.s;
    race::Field& f = g.f;
    std::uint64_t result = 0;
};

TEST_F(AnalysedRace, MeasuresTheRaceAsItWasRunAndLeavesTheGameAsItWas) {
    // A copy, because f refers to the live field and would change along with it.
    const race::Field before = f;
    const auto words = g.t.game.random.Words();
    const RideAnalysis a = AnalyseRide(g.t.game);
    EXPECT_TRUE(before == f);
    EXPECT_EQ(g.t.game.random.Words(), words);

    EXPECT_EQ(a.place, f.Place[f.PlayerSlot]);
    EXPECT_EQ(a.winnerSlot, f.FinishOrder[0]);
    // One point for each recorded command, so the trace covers the whole race with no tick dropped
    // or added.
    ASSERT_EQ(a.trace.size(), race::Keeper(g.t.game).data.commands.size());
    // The last point is where the race ended for the player and for the winner.
    EXPECT_EQ(a.trace.back().distance, f.DistanceRun[f.PlayerSlot]);
    EXPECT_EQ(a.trace.back().rivalDistance, f.DistanceRun[a.winnerSlot]);
    EXPECT_GT(a.trace.back().rivalDistance, f.RaceDistance);
    // Urged on every stride, the horse runs dry before the line, and the page says where.
    ASSERT_GE(a.staminaOutAt, 0);
    EXPECT_LT(a.staminaOutAt, f.RaceDistance);
    int whips = 0;
    for (const TracePoint& t : a.trace) {
        whips += t.whip ? 1 : 0;
        // Points at or beyond the dry point are left unchecked; before it, stamina must still be
        // above zero, which ties the reported distance to the trace.
        if (t.distance < a.staminaOutAt) {
            EXPECT_GT(t.stamina, 0) << t.distance;
        }
        EXPECT_GE(t.gap, 0);
    }
    EXPECT_EQ(whips, 1);
    ASSERT_FALSE(a.advice.empty());
    // Only the fixed opening is compared, since the metres after it depend on how this race went.
    EXPECT_EQ(a.advice[0].rfind("スタミナ切れ：残り", 0), 0u) << a.advice[0];
}

TEST_F(AnalysedRace, APageOfItsOwnThatAEscOrAClickCloses) {
    // Worked out separately from the page, to know which advice text the page should show.
    const RideAnalysis a = AnalyseRide(g.t.game);
    // Each pass opens the page again from the result screen the last one returned to, so it also
    // checks that every way of closing leaves the A key working.
    for (int way = 0; way < 3; ++way) {
        g.Key('A');
        ASSERT_EQ(s.ScreenMode, ScreenMode::Analysis);
        const present::Surface& page = g.t.Frame();
        // The advice, as the player reads it, in the box at the bottom.
        EXPECT_TRUE(test::ShowsText(g.t.game.window, page, a.advice[0], 14, present::kYellow, 20, 388));
        // The player's stamina in red, falling from the top of its band.
        EXPECT_GT(test::CountColour(page, 72, 52, 624, 172, present::MakeRgb(255, 80, 64)), 300);
        // The result screen's buttons must be hidden while the page is up.
        for (const int button : {0, 1, 2, 3}) EXPECT_FALSE(g.t.game.window.buttons[button].visible);
        if (way == 0) g.Key('A');
        if (way == 1) g.Key(platform::kKeyEscape);
        if (way == 2) {
            g.t.platform.QueueClick(320, 240);
            g.t.Pump();
        }
        ASSERT_EQ(s.ScreenMode, ScreenMode::Result);
        EXPECT_EQ(test::Hash(g.t.Frame()), result);
    }
}

}  // namespace
}  // namespace zarvo::race
