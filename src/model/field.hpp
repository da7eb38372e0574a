// The field of a race: every runner's record and moving state, as a plain value that the
// rules step and a copy can run again. Nothing here draws or knows the game around it.
#pragma once

#include <array>
#include <cstdint>

#include "data/horse_record.hpp"
#include "data/rosters.hpp"

namespace zarvo::race {

using data::kMaxRunners;

template <typename T>
using PerRunner = std::array<T, kMaxRunners>;

// How a runner is ridden, in the order of the speed bonuses and the pose rows.
enum class Ride : std::int32_t { OwnPace, LightUrge, StrongUrge, ShoulderWhip, Whip };
// The loop under the race: none before the start has sounded, the gallop, the final stretch.
enum class RaceSound : std::uint8_t { None, Gallop, FinalStretch };

struct Field {
    std::uint8_t LastRunner = 0;  // last slot in use: 7, or 11..15
    PerRunner<data::HorseRecord> Runners{};
    std::uint8_t CourseSection = 0;  // 0..7, where the player's horse is on the course map
    std::uint32_t RaceStartTime = 0;
    RaceSound RaceSoundStage = RaceSound::None;
    PerRunner<std::int16_t> RunnerJockey{};
    PerRunner<std::uint8_t> PrefersInside{};
    PerRunner<std::uint8_t> BlockedTimer{};
    PerRunner<std::int32_t> PopularityOrder{};  // slot of the runner with popularity rank k + 1
    PerRunner<std::int32_t> SpurtPhase{};       // whips taken, 0..2
    PerRunner<std::int32_t> DistanceRun{};      // metres covered
    PerRunner<std::int32_t> Lane{};             // from the inner rail, -5..160
    PerRunner<std::int32_t> RunnerStyle{};      // 0..19
    PerRunner<std::int32_t> AnimFrame{};        // gallop frame 0..3
    PerRunner<Ride> RideState{};
    PerRunner<std::int32_t> Place{};  // finishing place, 0 while running
    std::int32_t FinishedCount = 0;
    PerRunner<std::int32_t> FinishOrder{};      // slot by finishing place
    PerRunner<std::int32_t> ChaseGap{};         // metres behind the leader, capped
    PerRunner<std::int32_t> HoldDistance{};     // 40 x RunnerStyle
    PerRunner<std::int32_t> FadePoint{};        // distance from which the pace declines
    PerRunner<double> Speed{};                  // base metres per tick
    PerRunner<double> StepCarry{};              // fraction of a metre carried on; never reset
    PerRunner<double> Stamina{};                // 100 at the gate
    PerRunner<std::int32_t> StaminaSnapshot{};  // stamina at the first whip, -1 before
    std::int32_t Leader = 0;
    std::int32_t RaceDistance = 0;
    std::uint8_t PlayerSlot = 0;
    Ride RideInput = Ride::OwnPace;  // what the player asked for since the last decision
    std::int32_t UrgeCount = 0;      // ticks with urging since the last decision

    bool operator==(const Field&) const = default;
};

}  // namespace zarvo::race
