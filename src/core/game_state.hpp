// The game state that several subsystems and the save file share; what one subsystem alone
// keeps is in Game::owned. Field names are the game's own; every field starts at zero, false
// or empty unless start-up sets it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/screen_table.hpp"
#include "data/calendar.hpp"
#include "data/horse_record.hpp"
#include "present/surface.hpp"

namespace zarvo {

inline constexpr int kMaxRunners = 16;

// What the result screen judged; each has its own button, in this order.
enum class RaceVerdict : std::uint8_t { Cleared, Missed, FinalLost, FinalWon };
// How a career ended, as the career end says it.
enum class CareerOutcome : std::uint8_t { GameOver, GameEnd, Complete };

template <typename T>
using PerRunner = std::array<T, kMaxRunners>;

struct GameState {
    // Career.
    std::array<std::uint8_t, data::kScenarioCount> ScenarioProgress{};  // 1 = cleared
    std::uint8_t Difficulty = 0;                                        // 0 low, 1 middle, 2 high
    std::string AppPath;                                                // ends with "/"
    zarvo::ScreenMode ScreenMode = zarvo::ScreenMode::Building;
    std::uint8_t SelectedScenario = 0;
    std::uint8_t SelectedHorse = 0;
    std::uint8_t RaceIndex = 0;
    bool LostARace = false;
    zarvo::RaceVerdict Verdict = zarvo::RaceVerdict::Cleared;  // the last result screen's
    zarvo::CareerOutcome CareerOutcome = zarvo::CareerOutcome::GameOver;

    std::uint32_t LastTick = 0;

    // The field of the current race.
    std::uint8_t LastRunner = 0;  // last slot in use: 7, or 11..15
    PerRunner<data::HorseRecord> Runners{};
    std::uint8_t CourseSection = 0;  // 0..7, where the player's horse is on the course map
    std::uint32_t RaceStartTime = 0;
    std::uint8_t RaceSoundStage = 0;  // 0 none, 1 gallop loop, 2 final-stretch loop
    PerRunner<std::int16_t> RunnerJockey{};
    PerRunner<std::uint8_t> PrefersInside{};
    PerRunner<std::uint8_t> BlockedTimer{};

    // The four off-screen surfaces, created once at start-up.
    present::Surface SheetSurface;  // 714 x 448: 17 columns x 14 frames of 42 x 32 cells
    present::Surface ViewSurface;   // 489 x 200: the race view being composed
    present::Surface BackSurface;   // 489 x 200: the turf strip
    present::Surface GateSurface;   // 88 x 200: the gate, picture then mask

    PerRunner<std::int32_t> PopularityOrder{};  // slot of the runner with popularity rank k + 1
    PerRunner<std::int32_t> SpurtPhase{};       // whips taken, 0..2
    PerRunner<std::int32_t> DistanceRun{};      // metres covered
    PerRunner<std::int32_t> Lane{};             // from the inner rail, -5..160
    PerRunner<std::int32_t> RunnerStyle{};      // 0..19
    PerRunner<std::int32_t> AnimFrame{};        // gallop frame 0..3
    PerRunner<std::int32_t> RideState{};        // 0 own pace .. 4 whip
    PerRunner<std::int32_t> Place{};            // finishing place, 0 while running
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
    std::uint8_t RideInput = 0;  // the player's pending ride input 0..4
    std::int32_t UrgeCount = 0;  // ticks with urging since the last decision
};

}  // namespace zarvo
