// What the player asks of the horse in one race tick: the race reads nothing of the player but
// these commands, one per tick, wherever they come from (the mouse, a script, a recording).
#pragma once

#include <cstdint>

namespace zarvo {

enum class Steer : std::uint8_t { Straight, Inward, Outward };

// A whip as the ride state it asks for.
enum class Whip : std::uint8_t { None = 0, Shoulder = 3, Full = 4 };

struct RideCommand {
    bool urge = false;              // the pointer moved up or down: counted at the next decision
    Steer steer = Steer::Straight;  // held: a lane towards the rail or away wherever it is clear
    Whip whip = Whip::None;         // the last whip asked for since the previous tick
    bool operator==(const RideCommand&) const = default;
};

}  // namespace zarvo
