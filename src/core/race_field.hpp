// The game's race field: the race owns it; the race card assembles it, and the tutorial and
// the horse selection borrow it.
#pragma once

#include "model/field.hpp"

namespace zarvo {
struct Game;
}

namespace zarvo::race {

// The game's field, zeroed when the game is made. Look it up once per tick, not per runner.
Field& FieldOf(Game& game);

}  // namespace zarvo::race
