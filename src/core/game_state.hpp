// The game state that several subsystems and the save file share; what one subsystem alone
// keeps is in Game::owned. Field names are the game's own; every field starts at zero, false
// or empty unless start-up sets it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/screen_table.hpp"
#include "data/calendar.hpp"
#include "model/career_rules.hpp"
#include "present/surface.hpp"

namespace zarvo {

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

    // The four off-screen surfaces, created once at start-up.
    present::Surface SheetSurface;  // 714 x 448: 17 columns x 14 frames of 42 x 32 cells
    present::Surface ViewSurface;   // 489 x 200: the race view being composed
    present::Surface BackSurface;   // 489 x 200: the turf strip
    present::Surface GateSurface;   // 88 x 200: the gate, picture then mask
};

}  // namespace zarvo
