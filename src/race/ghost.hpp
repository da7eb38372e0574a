// A ghost of the player's best ride of a race: its kept replay run again beside the live race,
// on a field and a generator of its own, and shown as a faint marker in the race view and on
// the course map. The live race never reads it: its draws and runners are the same without it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/race_field.hpp"
#include "model/race_step.hpp"
#include "present/surface.hpp"
#include "race/personal_bests.hpp"
#include "race/replay_file.hpp"

namespace zarvo {
struct Game;
}

namespace zarvo::race {

// The race card's key for it; the card uses no letter of its own.
inline constexpr int kGhostKey = 'G';

// A kept race ready to run again: the field and the generator as its first tick found them,
// the difficulty its rivals rode at, the player's commands, and the ticks the player's horse
// took to the line.
struct KeptRun {
    Field start;
    GeneratorWords firstTick{};
    int difficulty = 0;
    std::vector<std::uint8_t> commands;
    std::uint16_t playerTicks = 0;
};

// Draws the replay's field again and runs it once through without drawing, to time the ride
// and to see that it still ends as it was recorded. False when it cannot be run or ends
// otherwise: then the replay is as good as damaged.
bool PrepareRun(const Game& game, const ReplayData& replay, KeptRun& run);

// The kept replay of the best ride the records know of race (scenario, race): with `horse` when
// it has one, else with any horse. Empty `problem` when found; otherwise the card's message.
struct GhostChoice {
    KeptRun run;
    std::string file;
    std::string_view problem;
};
GhostChoice ChooseGhost(const Game& game, const Records& records, const std::string& folder, int scenario,
                        int race, int horse);

struct Ghost {
    bool on = false;  // switched on at this card
    KeptRun run;
    std::string file;
    // While the race runs: the kept race at the live race's tick.
    bool running = false;
    RaceModel race;
    std::size_t next = 0;
    int mapX = 0;  // where the course map shows it
    int mapY = 0;
    present::Surface under;  // the card's background under its line
};

Ghost& GhostOf(Game& game);

// The race card: its line saying the key (only where a best ride of the race is kept), and
// the key itself, which switches the ghost on (or says why it cannot) and off again.
void PrintGhostLine(Game& game);
bool GhostKey(Game& game, int key);

// The gate opens; every live tick, before the race's own step; the race is over.
void StartGhost(Game& game);
void StepGhost(Game& game);
void StopGhost(Game& game);

// Drawn by the race's tick: after the view is drawn in the window, and on the map before the
// player's marker, so that the player's own marks stay on top. On the map: the box that holds
// what it drew (empty when nothing).
void DrawGhostInView(Game& game, const Field& live, bool finishView);
present::Rect DrawGhostOnMap(Game& game, present::Surface& map);

}  // namespace zarvo::race
