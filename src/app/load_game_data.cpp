/*
 * Seeds the random generator, then builds the surfaces, after the window is shown and before the
 * first screen.
 */
#include "app/load_game_data.hpp"

#include "core/game.hpp"
#include "prep/surfaces.hpp"

namespace zarvo::data {

void LoadGameData(Game& game) {
    game.random.Seed(game.Now());
    CreateSurfaces(game.state, game.window);
}

}  // namespace zarvo::data
