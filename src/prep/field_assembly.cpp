// Field assembly: every random draw happens in one fixed order, so a seed gives the same field.
#include "prep/field_assembly.hpp"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "core/game.hpp"
#include "data/calendar.hpp"
#include "data/horse_record.hpp"
#include "data/rosters.hpp"
#include "prep/runner_sprites.hpp"

namespace zarvo::prep {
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

bool TakenBefore(const PerRunner<std::int32_t>& values, int slot, int value) {
    for (int earlier = 0; earlier < slot; ++earlier) {
        if (values[static_cast<std::size_t>(earlier)] == value) return true;
    }
    return false;
}

}  // namespace

void AssembleField(Game& game) {
    GameState& s = game.state;
    const int scenario = s.SelectedScenario;
    const data::RaceEntry& race = game.tables.Race(scenario, s.RaceIndex);

    // How many run.
    s.LastRunner =
        race.ClearCondition == data::kFinalRace ? 7 : static_cast<std::uint8_t>(11 + game.random.Draw(5));
    const int last = s.LastRunner;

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
        do {
            row = tier.first + game.random.Draw(tier.count);
        } while (TakenBefore(rows, slot, row));
        rows[static_cast<std::size_t>(slot)] = row;
        data::ParseHorseRecord(s.Runners[static_cast<std::size_t>(slot)],
                               game.tables.RosterRow(scenario, row));
    }

    // The player's horse takes a random gate; the rival drawn for it stays at home.
    s.PlayerSlot = static_cast<std::uint8_t>(game.random.Draw(last + 1));
    data::ParseHorseRecord(s.Runners[s.PlayerSlot], game.tables.Rideable(scenario, s.SelectedHorse));

    // The race and every runner's state at the gate.
    const int d = race.Distance;
    s.RaceDistance = d;
    for (int slot = 0; slot <= last; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        const data::HorseRecord& horse = s.Runners[i];
        s.RunnerStyle[i] = horse.RunningStyle;
        s.SpurtPhase[i] = 0;
        s.ChaseGap[i] = 0;
        s.DistanceRun[i] = 0;
        s.AnimFrame[i] = 0;
        s.RideState[i] = 0;
        s.Place[i] = 0;
        s.Lane[i] = 10 * slot;
        s.Stamina[i] = 100;
        s.FinishOrder[i] = 0;
        s.StaminaSnapshot[i] = -1;
        s.Speed[i] = horse.Ability;
        const int v = DistanceValue(d, horse.MinDistance, horse.MaxDistance);
        s.FadePoint[i] = v - 10 * (19 - horse.RunningStyle);
        s.HoldDistance[i] = 40 * horse.RunningStyle;
        if (s.HoldDistance[i] > s.FadePoint[i]) s.FadePoint[i] = s.HoldDistance[i];
    }

    // Riders, side preference and the popularity order.
    PerRunner<std::int32_t> riders{};
    for (int slot = 0; slot <= last; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        int rider = 0;
        do {
            rider = game.random.Draw(data::kJockeyCount);
        } while (TakenBefore(riders, slot, rider));
        riders[i] = rider;
        s.RunnerJockey[i] = static_cast<std::int16_t>(rider);
        s.PrefersInside[i] = game.random.Next() * 10 >= 9 ? 1 : 0;
        s.BlockedTimer[i] = 0;

        // Insertion by Speed, highest first; an equal Speed keeps the earlier slot ahead.
        std::size_t k = 0;
        while (k < i && !(s.Speed[i] > s.Speed[static_cast<std::size_t>(s.PopularityOrder[k])])) ++k;
        for (std::size_t j = s.PopularityOrder.size() - 1; j > k; --j)
            s.PopularityOrder[j] = s.PopularityOrder[j - 1];
        s.PopularityOrder[k] = slot;
    }

    // Nobody has finished or leads yet; the course map opens on the section holding the start.
    s.FinishedCount = 0;
    s.Leader = 0;
    s.CourseSection = StartingSection(d);

    // Every runner's frames, painted now that horses and riders are known.
    ComposeRunnerSprites(game, last);
}

}  // namespace zarvo::prep
