// The race's tick on a field of its own: the player's steering and decisions, every runner's
// moves.
#include "model/race_step.hpp"

namespace zarvo::race {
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

int RunField(const data::GameTables& tables, Field& f, Random& random, int difficulty,
             const RideCommand& command) {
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
                DecideRivalRide(tables, f, random, difficulty, i);
            }
        }
        // The gate holds a horse until its rider first asks for something.
        if (f.RideState[i] != Ride::OwnPace || f.DistanceRun[i] > 0)
            MoveRunner(f, i, PaceStep(f, i), steering);
    }
    return steering;
}

StepResult StepField(const data::GameTables& tables, Field& f, Random& random, int difficulty,
                     const RideCommand& command) {
    StepResult result;
    result.steering = RunField(tables, f, random, difficulty, command);
    result.spot = SpotOnMap(f.CourseSection, f.DistanceRun[f.PlayerSlot], f.RaceDistance);
    f.CourseSection = static_cast<std::uint8_t>(result.spot.section);
    PlaceFinishers(f);
    return result;
}

}  // namespace zarvo::race
