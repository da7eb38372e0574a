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

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zarvo-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern + "/";
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::WriteFile(const std::string& name, const std::string& contents) const {
    std::ofstream out(path_ + name, std::ios::binary);
    out << contents;
}

std::string TempFolder::ReadFile(const std::string& name) const {
    std::ifstream in(path_ + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool TempFolder::Exists(const std::string& name) const {
    struct stat info {};
    return stat((path_ + name).c_str(), &info) == 0;
}

std::string GeneratedDataFolder() {
    const std::string folder = std::string(ZARVO_GAME_DIR) + "/Data/";
    struct stat info {};
    if (stat((folder + "Sys_00.dat").c_str(), &info) != 0) return {};
    return folder;
}

TestGame::TestGame(TestGameOptions options) : options_(options) {
    platform.folder = folder.Path();
    if (options.withGameData) {
        const std::string data = GeneratedDataFolder();
        if (!data.empty()) std::filesystem::create_directory_symlink(data, folder.Path() + "Data");
    }
    if (!options.firstRun) folder.WriteFile(kSaveFileName, FormatSaveFile(Progress{}));
}

void TestGame::Start() {
    // On a first run the first-run window waits for OK: answer it once it has opened.
    if (options_.firstRun && options_.clickIntroOk)
        platform.QueueClick(125 + 8 + 100, 140 + 160 + 10, platform::kLeftButton, 1);
    try {
        int exitCode = 0;
        StartUp(game, exitCode);
    } catch (const MainWindowUnloaded&) {
        unloaded = true;
    }
}

void TestGame::Pump() {
    try {
        platform::InputEvent event;
        while (platform.HasPendingEvents() && platform.WaitEvent(event, 0)) HandleEvent(game, event);
    } catch (const MainWindowUnloaded&) {
        unloaded = true;
    }
}

void TestGame::ClickButton(int index) {
    const auto& b = game.window.buttons.at(static_cast<std::size_t>(index));
    if (!b.visible) throw std::logic_error("button " + std::to_string(index) + " is not visible");
    platform.QueueClick(b.left + b.width / 2, b.top + b.height / 2);
    Pump();
}

void TestGame::RunFor(std::uint32_t ms) {
    const std::uint32_t start = platform.now;
    try {
        while (platform.now - start < ms) RunOnce(game, ms - (platform.now - start));
        RunDueWork(game);
    } catch (const MainWindowUnloaded&) {
        unloaded = true;
    }
}

present::Rgb TestGame::FramePixel(int x, int y) {
    return Frame().Pixel(x, y);
}

const present::Surface& TestGame::Frame() {
    game.window.ComposeFrame(frame_);
    return frame_;
}

}  // namespace zarvo::test
