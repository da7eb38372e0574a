// A kept race as an animated GIF to share: rendered in a game of its own that nobody sees or
// hears, one frame a race tick (ten a second), each exactly as the race showed it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "race/replay_file.hpp"

namespace zarvo {
struct Game;
}

namespace zarvo::race {

// How long the frames show, in hundredths of a second: the gate as long as the race's
// "Ready!", then every tick for its period, and the last one held so the finish can be seen.
inline constexpr int kExportGateHundredths = 150;
inline constexpr int kExportTickHundredths = 10;
inline constexpr int kExportEndHundredths = 300;

struct ExportFigures {
    std::size_t ticks = 0;   // race ticks rendered
    std::size_t frames = 0;  // frames in the file, equal neighbours joined
    std::size_t bytes = 0;
    bool desynchronised = false;  // the race no longer ends as the replay recorded it (said on stderr)
};

// Before any work: what stops a file from being written at `out` (its folder missing or not
// writable, a link, a pipe or a folder at its name), or empty.
std::string ExportTargetProblem(const std::string& out);

// Renders the replay in `game`, a game of its own on a platform nobody sees, with its program
// folder (state.AppPath) and its language set: the frames go into `gif`. False with `error`
// when the game cannot draw it (a race not in the calendar, no font).
bool RenderReplayGif(Game& game, const ReplayData& replay, std::vector<std::uint8_t>& gif, std::string& error,
                     ExportFigures* figures = nullptr);

// The same, written as `out` like every file the game writes: an exclusive temporary beside
// it, synced and renamed, nothing left on failure. Empty, or what went wrong.
std::string ExportReplay(Game& game, const ReplayData& replay, const std::string& out,
                         ExportFigures* figures = nullptr);

// From the running game (the shelf): a game of its own is made with `running`'s folder and
// language, so nothing of `running` changes.
std::string ExportReplayBeside(const Game& running, const ReplayData& replay, const std::string& out,
                               ExportFigures* figures = nullptr);

}  // namespace zarvo::race
