/*
 * Prepares a program folder for the game, then drives it by queuing input on the fake platform and
 * running the game's own event handling. Start comes first; after that, clicks and time steps go
 * through the same loop functions.
 */
#include "support/test_game.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/shutdown.hpp"
#include "core/event_loop.hpp"
#include "core/save_file.hpp"
#include "core/switchboard.hpp"

namespace zarvo::test {

TestGame::TestGame(TestGameOptions options) : options_(options) {
    platform.folder = folder.Path();
    if (options.withGameData) {
        const std::string data = GeneratedDataFolder();
        // A link spares copying the data, and removing the temporary folder deletes the link, not
        // its target.
        if (!data.empty()) std::filesystem::create_directory_symlink(data, folder.Path() + "Data");
    }
    // A save file with default progress is what makes this a later run.
    if (!options.firstRun) folder.WriteFile(kSaveFileName, FormatSaveFile(Progress{}));
    if (options.language != nullptr) {
        const char* argv[] = {"zarvo", "--language", options.language};
        game.commandLine = ParseCommandLine(3, argv);
    }
}

void TestGame::Start() {
    // On a first run the first-run window waits for OK: answer it once it has opened.
    if (options_.firstRun && options_.clickIntroOk)
        platform.QueueClick(125 + 8 + 100, 140 + 160 + 10, platform::kLeftButton, 1);
    int exitCode = 0;
    StartUp(game, exitCode);
    FinishBuilding(game);
}

void TestGame::Pump() {
    platform::InputEvent event;
    // A timeout of 0 takes only what is queued, and nothing more is handled once the game has
    // unloaded.
    while (!game.unloaded && platform.HasPendingEvents() && platform.WaitEvent(event, 0))
        HandleEvent(game, event);
    FinishBuilding(game);
}

void TestGame::ClickButton(int index) {
    const auto& b = game.window.buttons.at(static_cast<std::size_t>(index));
    // Throws, so that a click on a hidden button fails the test instead of going nowhere.
    if (!b.visible) throw std::logic_error("button " + std::to_string(index) + " is not visible");
    platform.QueueClick(b.left + b.width / 2, b.top + b.height / 2);
    Pump();
}

void TestGame::RunFor(std::uint32_t ms) {
    // Each pass may use only the time left: 120 ms into a run of 500, it gets 380.
    const std::uint32_t start = platform.now;
    while (!game.unloaded && platform.now - start < ms) RunOnce(game, ms - (platform.now - start));
    RunDueWork(game);
}

present::Rgb TestGame::FramePixel(int x, int y) {
    return Frame().Pixel(x, y);
}

const present::Surface& TestGame::Frame() {
    // The surface is reused, so copy the result before asking for another frame to compare.
    game.window.ComposeFrame(frame_);
    return frame_;
}

void Settle(Game& game) {
    // The requested screen has to be begun before its build can be finished.
    ApplyScreenRequests(game);
    FinishBuilding(game);
}

}  // namespace zarvo::test
