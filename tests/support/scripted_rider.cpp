#include "support/scripted_rider.hpp"

#include "app/event_loop.hpp"
#include "app/game.hpp"
#include "platform/fake_platform.hpp"

namespace zarvo::test {

int RideRace(Game& game, platform::FakePlatform& platform, RidingStrategy& strategy, int maxTicks) {
    GameState& s = game.state;
    int ticks = 0;
    while (s.ScreenMode == 5 && ticks < maxTicks) {
        const RiderMove move = strategy.Next(s);
        platform.MoveCursor(move.cursorX, move.cursorY);
        if (move.release != 0) platform.QueueMouseRelease(move.release);
        // Let the window take the events, then run on until the race has ticked once more.
        const std::uint32_t last = s.LastTick;
        while (s.ScreenMode == 5 && s.LastTick == last) RunOnce(game, 500);
        ++ticks;
    }
    return ticks;
}

}  // namespace zarvo::test
