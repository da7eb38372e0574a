// Painting every runner's fourteen frames (horse, gear, jockey, cap, silks) into SheetSurface.
#pragma once

#include "core/race_field.hpp"
#include "data/horse_record.hpp"

namespace zarvo::prep {

// Column 0 of the sheet: the mask of each frame; column s + 1: runner slot s, for the slots
// 0..lastSlot of `runners` (0..15). The caps take the brackets of a field whose last slot is
// lastSlot.
void ComposeRunnerSprites(Game& game, const race::PerRunner<data::HorseRecord>& runners, int lastSlot);
// The same for the race's field.
void ComposeRunnerSprites(Game& game, int lastSlot);

// The race card gallops on the first four frames only; the rest of the race's field waits
// until FinishRunnerSprites, which the race calls before its first frame and which does
// nothing once every frame is painted.
inline constexpr int kCardFrames = 4;
void ComposeCardFrames(Game& game);
void FinishRunnerSprites(Game& game);

}  // namespace zarvo::prep
