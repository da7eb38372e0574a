// Where the player's ride commands come from: the live mouse in play, the scripted rider in
// tests and tools. The race reads nothing of the player but these, one per tick.
#pragma once

#include "model/ride_command.hpp"

namespace zarvo {

struct Game;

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
