// Sets the next race up: how many run and which rivals, where the player's horse is drawn, who
// rides each horse, the betting order and the state each runner leaves from; then its sprites.
#pragma once

namespace zarvo {
struct Game;
class Random;
namespace data {
struct GameTables;
}
namespace race {
struct Field;
}
}  // namespace zarvo

namespace zarvo::prep {

// Draws the field of the next race and composes its sprites; it takes a moment and handles no
// events, which the caller drops while the screen is still being built.
// `cardFramesOnly` leaves all but the race card's frames to prep::FinishRunnerSprites.
void AssembleField(Game& game, bool cardFramesOnly = false);

// The field alone, drawn from `random`: the runners, their riders and their state at the gate.
// A kept race is drawn again this way beside another without touching the game's own field.
void DrawRunners(race::Field& f, Random& random, const data::GameTables& tables, int scenario, int raceIndex,
                 int horse);

}  // namespace zarvo::prep
