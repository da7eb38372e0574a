// A whole game on the fake platform, in a fresh temporary program folder.
#pragma once

#include <string>

#include "core/game.hpp"
#include "platform/fake_platform.hpp"
#include "present/surface.hpp"

namespace zarvo::test {

// A temporary folder, removed with everything in it when the object goes.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return path_; }  // ends with "/"
    void WriteFile(const std::string& name, const std::string& contents) const;
    std::string ReadFile(const std::string& name) const;
    bool Exists(const std::string& name) const;

  private:
    std::string path_;
};

struct TestGameOptions {
    bool firstRun = false;     // no save file: the first-run window opens (and is answered)
    bool withGameData = true;  // link the generated Data folder in, when it has been built
    bool clickIntroOk = true;  // on a first run Start clicks OK; false: the test answers it
};

class TestGame {
  public:
    explicit TestGame(TestGameOptions options = {});

    // Runs start-up up to the title screen. On a first run the OK of the first-run window is
    // clicked as soon as it shows.
    void Start();

    // Clicks the centre of visible button `index` (a press and release), then handles it.
    void ClickButton(int index);
    // Handles queued events and ticks until the fake clock has moved on by `ms`.
    void RunFor(std::uint32_t ms);
    // Handles every event queued now.
    void Pump();

    // The frame the player sees (image and controls).
    present::Rgb FramePixel(int x, int y);
    const present::Surface& Frame();

    TempFolder folder;
    platform::FakePlatform platform;
    Game game{platform};
    bool unloaded = false;  // the main window was unloaded (shutdown ran)

  private:
    TestGameOptions options_;
    present::Surface frame_;
};

// The folder of the generated data files ("<build>/Data/"), or empty when they are not built.
std::string GeneratedDataFolder();

}  // namespace zarvo::test
