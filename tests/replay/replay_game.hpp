// A seeded career taken to its first race, ridden through the live mouse, and the frames of
// what follows, for the replay and analysis tests.
#pragma once

#include <cstdint>
#include <vector>

#include "core/event_loop.hpp"
#include "core/race_field.hpp"
#include "core/switchboard.hpp"
#include "race/race_replay.hpp"
#include "rider/scripted_rider.hpp"
#include "support/test_game.hpp"

namespace zarvo::test {

inline std::uint64_t Hash(const present::Surface& frame) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (const present::Rgb p : frame.Pixels()) {
        h = (h ^ p) * 0x100000001B3ull;
    }
    return h;
}

// The same, leaving out the replay's mark: the one place where a replay's frame may differ.
inline std::uint64_t HashOutsideMark(const present::Surface& frame) {
    const present::Rect& box = race::kReplayMarkBox;
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (int y = 0; y < frame.Height(); ++y) {
        const present::Rgb* row = frame.Row(y);
        for (int x = 0; x < frame.Width(); ++x) {
            if (y >= box.top && y < box.bottom && x >= box.left && x < box.right) continue;
            h = (h ^ row[x]) * 0x100000001B3ull;
        }
    }
    return h;
}

struct Career {
    std::uint64_t seed = 7;
    int difficulty = 1;
    int scenario = 0;
    int horse = 0;
};

// A game taken from the title to the first race card of a seeded career.
class ReplayGame {
  public:
    // `keepFiles`: the replays and the personal bests go to the game's folder, as a player's do.
    explicit ReplayGame(const Career& c, bool keepFiles = false) {
        t.Start();
        if (keepFiles) race::Keeper(t.game).folder = t.folder.Path() + "replays/";
        t.game.random.Seed(c.seed);
        ButtonClick(t.game, c.difficulty);
        test::Settle(t.game);
        ButtonClick(t.game, c.scenario);
        test::Settle(t.game);
        ButtonClick(t.game, 9);
        test::Settle(t.game);
        ButtonClick(t.game, c.horse);
        test::Settle(t.game);
        ButtonClick(t.game, 9);
        test::Settle(t.game);
    }

    // Race Start, ridden by the scripted rider; the frame after every tick, the one in the gate
    // first and the result screen last.
    std::vector<std::uint64_t> RideLive() {
        EXPECT_EQ(s.ScreenMode, ScreenMode::RaceCard);
        ButtonClick(t.game, 0);
        test::Settle(t.game);
        std::vector<std::uint64_t> frames{HashOutsideMark(t.Frame())};
        test::RidingStrategy rider;
        while (s.ScreenMode == ScreenMode::Race && frames.size() < 3000) {
            // The rider's wishes made with the mouse, so the whole live path is recorded.
            const RideCommand c = rider.Next(f);
            t.platform.MoveCursor(c.steer == Steer::Inward    ? 100
                                  : c.steer == Steer::Outward ? 540
                                                              : 320,
                                  c.urge ? 260 : 240);
            if (c.whip != Whip::None) {
                t.platform.QueueMouseRelease(c.whip == Whip::Shoulder ? platform::kLeftButton
                                                                      : platform::kRightButton);
            }
            NextTick(ScreenMode::Race);
            frames.push_back(s.ScreenMode == ScreenMode::Race ? HashOutsideMark(t.Frame()) : Hash(t.Frame()));
        }
        EXPECT_EQ(s.ScreenMode, ScreenMode::Result);
        return frames;
    }

    // The replay from its first frame to the screen it ends on.
    // Frames of the replay leave its mark out; the screen it ends on is hashed whole.
    std::vector<std::uint64_t> Watch(ScreenMode mode = ScreenMode::Replay) {
        std::vector<std::uint64_t> frames{HashOutsideMark(t.Frame())};
        while (s.ScreenMode == mode && frames.size() < 3000) {
            // The replay steps the race on a beat of its own, not on every loop tick.
            const std::size_t step = race::Keeper(t.game).next;
            while (s.ScreenMode == mode && race::Keeper(t.game).next == step) RunOnce(t.game, 500);
            frames.push_back(s.ScreenMode == mode ? HashOutsideMark(t.Frame()) : Hash(t.Frame()));
        }
        return frames;
    }

    void Key(int key) {
        t.platform.QueueKeyRelease(key);
        t.Pump();
    }

    void NextTick(ScreenMode mode) {
        const std::uint32_t last = s.LastTick;
        while (s.ScreenMode == mode && s.LastTick == last) RunOnce(t.game, 500);
    }

    test::TestGame t;
    GameState& s = t.game.state;
    race::Field& f = race::FieldOf(t.game);
};

}  // namespace zarvo::test
