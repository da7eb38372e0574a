#pragma once

namespace zarvo {
struct Game;
}

namespace zarvo::data {

// Start-up's data step: seeds the generator from the clock and creates the off-screen surfaces
// (the turf and the gate copied in from their pictures). The calendar, horses and riders need
// nothing here: the game reads them where they are (data::GameTables).
void LoadGameData(Game& game);

}  // namespace zarvo::data
