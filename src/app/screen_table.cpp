// Every screen by its ScreenMode. The title and the two animations wait for more than their
// period, the race, the tutorial and the epilogue for their period itself.
#include "core/game.hpp"
#include "app/shutdown.hpp"
#include "screens/screens.hpp"

namespace zarvo {
namespace {

constexpr ScreenTable kScreens{
    {{
        {},                                                                // 0: being built
        {ShowTitle, TitleTick, 101, TitleButton},                          // 1
        {ShowScenarioSelect, nullptr, 0, ScenarioButton},                  // 2
        {ShowHorseSelect, HorseSelectTick, 81, HorseButton},               // 3
        {ShowRaceCard, RaceCardTick, 81, RaceCardButton},                  // 4
        {StartRace, RaceTick, 100, nullptr},                               // 5
        {ShowResult, nullptr, 0, ResultButton},                            // 6
        {ShowCareerEnd, nullptr, 0, CareerEndButton},                      // 7
        {TutorialScreen, TutorialTick, 100, nullptr},                      // 8
        {EpilogueScreen, EpilogueTick, 100, EpilogueButton},               // 9
    }},
    Shutdown,
};

}  // namespace

void InstallScreens(Game& game) { game.screens = &kScreens; }

}  // namespace zarvo
