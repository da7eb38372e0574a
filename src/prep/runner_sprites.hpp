// Painting every runner's fourteen frames (horse, gear, jockey, cap, silks) into SheetSurface.
#pragma once

namespace zarvo {
struct Game;
}

namespace zarvo::prep {

// Column 0 of the sheet: the mask of each frame; column s + 1: runner slot s, for the slots
// 0..LastRunner of Runners.
void ComposeRunnerSprites(Game& game);

}  // namespace zarvo::prep
