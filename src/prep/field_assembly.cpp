// Field assembly: the field's draws (model/field_draw.hpp) into the game's field, then the
// runners' sprites.
#include "prep/field_assembly.hpp"

#include "core/game.hpp"
#include "core/race_field.hpp"
#include "model/field_draw.hpp"
#include "prep/runner_sprites.hpp"

namespace zarvo::prep {

void AssembleField(Game& game, bool cardFramesOnly) {
    AssembleField(game, game.random, cardFramesOnly);
}

void AssembleField(Game& game, Random& random, bool cardFramesOnly) {
    const GameState& s = game.state;
    race::DrawRunners(race::FieldOf(game), random, game.tables, s.SelectedScenario, s.RaceIndex,
                      s.SelectedHorse);
    const int last = race::FieldOf(game).LastRunner;

    // Every runner's frames, painted now that horses and riders are known.
    if (cardFramesOnly) {
        ComposeCardFrames(game);
    } else {
        ComposeRunnerSprites(game, last);
    }
}

}  // namespace zarvo::prep
