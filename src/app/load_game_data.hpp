#pragma once

namespace zarvo {
struct Game;
}

namespace zarvo::data {

// Start-up's data step: seeds the generator from the clock, creates the off-screen surfaces,
// then fills the calendar, the rideable horses, the rosters and the riders.
void LoadGameData(Game& game);

}  // namespace zarvo::data
