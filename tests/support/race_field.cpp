/*
 * Fills a race field slot by slot with identical horses, and paints surfaces whose colours tell a
 * test which cell or column a pixel came from. SetUpField goes through SetRunner for each slot; a
 * test can call SetRunner again afterwards to make one runner different.
 */
#include "support/race_field.hpp"

#include <cstdlib>

#include "core/race_field.hpp"

namespace zarvo::test {

void SetRunner(race::Field& f, int slot, int style, double ability, int minDistance, int maxDistance) {
    const int d = f.RaceDistance;
    int v = d;
    // Outside its range a horse is treated as if the race were shorter by the distance to the
    // nearer bound: 2000 m with a range of 1000 to 1600 gives 2000 - 400 = 1600.
    if (d < minDistance || d > maxDistance) {
        const int bound = std::abs(d - minDistance) > std::abs(d - maxDistance) ? maxDistance : minDistance;
        v = d - std::abs(d - bound);
    }
    f.Runners[slot].RunningStyle = static_cast<std::uint8_t>(style);
    f.Runners[slot].Ability = static_cast<float>(ability);
    f.Runners[slot].MinDistance = minDistance;
    f.Runners[slot].MaxDistance = maxDistance;
    f.RunnerStyle[slot] = style;
    f.Speed[slot] = static_cast<float>(ability);
    f.HoldDistance[slot] = 40 * style;
    // Style 10 over 2000 m within range holds until 400 and fades from 2000 - 90 = 1910.
    f.FadePoint[slot] = v - 10 * (19 - style);
    // The fade point never comes before the hold distance.
    if (f.HoldDistance[slot] > f.FadePoint[slot]) f.FadePoint[slot] = f.HoldDistance[slot];
}

void SetUpField(race::Field& f, const FieldOptions& o) {
    f.LastRunner = static_cast<std::uint8_t>(o.lastRunner);
    // Must be set before the loop, since SetRunner derives the fade point from it.
    f.RaceDistance = o.distance;
    f.PlayerSlot = static_cast<std::uint8_t>(o.playerSlot);
    // Slots past lastRunner are filled as well, so none keeps old values.
    for (int slot = 0; slot < race::kMaxRunners; ++slot) {
        f.Runners[slot].Name = "テスト馬" + std::to_string(slot);
        SetRunner(f, slot, o.style, o.ability);
        f.SpurtPhase[slot] = 0;
        f.ChaseGap[slot] = 0;
        f.DistanceRun[slot] = 0;
        f.AnimFrame[slot] = 0;
        f.RideState[slot] = race::Ride::OwnPace;
        f.Place[slot] = 0;
        f.Lane[slot] = 10 * slot;
        f.Stamina[slot] = 100;
        f.FinishOrder[slot] = 0;
        f.StaminaSnapshot[slot] = -1;
        f.StepCarry[slot] = 0;
        f.RunnerJockey[slot] = static_cast<std::int16_t>(slot);
        f.PrefersInside[slot] = 0;
        f.BlockedTimer[slot] = 0;
        f.PopularityOrder[slot] = slot;
    }
    f.FinishedCount = 0;
    f.Leader = 0;
    const int d = o.distance;
    f.CourseSection = d <= 1400 ? 0 : d <= 1600 ? 3 : d <= 2000 ? 5 : 7;
}

present::Rgb SheetColour(int slot, int row) {
    // Slot 2, row 3 gives (40, 58, 99).
    return present::MakeRgb(20 + 10 * slot, 10 + 16 * row, 99);
}

present::Rgb TurfColour(int column) {
    // The column is split over two bytes, as the strip is wider than 256: column 300 gives (1, 1,
    // 44).
    return present::MakeRgb(1, column >> 8, column & 255);
}

void PaintTestSurfaces(GameState& s) {
    // The first of the 17 columns stays black; slot 0 starts at x = 42.
    s.SheetSurface.Reset(42 * 17, 32 * 14, present::kBlack);
    for (int slot = 0; slot < race::kMaxRunners; ++slot) {
        for (int row = 0; row < 14; ++row) {
            present::FillBox(s.SheetSurface, 42 * (slot + 1), 32 * row, 42 * (slot + 1) + 41, 32 * row + 31,
                             SheetColour(slot, row));
        }
    }
    s.BackSurface.Reset(489, 200);
    for (int x = 0; x < 489; ++x) present::FillBox(s.BackSurface, x, 0, x, 199, TurfColour(x));
    s.GateSurface.Reset(88, 200, present::kBlack);
    // Only the left half, 44 of 88 columns, is painted; the right half stays black.
    present::FillBox(s.GateSurface, 0, 0, 43, 199, kGateColour);
    s.ViewSurface.Reset(489, 200);
}

}  // namespace zarvo::test
