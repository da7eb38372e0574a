// zarvo-bench-ride: the game as a player has it in a race, for zarvo-bench to watch from
// outside: started as the game starts (its window, sound, music and save file, in the folder
// this program is in), then the 3200 m race with the full sixteen, ridden with the live mouse
// and run by the game's own loop until the benchmark kills it. One byte on the descriptor
// ZARVO_SHOWN_FD says the race is built and the loop about to run it.
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/shutdown.hpp"
#include "core/command_line.hpp"
#include "core/event_loop.hpp"
#include "core/game.hpp"
#include "core/race_field.hpp"
#include "core/screen_table.hpp"
#include "core/settings.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "prep/field_assembly.hpp"
#include "present/music.hpp"
#include "race/race_replay.hpp"

namespace {

void TellStarted() {
    const char* named = std::getenv("ZARVO_SHOWN_FD");
    if (named == nullptr) return;
    const std::string_view text(named);
    int fd = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), fd);
    if (error != std::errc{} || end != text.data() + text.size() || fd <= STDERR_FILENO) return;
    const char byte = '\n';
    [[maybe_unused]] const ssize_t told = write(fd, &byte, 1);
    close(fd);
}

}  // namespace

int main(int argc, char** argv) {
    auto platform = zarvo::platform::CreateSdlPlatform();
    if (!platform) return 1;
    zarvo::Game game(*platform);
    game.commandLine = zarvo::ParseCommandLine(argc, argv);
    game.settingsPath = zarvo::SettingsPath();
    int exitCode = 0;
    if (!zarvo::StartUp(game, exitCode)) return exitCode != 0 ? exitCode : 1;

    // From the title to the race as the race card leaves it: its music suspended, the field in.
    zarvo::GameState& s = game.state;
    zarvo::race::Field& f = zarvo::race::FieldOf(game);
    s.Difficulty = 2;
    s.SelectedScenario = 2;
    s.SelectedHorse = 2;
    s.RaceIndex = 1;
    for (std::uint64_t seed = 1; f.LastRunner != 15; ++seed) {  // the full sixteen
        game.random.Seed(seed);
        zarvo::race::NoteFieldGenerator(game);
        zarvo::prep::AssembleField(game);
    }
    zarvo::present::SuspendMusic(game.music);
    (*game.screens)[zarvo::ScreenMode::Race].build(game);
    TellStarted();
    zarvo::RunEventLoop(game);
    return 0;
}
