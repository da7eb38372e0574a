// What the player asks of the horse in one race tick, and where it comes from. The race reads
// nothing of the player but these commands, one per tick: the live mouse makes them in play,
// the scripted rider in tests and tools, a recording could replay them.
#pragma once

#include <cstdint>

namespace zarvo {

struct Game;

enum class Steer : std::uint8_t { Straight, Inward, Outward };

// A whip as the ride state it asks for.
enum class Whip : std::uint8_t { None = 0, Shoulder = 3, Full = 4 };

struct RideCommand {
    bool urge = false;              // the pointer moved up or down: counted at the next decision
    Steer steer = Steer::Straight;  // held: a lane towards the rail or away wherever it is clear
    Whip whip = Whip::None;         // the last whip asked for since the previous tick
    bool operator==(const RideCommand&) const = default;
};

// A source of ride commands. The race calls Next once per tick, before the field moves, and
// Start as the gate opens; the event loop passes on the clicks made over the race.
class RideInput {
  public:
    virtual ~RideInput() = default;
    // The gate opens: nothing asked before counts.
    virtual void Start(Game& game) = 0;
    // A mouse button released over the race, not over a menu button.
    virtual void ButtonReleased(int button) = 0;
    virtual RideCommand Next(Game& game) = 0;
    // The window has the focus again after the race was held without it.
    virtual void Resume(Game& /*game*/) {}
};

}  // namespace zarvo
