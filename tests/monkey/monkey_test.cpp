// A monkey on the fake platform: random clicks, keys, mouse moves and time jumps across every
// screen, with the game's invariants checked after each event. Each run is fixed by its seed;
// ZARVO_MONKEY_SEED (a number, or "random") and ZARVO_MONKEY_EVENTS (per run) change them, as
// `make soak` does.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "core/event_loop.hpp"
#include "core/game.hpp"
#include "core/race_field.hpp"
#include "core/save_file.hpp"
#include "core/switchboard.hpp"
#include "rider/scripted_rider.hpp"
#include "screens/screens.hpp"
#include "support/test_game.hpp"

// The header is there whenever the compiler is, but its functions only in a sanitizer build.
#if defined(__SANITIZE_ADDRESS__)
#define ZARVO_HAS_SANITIZER_CALLBACK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZARVO_HAS_SANITIZER_CALLBACK 1
#endif
#endif
#ifdef ZARVO_HAS_SANITIZER_CALLBACK
#include <sanitizer/common_interface_defs.h>
#endif

namespace zarvo {
namespace {

constexpr std::uint64_t kDefaultSeed = 20261220;
constexpr long kDefaultEvents = 5000;  // per run; four runs

// What a sanitizer report is told before the process dies.
std::uint64_t gSeed = 0;
// Stays -1 until the first event of the process begins, so a report from the first start-up is
// told apart from one in event 0.
long gEvent = -1;
// Points at string literals, so the report can print it while the process is dying without
// anything having to be copied or kept alive.
const char* gKind = "";

// Registered only in a sanitizer build, hence the attribute. It takes no arguments, so what it
// prints has to be in globals. gSeed already has the run's number added, which is why the filter
// names run 0, and the event index counts from zero, so dying in event 41 asks for 42 events.
[[maybe_unused]] void SayWhereWeWere() {
    std::fprintf(
        stderr,
        "monkey: seed %llu, event %ld (%s); rerun with ZARVO_MONKEY_SEED=%llu ZARVO_MONKEY_EVENTS=%ld "
        "zarvo-tests-monkey --gtest_filter='*/0'\n",
        static_cast<unsigned long long>(gSeed), gEvent, gKind, static_cast<unsigned long long>(gSeed),
        gEvent + 1);
}

// Unset or empty gives the default. "random" joins two 32-bit draws into one 64-bit seed, drawn
// anew at each call, so the seed printed by the test is the only record of it. Text that does not
// begin with a number gives seed 0.
std::uint64_t SeedFromEnvironment() {
    const char* text = std::getenv("ZARVO_MONKEY_SEED");
    if (text == nullptr || *text == '\0') return kDefaultSeed;
    if (std::string(text) == "random")
        return (std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
    return std::strtoull(text, nullptr, 10);
}

long EventsFromEnvironment() {
    const char* text = std::getenv("ZARVO_MONKEY_EVENTS");
    // Text that is no number reads as 0, and 0 or less means the default, so asking for no events
    // still runs kDefaultEvents of them.
    const long n = text != nullptr ? std::atol(text) : 0;
    return n > 0 ? n : kDefaultEvents;
}

// Has no height because CheckButtons holds every button to the same 33.
struct Geometry {
    int left, top, width;
};

// The buttons a screen shows: those it always has, and those that come with a pick.
struct ButtonRule {
    // CheckButtons fails when one of these is not visible, and also when a visible button is in
    // neither set.
    std::set<int> always;
    std::set<int> optional;
};

// Plays one TestGame at a time, and Restart puts a new one in its place. The generator, the saved
// progress and the counters outlive the games. All choices draw from the one generator in turn, so
// adding, dropping or reordering a single draw changes everything that follows it for a given
// seed.
class Runner {
  public:
    // `language` as --language gives it, or nullptr for the one the environment gives.
    Runner(std::uint64_t seed, const char* language) : seed_(seed), rng_(seed), language_(language) {}

    // Runs `events` random events; returns the first broken invariant, or "".
    std::string Run(long events) {
        // Makes the first game; nothing below may run before it.
        Restart();
        for (index_ = 0; index_ < events; ++index_) {
            gEvent = index_;
            // Stops on a failure from the last Check or Restart. The index has moved on by then,
            // but the message was put together when the failure happened and names the right
            // event.
            if (!error_.empty()) break;
            Step();
            if (t_->unloaded) {
                // Must come before Restart, which destroys the game whose progress the save file
                // is compared with.
                CheckShutdown();
                if (!error_.empty()) break;
                Restart();
            }
            Check();
        }
        return error_;
    }

    const std::array<long, kScreenModes>& Visits() const { return visits_; }
    int Restarts() const { return restarts_; }

  private:
    // ---- the events ----

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

    // A random event queued on the fake platform, not yet handled.
    void QueueOne() {
        platform::FakePlatform& p = t_->platform;
        const int roll = Uniform(0, 99);
        // With no button visible this falls through to the click anywhere, since a roll under 35
        // is also under 43, so one event is queued all the same.
        if (roll < 35 && ClickAButton()) return;
        if (roll < 43) {
            Kind("click anywhere");
            // Goes past 0 to 639 and 0 to 479 on all sides, so that clicks outside the picture are
            // tried too.
            const int x = Uniform(-20, 660);
            const int y = Uniform(-20, 500);
            p.MoveCursor(x, y);
            p.QueueClick(x, y, Uniform(0, 3) == 0 ? platform::kRightButton : platform::kLeftButton);
        } else if (roll < 46) {
            Kind("Esc");
            p.QueueKeyRelease(platform::kKeyEscape, Uniform(0, 3) == 0 ? Uniform(0, 7) : 0);
        } else if (roll < 52) {
            Kind("a random key");
            const int key = Uniform(0, 255);
            const int shift = Uniform(0, 7);
            // Alt+F4 has its own, rarer, event.
            p.QueueKeyRelease(key, key == platform::kKeyF4 && shift == platform::kAltBit ? 0 : shift);
        } else if (roll < 80) {
            Kind("a mouse move");
            p.MoveCursor(Uniform(0, 639), Uniform(0, 479));
        } else {
            Kind("a mouse button release");
            const int buttons[] = {platform::kLeftButton, platform::kRightButton, 4, 8, 16, 0};
            p.QueueMouseRelease(buttons[Uniform(0, 5)]);
        }
    }

    // A click somewhere on a visible button; the title's quit button is picked less often, so
    // that the monkey spends its time in the game rather than starting it.
    bool ClickAButton() {
        Kind("click a button");
        std::vector<int> choices;
        for (int i = 0; i < present::kButtonCount; ++i) {
            if (!t_->game.window.buttons[i].visible) continue;
            const bool quit = t_->game.state.ScreenMode == ScreenMode::Title && i == 4;
            // A button listed four times is four times as likely. On the title with its five
            // buttons that makes 4 x 4 + 1 = 17 entries, and quit is picked once in 17.
            for (int w = 0; w < (quit ? 1 : 4); ++w) choices.push_back(i);
        }
        if (choices.empty()) return false;
        const auto& b = t_->game.window.buttons[choices[Uniform(0, static_cast<int>(choices.size()) - 1)]];
        // The last column is left + width - 1: a button at 10 that is 620 wide is clicked from 10
        // to 629.
        const int x = b.left + Uniform(0, b.width - 1);
        const int y = b.top + Uniform(0, b.height - 1);
        t_->platform.MoveCursor(x, y);
        t_->platform.QueueClick(x, y, platform::kLeftButton);
        return true;
    }

    // Milliseconds from 1 to 10,000, evenly spread over the orders of magnitude.
    std::uint32_t TimeJump() {
        // The exponent is spread evenly from 0 to 4, so about half the jumps are shorter than 100
        // ms and a quarter are longer than a second.
        return static_cast<std::uint32_t>(
            std::lround(std::pow(10.0, std::uniform_real_distribution<double>(0, 4)(rng_))));
    }

    // One roll in a thousand picks the event, and a branch whose screen does not fit passes its
    // share down the chain. Off the race and result screens, rolls 2 to 109 are bursts and 110 to
    // 209 time jumps. On the result screen, 2 to 39 press R or A and 40 to 149 end the career, so
    // no burst happens there. Reordering the branches changes these shares.
    void Step() {
        GameState& s = t_->game.state;
        const int roll = Uniform(0, 999);
        if (roll < 2) {
            // Now and then behind other input, so that it lands while a screen is being built.
            const int before = Uniform(0, 3) == 0 ? Uniform(1, 3) : 0;
            for (int i = 0; i < before; ++i) QueueOne();
            Kind("Alt+F4");
            t_->platform.QueueAltF4();
            t_->Pump();
        } else if (roll < 17 && s.ScreenMode == ScreenMode::Race) {
            Kind("the scripted rider rides the race out");
            test::RidingStrategy rider;
            test::RideRace(t_->game, rider, 4000);
        } else if (roll < 40 && s.ScreenMode == ScreenMode::Result) {
            // The replay and the ride analysis, which random keys seldom find.
            Kind("R or A on the result screen");
            t_->platform.QueueKeyRelease(Uniform(0, 1) == 0 ? 'R' : 'A');
            t_->Pump();
        } else if (roll < 150 && s.ScreenMode == ScreenMode::Result) {
            // As if the career had ended in this race: every other time with the world challenge
            // won, the way into the epilogue, which no random rider would ever earn.
            Kind("the career ends");
            // The counter outlives restarts, so the first career end of a run takes the world
            // branch, the second does not, and so on, whatever the generator gives.
            const bool world = careerEnds_++ % 2 == 0;
            s.SelectedScenario = static_cast<std::uint8_t>(world ? 5 : Uniform(0, 4));
            s.SelectedHorse = static_cast<std::uint8_t>(Uniform(0, 4));
            s.CareerOutcome = static_cast<CareerOutcome>(world ? 2 : Uniform(0, 2));
            RequestScreen(t_->game, ScreenMode::CareerEnd);
            ApplyScreenRequests(t_->game);
            // The build is finished within this event, because Check takes screen mode 0 for a
            // broken game.
            FinishBuilding(t_->game);
        } else if (roll < 110) {
            // Several inputs at once: some of them land while a screen is being built.
            const int n = Uniform(2, 5);
            for (int i = 0; i < n; ++i) QueueOne();
            // Set after the loop, since QueueOne writes its own kind over it.
            Kind("a burst");
            t_->Pump();
            // One of the inputs may have hit the title's quit button, and an unloaded game is not
            // run any further.
            if (!t_->unloaded) t_->RunFor(Uniform(1, 200));
        } else if (roll < 210) {
            Kind("a time jump");
            t_->RunFor(TimeJump());
        } else {
            QueueOne();
            t_->Pump();
        }
    }

    void Kind(const char* kind) { gKind = kind; }

    // ---- restarts ----

    void Restart() {
        ++restarts_;
        test::TestGameOptions options;
        // Without saved progress there is nothing to hand over, so it has to be a first run;
        // otherwise one start in ten is made a first run anyway.
        options.firstRun = saved_.empty() || Chance(0.1);
        options.language = language_;
        t_ = std::make_unique<test::TestGame>(options);
        if (!options.firstRun) {
            // The progress of the last run, or now and then a random one, so that the world
            // challenge is offered.
            std::string progress = saved_;
            // Each entry is set with a chance of 0.7, so the five that RuleOf asks for are all set
            // about once in six. saved_ itself is left as it was.
            if (Chance(0.3)) {
                Progress p{};
                for (auto& v : p) v = static_cast<std::uint8_t>(Chance(0.7) ? 1 : 0);
                progress = FormatSaveFile(p);
            }
            t_->folder.WriteFile(kSaveFileName, progress);
        }
        // Keeps the low 32 bits of the draw, so the clock can also begin near the top of its
        // range.
        t_->platform.now = static_cast<std::uint32_t>(rng_());
        // Input that was waiting before the title was ready: start-up takes it as it goes.
        const int early = Uniform(0, 4) == 0 ? Uniform(1, 3) : 0;
        for (int i = 0; i < early; ++i) QueueOne();
        const bool quits = Chance(0.05);
        if (quits) t_->platform.QueueAltF4();
        // Replaces the kind left by the early input, so that a failure from here on is put down to
        // the start-up.
        gKind = "start-up";
        t_->Start();
        t_->Pump();
        if (t_->unloaded) {
            // Early input alone must not end the game; only the Alt+F4 queued above may.
            if (!quits) return Fail("start-up ended the game");
            CheckShutdown();
            // Starts over until a game stays up. Five starts in a hundred queue the quit, so the
            // nesting stays shallow, and a failed check ends it.
            if (error_.empty()) Restart();
            return;
        }
        if (t_->game.state.ScreenMode != ScreenMode::Title) Fail("start-up did not reach the title");
    }

    void CheckShutdown() {
        if (!t_->folder.Exists(kSaveFileName)) {
            Fail("Alt+F4 left no save file");
            return;
        }
        // Kept as raw text, so the next Restart can give the game back the very file it wrote.
        saved_ = t_->folder.ReadFile(kSaveFileName);
        if (!SaveFileIntact(saved_) || ParseSaveFile(saved_) != t_->game.state.ScenarioProgress)
            Fail("the save file written at Alt+F4 does not hold the progress: " + saved_);
    }

    // ---- the invariants ----

    void Fail(const std::string& what) {
        // The first failure is the one reported; later ones may merely follow from it.
        if (!error_.empty()) return;
        std::ostringstream out;
        out << "seed " << seed_ << ", event " << index_ << " (" << gKind << "), screen "
            << static_cast<int>(t_->game.state.ScreenMode) << ": " << what
            << "\n  rerun: ZARVO_MONKEY_SEED=" << seed_ << " ZARVO_MONKEY_EVENTS=" << index_ + 1
            << " zarvo-tests-monkey --gtest_filter='*/0'";
        error_ = out.str();
    }

    static ButtonRule RuleOf(int mode, const GameState& s) {
        switch (mode) {
            case 1:
                return {{0, 1, 2, 3, 4}, {}};
            case 2: {
                ButtonRule rule{{0, 1, 2, 3, 4}, {9}};
                bool all = true;
                for (int i = 0; i < 5; ++i) all = all && s.ScenarioProgress[i] != 0;
                // Button 5 is required once all five entries are set and forbidden before that:
                // with four of them set, showing it fails as a button that does not belong.
                if (all) rule.always.insert(5);
                return rule;
            }
            case 3:
                return {{0, 1, 2, 3, 4, 8}, {9}};
            case 4:
                return {{0}, {}};
            case 6:
                // Any one of the four will do; CheckButtons then insists that exactly one is
                // visible.
                return {{}, {0, 1, 2, 3}};
            case 7:
                return {{0}, {}};
            case 9:
                return {{}, {0}};
            default:
                return {{}, {}};  // 5 race, 8 tutorial
        }
    }

    // The rows of modes 2 and 3 are 33 apart, the height of a button, so they touch: in mode 2,
    // button 0 is at 40 and button 5 at 205. The default is a single bar at the bottom whatever
    // the index, so the four buttons of mode 6 share one place.
    static Geometry GeometryOf(int mode, int index) {
        switch (mode) {
            case 1:
                return {10, 280 + 40 * index, 620};
            case 2:
                return index == 9 ? Geometry{250, 440, 380} : Geometry{10, 40 + 33 * index, 620};
            case 3:
                if (index == 8) return {550, 440, 80};
                if (index == 9) return {250, 440, 300};
                return {10, 50 + 33 * index, 620};
            default:
                return {10, 440, 620};
        }
    }

    void CheckButtons(int mode) {
        const GameState& s = t_->game.state;
        const ButtonRule rule = RuleOf(mode, s);
        std::set<int> visible;
        for (int i = 0; i < present::kButtonCount; ++i) {
            const present::Button& b = t_->game.window.buttons[i];
            if (!b.visible) continue;
            visible.insert(i);
            if (!rule.always.count(i) && !rule.optional.count(i)) {
                Fail("button " + std::to_string(i) + " \"" + b.caption + "\" does not belong to this screen");
                return;
            }
            const Geometry g = GeometryOf(mode, i);
            if (b.left != g.left || b.top != g.top || b.width != g.width || b.height != 33) {
                Fail("button " + std::to_string(i) + " is at " + std::to_string(b.left) + ", " +
                     std::to_string(b.top) + ", " + std::to_string(b.width) + " x " +
                     std::to_string(b.height));
                return;
            }
        }
        for (int i : rule.always) {
            if (!visible.count(i)) {
                Fail("button " + std::to_string(i) + " is missing");
                return;
            }
        }
        if (mode == 6 && visible.size() != 1)
            Fail("the result shows " + std::to_string(visible.size()) + " buttons");
    }

    void CheckField(int mode) {
        const race::Field& f = race::FieldOf(t_->game);
        const int last = f.LastRunner;
        // This is the last slot and not a count: 7 means eight runners, and 11 to 15 mean twelve
        // to sixteen.
        if (last != 7 && (last < 11 || last > 15))
            return Fail("a field with last slot " + std::to_string(last));
        if (f.PlayerSlot > last) return Fail("the player in slot " + std::to_string(f.PlayerSlot));
        std::set<int> placed;
        for (int i = 0; i <= last; ++i) {
            const std::string who = "runner " + std::to_string(i) + ": ";
            if (f.Lane[i] < -5 || f.Lane[i] > 160) return Fail(who + "lane " + std::to_string(f.Lane[i]));
            // Written as a negated comparison so that NaN fails as well, which a plain "less than
            // 0" would let through; the second test catches infinity.
            if (!(f.Stamina[i] >= 0) || !std::isfinite(f.Stamina[i]))
                return Fail(who + "stamina " + std::to_string(f.Stamina[i]));
            if (f.DistanceRun[i] < 0) return Fail(who + "distance " + std::to_string(f.DistanceRun[i]));
            const int ride = static_cast<int>(f.RideState[i]);
            if (ride < 0 || ride > 4) return Fail(who + "ride state " + std::to_string(ride));
            if (f.SpurtPhase[i] < 0 || f.SpurtPhase[i] > 2)
                return Fail(who + "spurt phase " + std::to_string(f.SpurtPhase[i]));
            if (f.AnimFrame[i] < 0 || f.AnimFrame[i] > 3)
                return Fail(who + "frame " + std::to_string(f.AnimFrame[i]));
            if (f.Place[i] != 0) placed.insert(i);
        }
        // Has to hold before the loop below, which uses the count to index the finishing order.
        if (f.FinishedCount < 0 || f.FinishedCount > last + 1)
            return Fail("finished count " + std::to_string(f.FinishedCount));
        if (static_cast<int>(placed.size()) != f.FinishedCount)
            return Fail(std::to_string(placed.size()) + " runners placed, finished count " +
                        std::to_string(f.FinishedCount));
        // Together with the count above, this proves that the order names each finisher once: a
        // slot listed twice would need two different places. The range of the slot is tested first
        // because it indexes Place.
        for (int k = 0; k < f.FinishedCount; ++k) {
            const int slot = f.FinishOrder[k];
            if (slot < 0 || slot > last || f.Place[slot] != k + 1)
                return Fail("place " + std::to_string(k + 1) + " is slot " + std::to_string(slot));
        }
        if (mode == 6 && f.FinishedCount != last + 1) Fail("the result of a race not everybody has finished");
    }

    void Check() {
        if (!error_.empty()) return;
        const int mode = static_cast<int>(t_->game.state.ScreenMode);
        if (mode >= static_cast<int>(kScreenModes)) return Fail("screen mode out of range");
        if (mode == 0) return Fail("screen mode 0 outside a build");
        // Counts events that end on a screen, not entries into it, so a screen passed through
        // within one event leaves no trace. The range test above guards the index.
        ++visits_[static_cast<std::size_t>(mode)];
        CheckButtons(mode);
        if ((mode >= 4 && mode <= 6) || mode == static_cast<int>(ScreenMode::Replay)) CheckField(mode);
    }

    std::uint64_t seed_;
    std::mt19937_64 rng_;
    std::unique_ptr<test::TestGame> t_;
    std::string saved_;
    std::string error_;
    long index_ = 0;
    std::array<long, kScreenModes> visits_{};
    // Counts every start, including the first and those that were quit during start-up.
    int restarts_ = 0;
    int careerEnds_ = 0;
    const char* language_ = nullptr;
};

// Five runs side by side (CTest runs them in parallel), each from its own seed; the last one
// plays in English.
class Monkey : public testing::TestWithParam<int> {};

TEST_P(Monkey, RandomInputAcrossEveryScreenKeepsTheGameWhole) {
    if (test::GeneratedDataFolder().empty()) GTEST_SKIP() << "the generated Data folder is not built";
    // Neighbouring runs get neighbouring seeds; with the default, run 0 has 20261220 and run 4 has
    // 20261224.
    gSeed = SeedFromEnvironment() + static_cast<std::uint64_t>(GetParam());
    const long events = EventsFromEnvironment();
#ifdef ZARVO_HAS_SANITIZER_CALLBACK
    __sanitizer_set_death_callback(SayWhereWeWere);
#endif
    std::printf("monkey: seed %llu, %ld events\n", static_cast<unsigned long long>(gSeed), events);
    // Flushed so that the seed is already out if the process dies during the run.
    std::fflush(stdout);
    Runner monkey(gSeed, GetParam() == 4 ? "en" : nullptr);
    const std::string error = monkey.Run(events);
    // Ends the test here on a failure, since a run cut short says nothing about which screens can
    // be reached.
    ASSERT_EQ(error, "");
    std::printf("monkey: %d starts; events per screen:", monkey.Restarts());
    for (int mode = 1; mode < static_cast<int>(kScreenModes); ++mode)
        std::printf(" %d:%ld", mode, monkey.Visits()[static_cast<std::size_t>(mode)]);
    std::printf("\n");
    // Needs a run long enough to meet all nine screens; a small ZARVO_MONKEY_EVENTS can fail here
    // with no invariant broken.
    for (int mode = 1; mode <= 9; ++mode) {
        EXPECT_GT(monkey.Visits()[static_cast<std::size_t>(mode)], 0)
            << "screen " << mode << " never reached";
    }
}

// The end of the range is left out, so the runs are 0 to 4. The test picks English by comparing
// with 4, so a change here has to be made there too.
INSTANTIATE_TEST_SUITE_P(Shards, Monkey, testing::Range(0, 5));

}  // namespace
}  // namespace zarvo
