// The player's mouse as a ride input: the only code that reads and re-centres the pointer.
// Moving it up or down urges, holding it well left or right steers, the left button asks for
// the shoulder whip and the right one for the whip.
#pragma once

#include "core/ride_command.hpp"

namespace zarvo {

class LiveMouse final : public RideInput {
  public:
    void Start(Game& game) override;
    void ButtonReleased(int button) override;
    RideCommand Next(Game& game) override;
    void Resume(Game& game) override;

    Whip Pending() const { return pending_; }  // the whip the next command carries

  private:
    Whip pending_ = Whip::None;
};

}  // namespace zarvo
