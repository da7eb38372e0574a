// zarvo: a jockey game. The few options are read before anything starts: a line the game cannot
// follow starts nothing.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/command_line.hpp"
#include "app/event_loop.hpp"
#include "app/game.hpp"
#include "app/shutdown.hpp"
#include "platform/sdl/sdl_platform.hpp"

namespace {

std::string ProgramFolder() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof path) return "./";
    std::string folder(path, static_cast<std::size_t>(n));
    return folder.substr(0, folder.rfind('/') + 1);
}

}  // namespace

int main(int argc, char** argv) {
    const zarvo::CommandLine commandLine = zarvo::ParseCommandLine(argc, argv);
    switch (commandLine.action) {
    case zarvo::CommandLine::Action::Refuse:
        std::fprintf(stderr, "zarvo: %s\nTry \"zarvo --help\" for the options.\n", commandLine.refusal.c_str());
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

    auto platform = zarvo::platform::CreateSdlPlatform();
    if (!platform) return 1;
    auto game = std::make_unique<zarvo::Game>(*platform);
    game->commandLine = commandLine;
    game->settingsPath = zarvo::SettingsPath();
    int exitCode = 0;
    try {
        if (!zarvo::StartUp(*game, exitCode)) return exitCode;
    } catch (const zarvo::MainWindowUnloaded&) {
        return 0;  // Alt+F4 while the title was still being built
    }
    zarvo::RunEventLoop(*game);
    return 0;
}
