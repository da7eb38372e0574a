// Every screen by its ScreenMode, in the enum's order. The title's pulse and the two
// animations run once more than 100 and 80 ms have passed, the race, the tutorial and the
// epilogue every 100 ms.
#include "app/shutdown.hpp"
#include "core/game.hpp"
#include "race/race_replay.hpp"
#include "screens/screens.hpp"

namespace zarvo {
namespace {

constexpr ScreenTable kScreens{
    {{
        {},                                                       // Building
        {ShowTitle, TitleTick, 101, TitleButton, TitleKey},       // Title
        {ShowScenarioSelect, nullptr, 0, ScenarioButton},         // ScenarioSelect
        {ShowHorseSelect, HorseSelectTick, 81, HorseButton},      // HorseSelect
        {ShowRaceCard, RaceCardTick, 81, RaceCardButton},         // RaceCard
        {StartRace, RaceTick, 100, nullptr},                      // Race
        {ShowResult, nullptr, 0, ResultButton, race::ResultKey},  // Result
        {ShowCareerEnd, nullptr, 0, CareerEndButton},             // CareerEnd
        {TutorialScreen, TutorialTick, 100, nullptr},             // Tutorial
        {EpilogueScreen, EpilogueTick, 100, EpilogueButton},      // Epilogue
        // Replay: 1x or 4x
        {race::StartReplay, race::ReplayTick, race::kFastReplayTickMs, nullptr, race::ReplayKey,
         race::ReplayRelease},
        {race::ShowRideAnalysis, nullptr, 0, nullptr, race::ReplayKey, race::ReplayRelease},  // Analysis
    }},
    Shutdown,
};

}  // namespace

void InstallScreens(Game& game) {
    game.screens = &kScreens;
}

}  // namespace zarvo
