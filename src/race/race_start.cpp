// The race screen: the fixed layout, the field in the gate with "Ready!", the pause, the start.
#include "core/game.hpp"
#include "core/switchboard.hpp"
#include "data/horse_record.hpp"
#include "model/career_rules.hpp"
#include "prep/runner_sprites.hpp"
#include "present/music.hpp"
#include "present/primitives.hpp"
#include "race/ghost.hpp"
#include "race/race_layout.hpp"
#include "race/race_replay.hpp"
#include "race/race_view.hpp"
#include "screens/screens.hpp"

namespace zarvo {

// The simulator draws the backgrounds of the screens it never shows from this count.
static_assert(present::kBackgroundCount == career::kBackgroundPictures);

void race::DrawRaceScreen(Game& game) {
    const GameState& s = game.state;
    race::DrawRaceScreen(game, race::FieldOf(game), game.random,
                         game.tables.Race(s.SelectedScenario, s.RaceIndex));
}

void race::DrawRaceScreen(Game& game, race::Field& f, Random& random, const data::RaceEntry& race) {
    GameState& s = game.state;
    present::Window& w = game.window;
    BeginScreen(game);
    if (w.Headless()) {
        // Nothing is shown, but the background's draw and the map's section are part of the
        // race as the player sees it.
        random.Draw(present::kBackgroundCount);
        race::OpenCourseMap(w);
        race::FollowCourseSection(f, f.DistanceRun[f.PlayerSlot]);
        return;
    }
    prep::FinishRunnerSprites(game);
    present::DrawBackground(w, s.AppPath, random.Draw(present::kBackgroundCount));

    const data::HorseRecord& horse = f.Runners[f.PlayerSlot];
    present::PrintOutlined(w, Tr(game, race.Name), 20, present::kWhite, 0, 40);
    race::DrawRiderLabels(w, TrName(game, horse.Name),
                          TrContext(game, "race card", data::StyleName(horse.RunningStyle)));
    race::DrawRacePanels(w);

    w.SetCursorHidden(true);
    race::OpenCourseMap(w);
    w.Refresh();

    // The field standing in the gate.
    race::ComposeRaceView(game, f, false);
    race::DrawCourseMap(game, f, f.DistanceRun[f.PlayerSlot]);
    race::CopyViewToWindow(w, s.ViewSurface);
    race::DrawPlayerMarker(w, f.Lane[f.PlayerSlot]);
    present::PrintOutlined(w, "Ready!", 72, present::kWhite, 180, 150);
    w.Refresh();
}

namespace {

// "Ready!" has shown for its pause: the gate opens.
void OpenGate(Game& game) {
    race::Field& f = race::FieldOf(game);
    present::PlayEffect(game.music, present::kStartEffect);
    f.RideInput = race::Ride::OwnPace;
    f.UrgeCount = 0;
    game.Rider().Start(game);

    EndScreen(game, ScreenMode::Race);
    const std::uint32_t now = game.Now();
    f.RaceStartTime = now;
    f.RaceSoundStage = race::RaceSound::None;
    race::StartRecording(game);
    race::StartGhost(game);
}

}  // namespace

void StartRace(Game& game) {
    game.state.ScreenMode = ScreenMode::Building;
    race::BeginRecording(game);
    race::DrawRaceScreen(game);

    // The loop goes on meanwhile; with ScreenMode Building only Alt+F4 acts.
    game.state.LastTick = game.Now();
    ContinueAfterPause(game, 1500, OpenGate);
}

}  // namespace zarvo
