// How the game rides every runner the player does not: its line and its ride state.
#include <cmath>

#include "model/race_step.hpp"

namespace zarvo::race {
namespace {

const data::Jockey& RiderOf(const data::GameTables& tables, const Field& f, int i) {
    const int index = f.RunnerJockey[i];
    return tables.Rider(index >= 0 && index < data::kJockeyCount ? index : 0);
}

// Push the horse when it has dropped further behind the leader than its style and rider allow.
void PositionalUrging(Field& f, int i, const data::Jockey& rider) {
    const int gap = f.DistanceRun[f.Leader] - f.DistanceRun[i];
    const int style = f.RunnerStyle[i];
    const int positioning = rider.Positioning;
    if (gap > style * (20 + positioning) / 10.0) {
        f.RideState[i] = Ride::StrongUrge;
    } else if (gap > style * positioning / 10.0) {
        f.RideState[i] = Ride::LightUrge;
    }
}

void FirstWhip(Field& f, int i) {
    if (f.StaminaSnapshot[i] < 0)
        f.StaminaSnapshot[i] = static_cast<std::int32_t>(std::nearbyint(f.Stamina[i]));
    f.RideState[i] = Ride::ShoulderWhip;
    f.Speed[i] += (f.DistanceRun[f.Leader] - f.DistanceRun[i]) / 200.0;
    f.Stamina[i] += 50;
    f.SpurtPhase[i] = 1;
}

void SecondWhip(Field& f, int i) {
    f.RideState[i] = Ride::Whip;
    f.Stamina[i] += 50;
    f.SpurtPhase[i] = 2;
}

// Low: the rivals break and whip by chance in the final 600 metres.
void DecideLow(Field& f, Random& random, int i, const data::Jockey& rider) {
    const int d = f.DistanceRun[i];
    const int distance = f.RaceDistance;
    if (random.Next() < 0.2 && d == 0) {
        f.RideState[i] = Ride::StrongUrge;
        return;
    }
    if (d > distance - 600) {
        if (random.Next() < 0.5 || f.SpurtPhase[i] == 2) {
            // Near the line: urging, a shoulder whip or a whip alike.
            f.RideState[i] = d > distance - 250 ? static_cast<Ride>(2 + random.Draw(3)) : Ride::StrongUrge;
        } else {
            f.RideState[i] = static_cast<Ride>(3 + random.Draw(2));  // either whip
            ApplyWhip(f, i, f.RideState[i]);
        }
        return;
    }
    if (f.BlockedTimer[i] == 0 && f.Stamina[i] > 50) PositionalUrging(f, i, rider);
}

// Middle: the first whip is looked for in the last 800 metres, the second comes in the last 400.
void DecideMiddle(Field& f, Random& random, int i, const data::Jockey& rider) {
    const int d = f.DistanceRun[i];
    const int distance = f.RaceDistance;
    if (random.Next() < 0.3 && d == 0) {
        f.RideState[i] = Ride::StrongUrge;
        return;
    }
    if (d <= distance - 800) {
        if (f.BlockedTimer[i] == 0 && f.Stamina[i] > 50) PositionalUrging(f, i, rider);
        return;
    }
    const int e = d - (distance - 800);
    switch (f.SpurtPhase[i]) {
        case 0:
            if (e > 350 - 5 * f.RunnerStyle[i] - random.Next() * rider.SpurtTiming) {
                FirstWhip(f, i);
            } else {
                PositionalUrging(f, i, rider);
            }
            break;
        case 1:
            if (e > 400) {
                SecondWhip(f, i);
            } else {
                f.RideState[i] = Ride::StrongUrge;
            }
            break;
        default:
            f.RideState[i] = Ride::StrongUrge;
            break;
    }
}

// High: the first whip in the last 600 metres, the second timed on the leader and the rider.
void DecideHigh(Field& f, Random& random, int i, const data::Jockey& rider) {
    const int d = f.DistanceRun[i];
    const int distance = f.RaceDistance;
    if (random.Next() < 0.4 && d == 0) {
        f.RideState[i] = Ride::StrongUrge;
        return;
    }
    if (d <= distance - 600) {
        if (f.BlockedTimer[i] == 0 && f.Stamina[i] > 50) PositionalUrging(f, i, rider);
        return;
    }
    const int e = d - (distance - 600);
    const int timing = rider.SpurtTiming;
    if (f.SpurtPhase[i] == 0) {
        if (e > 150 - 5 * f.RunnerStyle[i] - random.Next() * timing) {
            FirstWhip(f, i);
        } else {
            PositionalUrging(f, i, rider);
        }
        return;
    }
    if (f.SpurtPhase[i] == 1 && e > 200) {
        const int leaderRun = f.DistanceRun[f.Leader];
        const bool chance = random.Next() < 0.3;
        if (distance - leaderRun < 200 || (chance && e > timing + 150)) {
            SecondWhip(f, i);
        } else if (f.Speed[i] < f.Speed[f.Leader]) {
            f.RideState[i] = Ride::ShoulderWhip;
        } else {
            const bool push = random.Next() < 0.5;
            const int gap = leaderRun - d;
            f.RideState[i] =
                push && gap > 100 * (f.Speed[i] - f.Speed[f.Leader]) ? Ride::ShoulderWhip : Ride::StrongUrge;
        }
        return;
    }
    f.RideState[i] = Ride::StrongUrge;
}

}  // namespace

void DecideRivalRide(const data::GameTables& tables, Field& f, Random& random, int difficulty, int i) {
    const data::Jockey& rider = RiderOf(tables, f, i);
    switch (difficulty) {
        case 0:
            DecideLow(f, random, i, rider);
            break;
        case 1:
            DecideMiddle(f, random, i, rider);
            break;
        default:
            DecideHigh(f, random, i, rider);
            break;
    }
}

}  // namespace zarvo::race
