// The race: every 100 ms the whole field moves one step and the view is redrawn.
#include "race/race_tick.hpp"

#include "core/game.hpp"
#include "present/music.hpp"
#include "present/primitives.hpp"
#include "race/race_layout.hpp"
#include "race/race_replay.hpp"
#include "race/race_rules.hpp"
#include "race/race_view.hpp"
#include "race/rival_riding.hpp"
#include "screens/screens.hpp"

namespace zarvo {
namespace race {
namespace {

// The player's urging is counted towards the next decision; a held steer takes the horse a
// lane unit where that is clear.
int PlayerStep(GameState& s, const RideCommand& command) {
    const int p = s.PlayerSlot;
    if (command.urge) ++s.UrgeCount;
    if (command.steer == Steer::Outward) {
        if (CheckMove(s, p, Outward) == p) s.Lane[p] += 1;
        return SteerOutward;
    }
    if (command.steer == Steer::Inward) {
        if (CheckMove(s, p, Inward) == p) s.Lane[p] -= 1;
        return SteerInward;
    }
    return SteerStraight;
}

void PlayerDecision(GameState& s) {
    const int p = s.PlayerSlot;
    if (s.RideInput == 0 && s.UrgeCount > 0) s.RideInput = s.UrgeCount <= 2 ? 1 : 2;
    s.RideState[p] = s.RideInput;
    // Within the first 200 metres a click is only a ride state.
    if (s.DistanceRun[p] > 200 && s.RideInput >= 3) ApplyWhip(s, p, s.RideInput);
    s.RideInput = 0;
    s.UrgeCount = 0;
}

}  // namespace

void MoveRunner(Game& game, int i, int metres, int steering) {
    GameState& s = game.state;
    const bool player = i == s.PlayerSlot;
    for (int k = 0; k < metres; ++k) {
        if (CheckMove(s, i, Forward) == i) {
            s.DistanceRun[i] += 1;
        } else if (player) {
            // The blocked metre is lost, but a held steer may take the horse round.
            if (steering == SteerOutward && CheckMove(s, i, Outward) == i) {
                s.Lane[i] += 1;
            } else if (steering == SteerInward && CheckMove(s, i, Inward) == i) {
                s.Lane[i] -= 1;
            }
        } else {
            RivalBlockedStep(game, i);
        }
    }
    if (s.DistanceRun[i] > s.DistanceRun[s.Leader]) s.Leader = i;
}

int RunField(Game& game, const RideCommand& command) {
    GameState& s = game.state;
    // A whip asked for waits for the player's next decision; a later one replaces it.
    if (command.whip != Whip::None) s.RideInput = static_cast<std::uint8_t>(command.whip);
    int steering = SteerStraight;
    for (int i = 0; i <= s.LastRunner; ++i) {
        const bool player = i == s.PlayerSlot;
        if (player) {
            steering = PlayerStep(s, command);
        } else {
            RivalLaneStep(game, i);
        }
        // At the gate a runner decides every tick, once running every fourth.
        if (s.AnimFrame[i] == 3 || s.DistanceRun[i] == 0) {
            if (s.DistanceRun[i] > 0) s.RideState[i] = 0;
            if (player) {
                PlayerDecision(s);
            } else {
                DecideRivalRide(game, i);
            }
        }
        // A runner still in the gate with nothing asked of it stays put.
        if (s.RideState[i] > 0 || s.DistanceRun[i] > 0) MoveRunner(game, i, PaceStep(s, i), steering);
    }
    return steering;
}

void DrawRaceTick(Game& game, int steering) {
    GameState& s = game.state;
    present::Window& w = game.window;
    const int p = s.PlayerSlot;
    const int r = s.DistanceRun[p];
    const int d = s.RaceDistance;
    const int lane = s.Lane[p];
    if (r < d - 480) {
        ComposeRaceView(game, false);
        CopyViewToWindow(w, s.ViewSurface);
        DrawPlayerMarker(w, lane);
    } else {
        ComposeRaceView(game, true);
        CopyViewToWindow(w, s.ViewSurface);
        // In the finish view the horse moves across; its frame is cut at the view's left edge.
        const int x = r - d + 418;
        const int y = 131 + lane;
        const present::Rgb white = present::kWhite;
        if (x >= 0 && x < 438) {
            present::WindowBox(w, 80 + x, y, 122 + x, y + 32, white);
        } else if (x >= -42 && x < 0) {
            present::WindowLine(w, 80, y, 122 + x, y, white);
            present::WindowLine(w, 122 + x, y, 122 + x, y + 32, white);
            present::WindowLine(w, 80, y + 32, 122 + x, y + 32, white);
        }
    }
    DrawCourseMap(game, r);
    DrawSteeringArrow(w, steering);
    DrawStaminaBar(w, s.Stamina[p], s.SpurtPhase[p]);
    DrawFrontLamp(w, FindRunnerAhead(s, p) != p);
}

void PlaceFinishers(GameState& s) {
    for (;;) {
        int best = -1;
        for (int i = 0; i <= s.LastRunner; ++i) {
            if (s.Place[i] != 0 || s.DistanceRun[i] <= s.RaceDistance) continue;
            if (best < 0 || s.DistanceRun[i] > s.DistanceRun[best]) best = i;
        }
        if (best < 0) return;
        s.FinishOrder[s.FinishedCount] = best;
        s.FinishedCount += 1;
        s.Place[best] = s.FinishedCount;
    }
}

}  // namespace race

bool race::StepRace(Game& game, const RideCommand& command) {
    GameState& s = game.state;
    const std::uint32_t now = game.Now();

    if (s.RaceSoundStage == 0 && now - s.RaceStartTime > 1000) {
        present::PlayEffect(game.music, present::kGallopEffect);
        s.RaceSoundStage = 1;
    } else if (s.RaceSoundStage == 1 && s.DistanceRun[s.PlayerSlot] > s.RaceDistance - 480) {
        present::PlayEffect(game.music, present::kStretchEffect);
        s.RaceSoundStage = 2;
    }

    const int steering = race::RunField(game, command);
    // The map section steers the pace, so it is followed even when nothing is drawn.
    if (game.window.Headless()) {
        race::FollowCourseSection(s, s.DistanceRun[s.PlayerSlot]);
    } else {
        race::DrawRaceTick(game, steering);
    }
    race::PlaceFinishers(s);
    return s.FinishedCount > s.LastRunner;
}

void RaceTick(Game& game) {
    const RideCommand command = game.Rider().Next(game);
    race::RecordTick(game, command);
    if (race::StepRace(game, command)) {
        race::FinishRecording(game);
        ShowResult(game);
    }
    game.window.Refresh();
}

}  // namespace zarvo
