// The race tick allocates nothing: counted with this program's own global operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/game.hpp"
#include "core/race_field.hpp"
#include "core/switchboard.hpp"
#include "platform/safe_file.hpp"
#include "race/ghost.hpp"
#include "race/race_replay.hpp"
#include "screens/screens.hpp"
#include "support/race_field.hpp"
#include "support/test_game.hpp"
#include "support/test_tables.hpp"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace zarvo {
namespace {

class NoAllocationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        t.Start();
        test::SetUpField(f, {.lastRunner = 15, .distance = 3200, .playerSlot = 7});
        test::PaintTestSurfaces(s);
        tables.calendar[0][0] = {"テスト", 3200, 1, 1};
        tables.PlainRiders();
        tables.Use(t.game);
        s.Difficulty = 2;
        StartRace(t.game);
        test::Settle(t.game);
        // The fake platform records every cursor warp; give it room up front.
        t.platform.warps.reserve(100000);
        // Glyphs are rasterised once and cached: let the race meet every one it will print.
        t.game.window.GothicFont().Measure("Last 0123456789m Finish!", 16);
        t.game.window.GothicFont().Measure("↑→↓", 16);
    }
    // Ticks with the pointer moving up and down and held to one side, as a rider would.
    long CountedTicks(int ticks) {
        allocations = 0;
        counting = true;
        for (int i = 0; i < ticks; ++i) {
            t.platform.cursorX = i % 40 < 20 ? 500 : 320;
            t.platform.cursorY = i % 2 == 0 ? 260 : 240;
            t.platform.now += 100;
            TimerTick(t.game);
        }
        counting = false;
        return allocations;
    }
    void Ticks(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            t.platform.cursorY = 255;
            t.platform.now += 100;
            TimerTick(t.game);
        }
    }
    test::TestGame t{{.withGameData = false}};
    GameState& s = t.game.state;
    race::Field& f = race::FieldOf(t.game);
    test::TestTables tables;
};

TEST_F(NoAllocationTest, ScrollingView) {
    Ticks(12);  // past the start of the hoof loop, which loads its sound
    ASSERT_EQ(f.RaceSoundStage, race::RaceSound::Gallop);
    EXPECT_EQ(CountedTicks(300), 0);
    ASSERT_EQ(s.ScreenMode, ScreenMode::Race);
    ASSERT_LT(f.DistanceRun[f.PlayerSlot], 3200 - 480);
}

TEST_F(NoAllocationTest, FinishView) {
    Ticks(12);
    for (int i = 0; i <= f.LastRunner; ++i) f.DistanceRun[i] = 3200 - 700 + 10 * i;
    f.Leader = 15;
    Ticks(40);  // into the finish view, and the crowd's loop started
    ASSERT_EQ(f.RaceSoundStage, race::RaceSound::FinalStretch);
    ASSERT_GE(f.DistanceRun[f.PlayerSlot], 3200 - 480);
    EXPECT_EQ(CountedTicks(20), 0);
    ASSERT_EQ(s.ScreenMode, ScreenMode::Race);
}

TEST_F(NoAllocationTest, RecordingEveryTick) {
    Ticks(12);
    const std::size_t before = race::Keeper(t.game).data.commands.size();
    ASSERT_TRUE(race::Keeper(t.game).recording);
    EXPECT_EQ(CountedTicks(300), 0);
    EXPECT_EQ(race::Keeper(t.game).data.commands.size(), before + 300);
}

// A ghost beside the race: its own field stepped and its marks drawn, nothing allocated.
TEST_F(NoAllocationTest, WithAGhostBeside) {
    race::Ghost& ghost = race::GhostOf(t.game);
    const race::ReplayKeeper& r = race::Keeper(t.game);
    ghost.on = true;
    // The same race from its gate, the player's horse urged on every tick.
    ghost.run = {r.start, r.firstTick, s.Difficulty, std::vector<std::uint8_t>(400, 1), 0};
    race::StartGhost(t.game);
    Ticks(12);
    EXPECT_EQ(CountedTicks(300), 0);
    EXPECT_EQ(ghost.next, 312u);
    EXPECT_GT(ghost.race.field.DistanceRun[ghost.race.field.PlayerSlot], 0);
    ASSERT_EQ(s.ScreenMode, ScreenMode::Race);
}

// The replay runs the same tick from the recording: nothing allocated per tick either, at 1x
// or 4x.
TEST_F(NoAllocationTest, PlayingAReplayBack) {
    Ticks(12);
    CountedTicks(300);
    race::ReplayKeeper& r = race::Keeper(t.game);
    r.recording = false;
    r.available = true;
    s.ScreenMode = ScreenMode::Result;
    race::KeepResultScreen(t.game);
    race::StartReplay(t.game);
    test::Settle(t.game);
    ASSERT_EQ(s.ScreenMode, ScreenMode::Replay);
    r.speed = race::ReplaySpeed::Fast;
    // Past the start of the hoof loop, as the live tests are.
    for (int i = 0; i < 44; ++i) {
        t.platform.now += 25;
        race::ReplayTick(t.game);
    }
    allocations = 0;
    counting = true;
    for (int i = 0; i < 250; ++i) {
        t.platform.now += 25;
        race::ReplayTick(t.game);
    }
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(r.next, 294u);
    EXPECT_EQ(f.RaceSoundStage, race::RaceSound::Gallop);
    ASSERT_EQ(s.ScreenMode, ScreenMode::Replay);
}

// In English the replay mark's texts come from the catalogue: looked up, never copied.
TEST_F(NoAllocationTest, InEnglishToo) {
    const std::string data = test::GeneratedDataFolder();
    std::vector<std::uint8_t> bytes;
    if (data.empty() ||
        platform::ReadRegularFile(data + "locale/en.mo", 1 << 24, bytes) != platform::FileRead::Ok)
        GTEST_SKIP() << "the catalogue is not built";
    std::string why;
    ASSERT_TRUE(t.game.texts.catalogue.Load(std::string(bytes.begin(), bytes.end()), why)) << why;
    t.game.texts.code = "en";
    Ticks(12);
    EXPECT_EQ(CountedTicks(300), 0);
    race::ReplayKeeper& r = race::Keeper(t.game);
    r.recording = false;
    r.available = true;
    s.ScreenMode = ScreenMode::Result;
    race::KeepResultScreen(t.game);
    race::StartReplay(t.game);
    ASSERT_EQ(s.ScreenMode, ScreenMode::Replay);
    for (int i = 0; i < 44; ++i) {
        t.platform.now += 25;
        race::ReplayTick(t.game);
    }
    // Both marks once, so that their glyphs are cached, as the race's are above.
    race::ReplayKey(t.game, ' ');
    race::ReplayKey(t.game, ' ');
    allocations = 0;
    counting = true;
    for (int i = 0; i < 100; ++i) {
        if (i % 10 == 0) race::ReplayKey(t.game, ' ');  // the mark is drawn again at every change of speed
        t.platform.now += 25;
        race::ReplayTick(t.game);
    }
    counting = false;
    EXPECT_EQ(allocations, 0);
}

TEST_F(NoAllocationTest, TheCounterSeesAllocations) {
    counting = true;
    allocations = 0;
    auto* p = new std::string(100, 'x');
    counting = false;
    delete p;
    EXPECT_GE(allocations, 1);
}

}  // namespace
}  // namespace zarvo
