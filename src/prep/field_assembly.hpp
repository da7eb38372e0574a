// Sets the next race up in the game: its field drawn (model/field_draw.hpp), then its sprites.
#pragma once

namespace zarvo {
struct Game;
class Random;
}  // namespace zarvo

namespace zarvo::prep {

// Draws the field of the next race and composes its sprites; it takes a moment and handles no
// events, which the caller drops while the screen is still being built.
// `cardFramesOnly` leaves all but the race card's frames to prep::FinishRunnerSprites.
void AssembleField(Game& game, bool cardFramesOnly = false);

// The same from a generator of its own: a kept race drawn again, the game's generator left alone.
void AssembleField(Game& game, Random& random, bool cardFramesOnly = false);

}  // namespace zarvo::prep
