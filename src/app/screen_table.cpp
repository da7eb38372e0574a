// Every screen by its ScreenMode, in the enum's order. The title's pulse and the two
// animations run once more than 100 and 80 ms have passed, the race, the tutorial and the
// epilogue every 100 ms.
#include <array>
#include <iterator>

#include "app/shutdown.hpp"
#include "core/game.hpp"
#include "race/ghost.hpp"
#include "race/race_replay.hpp"
#include "race/replay_shelf.hpp"
#include "screens/screens.hpp"

namespace zarvo {
namespace {

using enum ScreenMode;

// Each row names its mode, so that a row out of place or a mode without one cannot build.
constexpr ScreenEntry kRows[] = {
    {Building},
    // The career's keys, then the shelf's.
    {Title, ShowTitle, TitleTick, 101, TitleButton,
     [](Game& game, int key) { return TitleKey(game, key) || race::TitleKey(game, key); }},
    {ScenarioSelect, ShowScenarioSelect, nullptr, 0, ScenarioButton},
    {HorseSelect, ShowHorseSelect, HorseSelectTick, 81, HorseButton},
    {RaceCard, ShowRaceCard, RaceCardTick, 81, RaceCardButton, race::GhostKey},
    {Race, StartRace, RaceTick, 100, nullptr},
    {Result, ShowResult, nullptr, 0, ResultButton, race::ResultKey},
    {CareerEnd, ShowCareerEnd, nullptr, 0, CareerEndButton},
    {Tutorial, TutorialScreen, TutorialTick, 100, nullptr},
    {Epilogue, EpilogueScreen, EpilogueTick, 100, EpilogueButton},
    // Steps at ½x, 1x or 4x on a beat of its own
    {Replay, race::StartReplay, race::ReplayTick, race::kFastReplayTickMs, nullptr, race::ReplayKey,
     race::ReplayRelease, race::ReplayPaused},
    {Analysis, race::ShowRideAnalysis, nullptr, 0, nullptr, race::ReplayKey, race::ReplayRelease},
    {Shelf, race::ShowShelf, nullptr, 0, nullptr, race::ShelfKey},
    // Entered by the replay's last step; no tick: it waits for the player.
    {ReplayEnd, nullptr, nullptr, 0, nullptr, race::ReplayKey, race::ReplayRelease},
};
static_assert(std::size(kRows) == kScreenModes, "every ScreenMode has its row");

constexpr bool EachRowAtItsMode() {
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        if (kRows[i].mode != static_cast<ScreenMode>(i)) return false;
    }
    return true;
}
static_assert(EachRowAtItsMode(), "the rows are in the enum's order");

constexpr ScreenTable kScreens{std::to_array(kRows), Shutdown};

}  // namespace

void InstallScreens(Game& game) {
    game.screens = &kScreens;
}

}  // namespace zarvo
