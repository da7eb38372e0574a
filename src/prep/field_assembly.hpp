// Sets the next race up: how many run and which rivals, where the player's horse is drawn, who
// rides each horse, the betting order and the state each runner leaves from; then its sprites.
#pragma once

namespace zarvo {
struct Game;
}

namespace zarvo::prep {

// Draws the field of the next race and composes its sprites; it takes a moment and handles no
// events, which the caller drops while the screen is still being built.
// `cardFramesOnly` leaves all but the race card's frames to prep::FinishRunnerSprites.
void AssembleField(Game& game, bool cardFramesOnly = false);

}  // namespace zarvo::prep
