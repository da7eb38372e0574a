// The race the race benchmarks run: 天皇賞（春）, 3200 m, the longest, with the full sixteen.
#pragma once

#include <cstdint>
#include <string>

#include "app/load_game_data.hpp"
#include "core/game.hpp"
#include "core/race_field.hpp"
#include "platform/fake_platform.hpp"
#include "prep/field_assembly.hpp"
#include "present/resources.hpp"
#include "race/race_layout.hpp"
#include "race/race_replay.hpp"
#include "race/race_tick.hpp"

namespace zarvo::bench {

inline void SetUpLongRace(Game& game, const std::string& folder) {
    GameState& s = game.state;
    race::Field& f = race::FieldOf(game);
    s.AppPath = folder;
    game.window.LoadFonts();
    present::LoadResourcePictures(game.window);
    data::LoadGameData(game);
    s.Difficulty = 2;
    s.SelectedScenario = 2;
    s.SelectedHorse = 2;
    s.RaceIndex = 1;
    // The field size is drawn at random: look for a seed that gives the full sixteen.
    for (std::uint64_t seed = 1; f.LastRunner != 15; ++seed) {
        game.random.Seed(seed);
        race::NoteFieldGenerator(game);  // so that a replay of it assembles the same field
        prep::AssembleField(game);
    }
    race::OpenCourseMap(game.window);
}

// Rides the race from its start to the line as the live race records it, the pointer moving
// up and down, and keeps the recording.
inline void RideRecordedToTheLine(Game& game, platform::FakePlatform& platform) {
    race::StartRecording(game);
    bool finished = false;
    while (!finished) {
        platform.cursorY = platform.cursorY == 240 ? 260 : 240;
        const RideCommand command = game.Rider().Next(game);
        race::RecordTick(game, command);
        finished = race::StepRace(game, command);
    }
    race::FinishRecording(game);
}

}  // namespace zarvo::bench
