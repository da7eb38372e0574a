// zarvo: a jockey game. The few options are read before anything starts: a line the game cannot
// follow starts nothing.
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "app/shutdown.hpp"
#include "app/standard_files.hpp"
#include "core/command_line.hpp"
#include "core/event_loop.hpp"
#include "core/game.hpp"
#include "core/game_settings.hpp"
#include "core/save_file.hpp"
#include "platform/fake_platform.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "present/font.hpp"
#include "race/race_replay.hpp"
#include "race/replay_export.hpp"

namespace {

// The game a library's exit() would end: Xlib ends the process when the display goes away,
// past our shutdown, and the progress must be saved on the way out all the same.
zarvo::Game* runningGame = nullptr;

void SaveOnExit() {
    if (runningGame != nullptr && !runningGame->unloaded) zarvo::SaveProgress(*runningGame);
}

std::string ProgramFolder() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof path) return "./";
    std::string folder(path, static_cast<std::size_t>(n));
    return folder.substr(0, folder.rfind('/') + 1);
}

// A program that starts the game to time its start (zarvo-bench) names a descriptor in
// ZARVO_SHOWN_FD and hears one byte on it once the first screen is drawn and shown.
void TellStarterShown() {
    const char* named = std::getenv("ZARVO_SHOWN_FD");
    if (named == nullptr) return;
    const std::string_view text(named);
    int fd = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), fd);
    unsetenv("ZARVO_SHOWN_FD");
    if (error != std::errc{} || end != text.data() + text.size() || fd <= STDERR_FILENO) return;
    const char byte = '\n';
    [[maybe_unused]] const ssize_t told = write(fd, &byte, 1);  // a starter that has gone hears nothing
    close(fd);
}

// --export: the race drawn on a platform nobody sees or hears, in the language the settings and
// the options give; no window, no sound device, no save file touched.
int ExportReplay(const zarvo::CommandLine& commandLine, const std::string& programFolder) {
    std::string error;
    std::optional<zarvo::race::ReplayData> replay =
        zarvo::race::ReadReplayFile(commandLine.exportFile, error);
    if (replay) error = zarvo::race::ReplayRaceProblem(zarvo::data::GameTables{}, *replay);
    if (error.empty()) {
        if (const std::string problem = zarvo::race::ExportTargetProblem(commandLine.exportOutput);
            !problem.empty()) {
            std::fprintf(stderr, "zarvo: cannot write %s: %s\n", commandLine.exportOutput.c_str(),
                         problem.c_str());
            return 2;
        }
    }
    if (!error.empty()) {
        std::fprintf(stderr, "zarvo: cannot export the replay %s: %s\n", commandLine.exportFile.c_str(),
                     error.c_str());
        return 2;
    }
    zarvo::platform::FakePlatform unseen;
    unseen.folder = programFolder;
    zarvo::Game game(unseen);
    game.commandLine = commandLine;
    game.settingsPath = zarvo::SettingsPath();
    game.state.AppPath = programFolder;
    zarvo::LoadSettings(game);
    zarvo::StartLanguage(game);
    zarvo::race::ExportFigures figures;
    if (error = zarvo::race::ExportReplay(game, *replay, commandLine.exportOutput, &figures);
        !error.empty()) {
        std::fprintf(stderr, "zarvo: cannot export the replay %s to %s: %s\n", commandLine.exportFile.c_str(),
                     commandLine.exportOutput.c_str(), error.c_str());
        return 2;
    }
    return figures.desynchronised ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    zarvo::OpenClosedStandardFiles();
    // A message to a terminal or pipe that has gone must not end the game.
    std::signal(SIGPIPE, SIG_IGN);
    const zarvo::CommandLine commandLine = zarvo::ParseCommandLine(argc, argv);
    switch (commandLine.action) {
        case zarvo::CommandLine::Action::Refuse:
            std::fprintf(stderr, "zarvo: %s\nTry \"zarvo --help\" for the options.\n",
                         commandLine.refusal.c_str());
            return 2;
        case zarvo::CommandLine::Action::Help:
            std::fputs(zarvo::HelpText(ProgramFolder(), zarvo::XdgFolder("XDG_DATA_HOME", ".local/share"),
                                       zarvo::SettingsPath())
                           .c_str(),
                       stdout);
            return 0;
        case zarvo::CommandLine::Action::Version:
            std::fputs(zarvo::VersionText().c_str(), stdout);
            return 0;
        case zarvo::CommandLine::Action::Start:
            break;
    }
    if (!commandLine.exportFile.empty()) return ExportReplay(commandLine, ProgramFolder());

    // A replay that cannot be played is refused before a window opens.
    std::optional<zarvo::race::ReplayData> replay;
    if (!commandLine.replayFile.empty()) {
        std::string error;
        replay = zarvo::race::ReadReplayFile(commandLine.replayFile, error);
        if (replay) error = zarvo::race::ReplayRaceProblem(zarvo::data::GameTables{}, *replay);
        if (!error.empty()) {
            std::fprintf(stderr, "zarvo: cannot play the replay %s: %s\n", commandLine.replayFile.c_str(),
                         error.c_str());
            return 2;
        }
    }

    // fontconfig reads its configuration while SDL opens the display: each takes about ten
    // milliseconds before the first frame, and neither needs the other.
    std::jthread fontLookup(zarvo::present::PrepareFontLookup);
    auto platform = zarvo::platform::CreateSdlPlatform();
    if (!platform) return 1;
    fontLookup.join();
    auto game = std::make_unique<zarvo::Game>(*platform);
    game->commandLine = commandLine;
    game->settingsPath = zarvo::SettingsPath();
    if (const std::string data = zarvo::XdgFolder("XDG_DATA_HOME", ".local/share"); !data.empty()) {
        zarvo::race::Keeper(*game).folder = data + "replays/";
    }
    int exitCode = 0;
    if (!zarvo::StartUp(*game, exitCode, replay ? &*replay : nullptr)) return exitCode;
    TellStarterShown();
    runningGame = game.get();
    std::atexit(SaveOnExit);
    zarvo::RunEventLoop(*game);
    runningGame = nullptr;
    // A replay that no longer ends as recorded has said so; a script learns it here too.
    return replay && zarvo::race::Keeper(*game).desynchronised ? 1 : 0;
}
