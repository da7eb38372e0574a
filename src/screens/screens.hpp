// Every screen's entry points: its builder, its timer tick and its button handler. The
// switchboard calls them by ScreenMode; a screen is left by calling the next one's builder.
#pragma once

namespace zarvo {

struct Game;

// 1: title.
void ShowTitle(Game& game);
void TitleTick(Game& game);
void TitleButton(Game& game, int index);
// L: the next language.
bool TitleKey(Game& game, int key);
// Opens the first-run window over the title; it takes every click until its OK is pressed.
void ShowIntroWindow(Game& game);

// 2: scenario selection.
void ShowScenarioSelect(Game& game);
void ScenarioButton(Game& game, int index);

// 3: horse selection.
void ShowHorseSelect(Game& game);
void HorseSelectTick(Game& game);
void HorseButton(Game& game, int index);

// 4: race card.
void ShowRaceCard(Game& game);
void RaceCardTick(Game& game);
void RaceCardButton(Game& game, int index);

// 5: race.
void StartRace(Game& game);
void RaceTick(Game& game);

// 6: race result.
void ShowResult(Game& game);
void ResultButton(Game& game, int index);

// 7: career end.
void ShowCareerEnd(Game& game);
void CareerEndButton(Game& game, int index);

// 8: tutorial.
void TutorialScreen(Game& game);
void TutorialTick(Game& game);

// 9: epilogue.
void EpilogueScreen(Game& game);
void EpilogueTick(Game& game);
void EpilogueButton(Game& game, int index);

}  // namespace zarvo
