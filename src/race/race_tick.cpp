// The race: every 100 ms the whole field moves one step and the view is redrawn.
#include "race/race_tick.hpp"

#include "core/game.hpp"
#include "core/switchboard.hpp"
#include "model/race_rules.hpp"
#include "present/art/frame_table.hpp"
#include "present/music.hpp"
#include "present/primitives.hpp"
#include "race/ghost.hpp"
#include "race/race_layout.hpp"
#include "race/race_replay.hpp"
#include "race/race_view.hpp"
#include "race/rival_riding.hpp"
#include "screens/screens.hpp"

namespace zarvo {
namespace race {
namespace {

// The player's urging is counted towards the next decision; a held steer takes the horse a
// lane unit where that is clear.
int PlayerStep(Field& f, const RideCommand& command) {
    const int p = f.PlayerSlot;
    if (command.urge) ++f.UrgeCount;
    if (command.steer == Steer::Outward) {
        if (CheckMove(f, p, Outward) == p) f.Lane[p] += 1;
        return SteerOutward;
    }
    if (command.steer == Steer::Inward) {
        if (CheckMove(f, p, Inward) == p) f.Lane[p] -= 1;
        return SteerInward;
    }
    return SteerStraight;
}

void PlayerDecision(Field& f) {
    const int p = f.PlayerSlot;
    if (f.RideInput == Ride::OwnPace && f.UrgeCount > 0) {
        f.RideInput = f.UrgeCount <= 2 ? Ride::LightUrge : Ride::StrongUrge;
    }
    f.RideState[p] = f.RideInput;
    // Within the first 200 metres a click is only a ride state.
    if (f.DistanceRun[p] > 200 && f.RideInput >= Ride::ShoulderWhip) ApplyWhip(f, p, f.RideInput);
    f.RideInput = Ride::OwnPace;
    f.UrgeCount = 0;
}

}  // namespace

void MoveRunner(Field& f, int i, int metres, int steering) {
    const bool player = i == f.PlayerSlot;
    for (int k = 0; k < metres; ++k) {
        if (CheckMove(f, i, Forward) == i) {
            f.DistanceRun[i] += 1;
        } else if (player) {
            // The blocked metre is lost, but a held steer may take the horse round.
            if (steering == SteerOutward && CheckMove(f, i, Outward) == i) {
                f.Lane[i] += 1;
            } else if (steering == SteerInward && CheckMove(f, i, Inward) == i) {
                f.Lane[i] -= 1;
            }
        } else {
            RivalBlockedStep(f, i);
        }
    }
    if (f.DistanceRun[i] > f.DistanceRun[f.Leader]) f.Leader = i;
}

int RunField(Game& game, const RideCommand& command) {
    return RunField(game, FieldOf(game), game.random, game.state.Difficulty, command);
}

int RunField(const Game& game, Field& f, Random& random, int difficulty, const RideCommand& command) {
    // A whip asked for waits for the player's next decision; a later one replaces it.
    if (command.whip != Whip::None) f.RideInput = static_cast<Ride>(command.whip);
    int steering = SteerStraight;
    for (int i = 0; i <= f.LastRunner; ++i) {
        const bool player = i == f.PlayerSlot;
        if (player) {
            steering = PlayerStep(f, command);
        } else {
            RivalLaneStep(f, i);
        }
        // At the gate a runner decides every tick, once running every fourth.
        if (f.AnimFrame[i] == 3 || f.DistanceRun[i] == 0) {
            if (f.DistanceRun[i] > 0) f.RideState[i] = Ride::OwnPace;
            if (player) {
                PlayerDecision(f);
            } else {
                DecideRivalRide(game, f, random, difficulty, i);
            }
        }
        // The gate holds a horse until its rider first asks for something.
        if (f.RideState[i] != Ride::OwnPace || f.DistanceRun[i] > 0)
            MoveRunner(f, i, PaceStep(f, i), steering);
    }
    return steering;
}

void DrawRaceTick(Game& game, int steering) {
    GameState& s = game.state;
    const Field& f = FieldOf(game);
    present::Window& w = game.window;
    const int p = f.PlayerSlot;
    const int r = f.DistanceRun[p];
    const int d = f.RaceDistance;
    const int lane = f.Lane[p];
    if (r < d - 480) {
        ComposeRaceView(game, false);
        CopyViewToWindow(w, s.ViewSurface);
        DrawGhostInView(game, false);
        DrawPlayerMarker(w, lane);
    } else {
        ComposeRaceView(game, true);
        CopyViewToWindow(w, s.ViewSurface);
        DrawGhostInView(game, true);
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
    DrawCourseMap(game, r);
    DrawSteeringArrow(w, steering);
    DrawStaminaBar(w, f.Stamina[p], f.SpurtPhase[p]);
    DrawFrontLamp(w, FindRunnerAhead(f, p) != p);
}

}  // namespace race

bool race::StepRace(Game& game, const RideCommand& command) {
    race::Field& f = race::FieldOf(game);
    const std::uint32_t now = game.Now();

    if (f.RaceSoundStage == RaceSound::None && now - f.RaceStartTime > 1000) {
        present::PlayEffect(game.music, present::kGallopEffect);
        f.RaceSoundStage = RaceSound::Gallop;
    } else if (f.RaceSoundStage == RaceSound::Gallop && f.DistanceRun[f.PlayerSlot] > f.RaceDistance - 480) {
        present::PlayEffect(game.music, present::kStretchEffect);
        f.RaceSoundStage = RaceSound::FinalStretch;
    }

    const int steering = race::RunField(game, command);
    // The map section steers the pace, so it is followed even when nothing is drawn.
    if (game.window.Headless()) {
        race::FollowCourseSection(f, f.DistanceRun[f.PlayerSlot]);
    } else {
        race::DrawRaceTick(game, steering);
    }
    race::PlaceFinishers(f);
    return f.FinishedCount > f.LastRunner;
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
