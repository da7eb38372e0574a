/*
 * Moves the rivals sideways and sets how hard each is ridden, writing into the GameState arrays at
 * the runner's index. RivalLaneStep and RivalBlockedStep change the lane and share BlockedTimer,
 * which also holds back urging before the closing stretch. DecideRivalRide picks one of three
 * deciders by Difficulty; each urges by the gap to the leader early on and turns to whips near the
 * finish. In the middle and high deciders SpurtPhase steps from 0 to 1 to 2, so each whip is given
 * once.
 */
#include "race/rival_riding.hpp"

#include <cmath>

#include "core/game.hpp"
#include "race/race_rules.hpp"

namespace zarvo::race {
namespace {

// One lane unit towards the preferred side, or the other side (which becomes the preferred one).
void ChangeLaneToPass(GameState& s, int i) {
    if (s.PrefersInside[i] == 1) {
        // CheckMove returning i itself means the way is open. With both sides closed, lane and
        // preference stay as they are.
        if (CheckMove(s, i, Inward) == i) {
            s.Lane[i] -= 1;
        } else if (CheckMove(s, i, Outward) == i) {
            s.Lane[i] += 1;
            s.PrefersInside[i] = 0;
        }
    } else {
        if (CheckMove(s, i, Outward) == i) {
            s.Lane[i] += 1;
        } else if (CheckMove(s, i, Inward) == i) {
            s.Lane[i] -= 1;
            s.PrefersInside[i] = 1;
        }
    }
}

const data::Jockey& RiderOf(const Game& game, int i) {
    const int index = game.state.RunnerJockey[i];
    // An index outside the jockey table falls back to rider 0.
    return game.tables.Rider(index >= 0 && index < data::kJockeyCount ? index : 0);
}

// Push the horse when it has dropped further behind the leader than its style and rider allow.
void PositionalUrging(GameState& s, int i, const data::Jockey& rider) {
    const int gap = s.DistanceRun[s.Leader] - s.DistanceRun[i];
    const int style = s.RunnerStyle[i];
    const int positioning = rider.Positioning;
    // With style 3 and positioning 10 the limits are 9 and 3: a gap of 10 gives state 2, a gap of
    // 5 gives state 1, and a gap of 3 leaves the state unchanged.
    if (gap > style * (20 + positioning) / 10.0) {
        s.RideState[i] = 2;
    } else if (gap > style * positioning / 10.0) {
        s.RideState[i] = 1;
    }
}

void FirstWhip(GameState& s, int i) {
    // A negative snapshot means none has been taken; it must be read before the 50 is added below.
    if (s.StaminaSnapshot[i] < 0)
        s.StaminaSnapshot[i] = static_cast<std::int32_t>(std::nearbyint(s.Stamina[i]));
    s.RideState[i] = 3;
    // A runner 100 behind gains 0.5; the leader gains nothing.
    s.Speed[i] += (s.DistanceRun[s.Leader] - s.DistanceRun[i]) / 200.0;
    s.Stamina[i] += 50;
    s.SpurtPhase[i] = 1;
}

void SecondWhip(GameState& s, int i) {
    s.RideState[i] = 4;
    s.Stamina[i] += 50;
    s.SpurtPhase[i] = 2;
}

// Low: the rivals break and whip by chance in the final 600 metres.
void DecideLow(GameState& s, Random& random, int i, const data::Jockey& rider) {
    const int d = s.DistanceRun[i];
    const int distance = s.RaceDistance;
    // The draw comes before the test for the start, so every call uses up a number; swapping the
    // two would shift all later draws.
    if (random.Next() < 0.2 && d == 0) {
        s.RideState[i] = 2;
        return;
    }
    if (d > distance - 600) {
        if (random.Next() < 0.5 || s.SpurtPhase[i] == 2) {
            s.RideState[i] = d > distance - 250 ? 2 + random.Draw(3) : 2;
        } else {
            s.RideState[i] = 3 + random.Draw(2);
            ApplyWhip(s, i, s.RideState[i]);
        }
        return;
    }
    if (s.BlockedTimer[i] == 0 && s.Stamina[i] > 50) PositionalUrging(s, i, rider);
}

// Middle: the first whip is looked for in the last 800 metres, the second comes in the last 400.
void DecideMiddle(GameState& s, Random& random, int i, const data::Jockey& rider) {
    const int d = s.DistanceRun[i];
    const int distance = s.RaceDistance;
    if (random.Next() < 0.3 && d == 0) {
        s.RideState[i] = 2;
        return;
    }
    if (d <= distance - 800) {
        if (s.BlockedTimer[i] == 0 && s.Stamina[i] > 50) PositionalUrging(s, i, rider);
        return;
    }
    const int e = d - (distance - 800);
    switch (s.SpurtPhase[i]) {
        case 0:
            // With style 2, timing 100 and a draw of 0.5 the whip falls once e passes 350 - 10 -
            // 50 = 290. The draw is fresh at each decision, so the threshold moves.
            if (e > 350 - 5 * s.RunnerStyle[i] - random.Next() * rider.SpurtTiming) {
                FirstWhip(s, i);
            } else {
                PositionalUrging(s, i, rider);
            }
            break;
        case 1:
            if (e > 400) {
                SecondWhip(s, i);
            } else {
                s.RideState[i] = 2;
            }
            break;
        default:
            s.RideState[i] = 2;
            break;
    }
}

// High: the first whip in the last 600 metres, the second timed on the leader and the rider.
void DecideHigh(GameState& s, Random& random, int i, const data::Jockey& rider) {
    const int d = s.DistanceRun[i];
    const int distance = s.RaceDistance;
    if (random.Next() < 0.4 && d == 0) {
        s.RideState[i] = 2;
        return;
    }
    if (d <= distance - 600) {
        if (s.BlockedTimer[i] == 0 && s.Stamina[i] > 50) PositionalUrging(s, i, rider);
        return;
    }
    const int e = d - (distance - 600);
    const int timing = rider.SpurtTiming;
    if (s.SpurtPhase[i] == 0) {
        if (e > 150 - 5 * s.RunnerStyle[i] - random.Next() * timing) {
            FirstWhip(s, i);
        } else {
            PositionalUrging(s, i, rider);
        }
        return;
    }
    if (s.SpurtPhase[i] == 1 && e > 200) {
        const int leaderRun = s.DistanceRun[s.Leader];
        const bool chance = random.Next() < 0.3;
        // With timing 100 the chance counts only from e above 250, that is with less than 350
        // left.
        if (distance - leaderRun < 200 || (chance && e > timing + 150)) {
            SecondWhip(s, i);
        } else if (s.Speed[i] < s.Speed[s.Leader]) {
            s.RideState[i] = 3;
        } else {
            const bool push = random.Next() < 0.5;
            const int gap = leaderRun - d;
            // Being 0.2 faster than the leader, it pushes only from a gap above 20. The leader
            // compares 0 with 0 and stays at 2.
            s.RideState[i] = push && gap > 100 * (s.Speed[i] - s.Speed[s.Leader]) ? 3 : 2;
        }
        return;
    }
    s.RideState[i] = 2;
}

}  // namespace

void RivalLaneStep(Game& game, int i) {
    GameState& s = game.state;
    const int d = s.DistanceRun[i];
    const int distance = s.RaceDistance;
    // At 1600 the drift to the rail ends after 600, before half way, because this branch takes
    // over.
    if (distance - d < 1000) {
        if (FindRunnerAhead(s, i) != i) ChangeLaneToPass(s, i);
    } else if (s.BlockedTimer[i] == 0 && 2 * d < distance && s.Lane[i] > 0 && distance >= 1600 &&
               CheckMove(s, i, Inward) == i) {
        // In the first half of a longer race a free rival works its way to the rail.
        s.Lane[i] -= 1;
    }
    if (s.BlockedTimer[i] > 0) --s.BlockedTimer[i];
}

void RivalBlockedStep(Game& game, int i) {
    // Lasts for ten calls of RivalLaneStep, which counts it down.
    game.state.BlockedTimer[i] = 10;
    ChangeLaneToPass(game.state, i);
}

void DecideRivalRide(Game& game, int i) {
    const data::Jockey& rider = RiderOf(game, i);
    switch (game.state.Difficulty) {
        case 0:
            DecideLow(game.state, game.random, i, rider);
            break;
        case 1:
            DecideMiddle(game.state, game.random, i, rider);
            break;
        // Any difficulty other than 0 or 1 rides as high.
        default:
            DecideHigh(game.state, game.random, i, rider);
            break;
    }
}

}  // namespace zarvo::race
