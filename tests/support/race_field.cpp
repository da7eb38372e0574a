#include "support/race_field.hpp"

#include <cstdlib>

namespace zarvo::test {

void SetRunner(GameState& s, int slot, int style, double ability, int minDistance, int maxDistance) {
    const int d = s.RaceDistance;
    int v = d;
    if (d < minDistance || d > maxDistance) {
        const int bound = std::abs(d - minDistance) > std::abs(d - maxDistance) ? maxDistance : minDistance;
        v = d - std::abs(d - bound);
    }
    s.Runners[slot].RunningStyle = static_cast<std::uint8_t>(style);
    s.Runners[slot].Ability = static_cast<float>(ability);
    s.Runners[slot].MinDistance = minDistance;
    s.Runners[slot].MaxDistance = maxDistance;
    s.RunnerStyle[slot] = style;
    s.Speed[slot] = static_cast<float>(ability);
    s.HoldDistance[slot] = 40 * style;
    s.FadePoint[slot] = v - 10 * (19 - style);
    if (s.HoldDistance[slot] > s.FadePoint[slot]) s.FadePoint[slot] = s.HoldDistance[slot];
}

void SetUpField(GameState& s, const FieldOptions& o) {
    s.LastRunner = static_cast<std::uint8_t>(o.lastRunner);
    s.RaceDistance = o.distance;
    s.PlayerSlot = static_cast<std::uint8_t>(o.playerSlot);
    for (int slot = 0; slot < kMaxRunners; ++slot) {
        s.Runners[slot].Name = "テスト馬" + std::to_string(slot);
        SetRunner(s, slot, o.style, o.ability);
        s.SpurtPhase[slot] = 0;
        s.ChaseGap[slot] = 0;
        s.DistanceRun[slot] = 0;
        s.AnimFrame[slot] = 0;
        s.RideState[slot] = 0;
        s.Place[slot] = 0;
        s.Lane[slot] = 10 * slot;
        s.Stamina[slot] = 100;
        s.FinishOrder[slot] = 0;
        s.StaminaSnapshot[slot] = -1;
        s.StepCarry[slot] = 0;
        s.RunnerJockey[slot] = static_cast<std::int16_t>(slot);
        s.PrefersInside[slot] = 0;
        s.BlockedTimer[slot] = 0;
        s.PopularityOrder[slot] = slot;
    }
    s.FinishedCount = 0;
    s.Leader = 0;
    const int d = o.distance;
    s.CourseSection = d <= 1400 ? 0 : d <= 1600 ? 3 : d <= 2000 ? 5 : 7;
}

present::Rgb SheetColour(int slot, int row) {
    return present::MakeRgb(20 + 10 * slot, 10 + 16 * row, 99);
}

present::Rgb TurfColour(int column) {
    return present::MakeRgb(1, column >> 8, column & 255);
}

void PaintTestSurfaces(GameState& s) {
    s.SheetSurface.Reset(42 * 17, 32 * 14, present::kBlack);
    for (int slot = 0; slot < kMaxRunners; ++slot) {
        for (int row = 0; row < 14; ++row) {
            present::FillBox(s.SheetSurface, 42 * (slot + 1), 32 * row, 42 * (slot + 1) + 41, 32 * row + 31,
                             SheetColour(slot, row));
        }
    }
    s.BackSurface.Reset(489, 200);
    for (int x = 0; x < 489; ++x) present::FillBox(s.BackSurface, x, 0, x, 199, TurfColour(x));
    s.GateSurface.Reset(88, 200, present::kBlack);
    present::FillBox(s.GateSurface, 0, 0, 43, 199, kGateColour);
    s.ViewSurface.Reset(489, 200);
}

}  // namespace zarvo::test
