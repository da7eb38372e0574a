// The race: every 100 ms the whole field moves one step and the view is redrawn.
#include "race/race_tick.hpp"

#include "core/game.hpp"
#include "core/switchboard.hpp"
#include "present/art/frame_table.hpp"
#include "present/music.hpp"
#include "present/primitives.hpp"
#include "race/ghost.hpp"
#include "race/race_layout.hpp"
#include "race/race_replay.hpp"
#include "race/race_view.hpp"
#include "screens/screens.hpp"

namespace zarvo {
namespace race {
int RunField(Game& game, const RideCommand& command) {
    return RunField(game.tables, FieldOf(game), game.random, game.state.Difficulty, command);
}

void DrawRaceTick(Game& game, int steering) {
    Field& f = FieldOf(game);
    const MapSpot spot = SpotOnMap(f.CourseSection, f.DistanceRun[f.PlayerSlot], f.RaceDistance);
    DrawRaceTick(game, f, StepResult{steering, spot});
    f.CourseSection = static_cast<std::uint8_t>(spot.section);
}

void DrawRaceTick(Game& game, const Field& f, const StepResult& step) {
    present::Window& w = game.window;
    const int p = f.PlayerSlot;
    const int r = f.DistanceRun[p];
    const int d = f.RaceDistance;
    const int lane = f.Lane[p];
    if (r < d - 480) {
        ComposeRaceViewInWindow(game, f, false);
        DrawGhostInView(game, f, false);
        DrawPlayerMarker(w, lane);
    } else {
        ComposeRaceViewInWindow(game, f, true);
        DrawGhostInView(game, f, true);
        // In the finish view the horse moves across; its frame, a sprite cell, is cut at the
        // view's left edge.
        using present::art::kCellHeight;
        using present::art::kCellWidth;
        const int x = r - d + 418;
        const int y = 131 + lane;
        const int right = 80 + kCellWidth + x;
        const present::Rgb white = present::kWhite;
        if (x >= 0 && x < 438) {
            present::WindowBox(w, 80 + x, y, right, y + kCellHeight, white);
        } else if (x >= -kCellWidth && x < 0) {
            present::WindowLine(w, 80, y, right, y, white);
            present::WindowLine(w, right, y, right, y + kCellHeight, white);
            present::WindowLine(w, 80, y + kCellHeight, right, y + kCellHeight, white);
        }
    }
    DrawCourseMapAt(game, f, r, step.spot);
    DrawSteeringArrow(w, step.steering);
    DrawStaminaBar(w, f.Stamina[p], f.SpurtPhase[p]);
    DrawFrontLamp(w, FindRunnerAhead(f, p) != p);
}

}  // namespace race

bool race::StepRace(Game& game, const RideCommand& command) {
    return race::StepRace(game, race::FieldOf(game), game.random, game.state.Difficulty, command);
}

bool race::StepRace(Game& game, race::Field& f, Random& random, int difficulty, const RideCommand& command) {
    const std::uint32_t now = game.Now();

    if (f.RaceSoundStage == RaceSound::None && now - f.RaceStartTime > 1000) {
        present::PlayEffect(game.music, present::kGallopEffect);
        f.RaceSoundStage = RaceSound::Gallop;
    } else if (f.RaceSoundStage == RaceSound::Gallop && f.DistanceRun[f.PlayerSlot] > f.RaceDistance - 480) {
        present::PlayEffect(game.music, present::kStretchEffect);
        f.RaceSoundStage = RaceSound::FinalStretch;
    }

    const race::StepResult step = race::StepField(game.tables, f, random, difficulty, command);
    if (!game.window.Headless()) race::DrawRaceTick(game, f, step);
    return race::RaceOver(f);
}

void RaceTick(Game& game) {
    const RideCommand command = game.Rider().Next(game);
    race::RecordTick(game, command);
    // Beside the race, on a field of its own: drawn by the race's tick where it has got to.
    race::StepGhost(game);
    if (race::StepRace(game, command)) {
        race::StopGhost(game);
        race::FinishRecording(game);
        RequestScreen(game, ScreenMode::Result);
        return;
    }
    // Only the view and the panels the tick drew: about half the frame composed and sent.
    game.window.RefreshChanged();
}

}  // namespace zarvo
