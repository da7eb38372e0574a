/*
 * Puts the scripted rider in as the game's ride input, runs the event loop until the race is over,
 * and restores the previous input even when the loop throws, since the rider lives only as long as
 * the call.
 */
#include "rider/scripted_rider.hpp"

#include "core/event_loop.hpp"
#include "core/game.hpp"
#include "core/race_field.hpp"

namespace zarvo::test {

RideCommand ScriptedRider::Next(Game& game) {
    return timing_.Pass(strategy_.Next(race::FieldOf(game)));
}

int RideRace(Game& game, RidingStrategy& strategy, int maxTicks) {
    GameState& s = game.state;
    ScriptedRider rider(strategy);
    RideInput* const before = game.rideInput;
    game.rideInput = &rider;
    int ticks = 0;
    try {
        while (s.ScreenMode == ScreenMode::Race && ticks < maxTicks && !game.unloaded) {
            // A tick may need several passes of the loop, so it turns until LastTick changes;
            // leaving the race or unloading ends the wait too.
            const std::uint32_t last = s.LastTick;
            while (s.ScreenMode == ScreenMode::Race && s.LastTick == last && !game.unloaded)
                RunOnce(game, 500);
            ++ticks;
        }
    } catch (...) {
        game.rideInput = before;
        throw;
    }
    game.rideInput = before;
    return ticks;
}

}  // namespace zarvo::test
