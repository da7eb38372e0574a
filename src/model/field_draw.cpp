// The field's draws: every random draw happens in one fixed order, so a generator's state gives
// the same field.
#include "model/field_draw.hpp"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "data/calendar.hpp"
#include "data/horse_record.hpp"
#include "data/rosters.hpp"

namespace zarvo::race {
namespace {

struct TierRows {
    int first;
    int count;
};

TierRows RowsOfTier(int tier) {
    switch (tier) {
        case 0:
            return {0, 10};  // the top group, for the final races
        case 1:
            return {10, 30};
        default:
            return {20, 20};  // tier 2: the lower half
    }
}

// The distance the horse is good for in a race of `d` metres: the race itself inside its range,
// and less the further the race lies outside it.
int DistanceValue(int d, int minDistance, int maxDistance) {
    if (minDistance <= d && d <= maxDistance) return d;
    const int bound = std::abs(d - minDistance) > std::abs(d - maxDistance) ? maxDistance : minDistance;
    return d - std::abs(d - bound);
}

std::uint8_t StartingSection(int d) {
    if (d <= 1400) return 0;
    if (d <= 1600) return 3;
    if (d <= 2000) return 5;
    return 7;  // also beyond 3200 m: the map's last section
}

// A redraw of a taken row or rider this many times over means the generator is stuck (a
// damaged state gives the same draw for ever): the next free one is taken instead of spinning.
constexpr int kMostRedraws = 1000;

bool TakenBefore(const PerRunner<std::int32_t>& values, int slot, int value) {
    for (int earlier = 0; earlier < slot; ++earlier) {
        if (values[static_cast<std::size_t>(earlier)] == value) return true;
    }
    return false;
}

}  // namespace

void DrawRunners(Field& f, Random& random, const data::GameTables& tables, int scenario, int raceIndex,
                 int horse) {
    const data::RaceEntry& race = tables.Race(scenario, raceIndex);

    // How many run.
    f.LastRunner =
        race.ClearCondition == data::kFinalRace ? 7 : static_cast<std::uint8_t>(11 + random.Draw(5));
    const int last = f.LastRunner;

    // Rivals, each from a roster row no earlier slot has taken.
    const TierRows tier = RowsOfTier(race.RivalTier);
    if (tier.count < last + 1) {
        // Redrawing could never finish: the calendar promises this cannot happen.
        throw std::logic_error("roster tier " + std::to_string(race.RivalTier) + " cannot fill a field of " +
                               std::to_string(last + 1));
    }
    PerRunner<std::int32_t> rows{};
    for (int slot = 0; slot <= last; ++slot) {
        int row = 0;
        int draws = 0;
        do {
            row = tier.first + random.Draw(tier.count);
        } while (TakenBefore(rows, slot, row) && ++draws < kMostRedraws);
        while (TakenBefore(rows, slot, row)) row = tier.first + (row - tier.first + 1) % tier.count;
        rows[static_cast<std::size_t>(slot)] = row;
        data::ParseHorseRecord(f.Runners[static_cast<std::size_t>(slot)], tables.RosterRow(scenario, row));
    }

    // The player's horse takes a random gate; the rival drawn for it stays at home.
    f.PlayerSlot = static_cast<std::uint8_t>(random.Draw(last + 1));
    data::ParseHorseRecord(f.Runners[f.PlayerSlot], tables.Rideable(scenario, horse));

    // The race and every runner's state at the gate.
    const int d = race.Distance;
    f.RaceDistance = d;
    for (int slot = 0; slot <= last; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        const data::HorseRecord& horse = f.Runners[i];
        f.RunnerStyle[i] = horse.RunningStyle;
        f.SpurtPhase[i] = 0;
        f.ChaseGap[i] = 0;
        f.DistanceRun[i] = 0;
        f.AnimFrame[i] = 0;
        f.RideState[i] = Ride::OwnPace;
        f.Place[i] = 0;
        f.Lane[i] = 10 * slot;
        f.Stamina[i] = 100;
        f.FinishOrder[i] = 0;
        f.StaminaSnapshot[i] = -1;
        f.Speed[i] = horse.Ability;
        const int v = DistanceValue(d, horse.MinDistance, horse.MaxDistance);
        f.FadePoint[i] = v - 10 * (19 - horse.RunningStyle);
        f.HoldDistance[i] = 40 * horse.RunningStyle;
        if (f.HoldDistance[i] > f.FadePoint[i]) f.FadePoint[i] = f.HoldDistance[i];
    }

    // Riders, side preference and the popularity order.
    PerRunner<std::int32_t> riders{};
    for (int slot = 0; slot <= last; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        int rider = 0;
        int draws = 0;
        do {
            rider = random.Draw(data::kJockeyCount);
        } while (TakenBefore(riders, slot, rider) && ++draws < kMostRedraws);
        while (TakenBefore(riders, slot, rider)) rider = (rider + 1) % data::kJockeyCount;
        riders[i] = rider;
        f.RunnerJockey[i] = static_cast<std::int16_t>(rider);
        f.PrefersInside[i] = random.Next() * 10 >= 9 ? 1 : 0;
        f.BlockedTimer[i] = 0;

        // Insertion by Speed, highest first; an equal Speed keeps the earlier slot ahead.
        std::size_t k = 0;
        while (k < i && !(f.Speed[i] > f.Speed[static_cast<std::size_t>(f.PopularityOrder[k])])) ++k;
        for (std::size_t j = f.PopularityOrder.size() - 1; j > k; --j)
            f.PopularityOrder[j] = f.PopularityOrder[j - 1];
        f.PopularityOrder[k] = slot;
    }

    // Nobody has finished or leads yet; the course map opens on the section holding the start.
    f.FinishedCount = 0;
    f.Leader = 0;
    f.CourseSection = StartingSection(d);
}

}  // namespace zarvo::race
