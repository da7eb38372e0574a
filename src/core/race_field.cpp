/*
 * Keeps one Field per Game, inside its owned state.
 */
#include "core/race_field.hpp"

#include "core/game.hpp"

namespace zarvo::race {

Field& FieldOf(Game& game) {
    // The first lookup creates it.
    return game.owned.Of<Field>();
}

}  // namespace zarvo::race
