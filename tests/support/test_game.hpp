// A whole game on the fake platform, in a fresh temporary program folder.
#pragma once

#include <string>

#include "core/game.hpp"
#include "platform/fake_platform.hpp"
#include "present/surface.hpp"
#include "support/temp_folder.hpp"

namespace zarvo::test {

struct TestGameOptions {
    bool firstRun = false;           // no save file: the first-run window opens (and is answered)
    bool withGameData = true;        // link the generated Data folder in, when it has been built
    const char* language = nullptr;  // as --language gives it; nullptr: as the settings say
    bool clickIntroOk = true;        // on a first run Start clicks OK; false: the test answers it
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
    // Handles every event queued now, and lets the screen they asked for finish its build (the
    // race's "Ready!" pause, the first-run window when its answer is queued).
    void Pump();

    // The frame the player sees (image and controls).
    present::Rgb FramePixel(int x, int y);
    const present::Surface& Frame();

    TempFolder folder;
    platform::FakePlatform platform;
    Game game{platform};
    bool& unloaded = game.unloaded;  // the main window was unloaded (shutdown ran)

  private:
    TestGameOptions options_;
    present::Surface frame_;
};

// After a builder or a tick called directly, as the loop goes on after one: builds the screen
// it asked for, and lets the build in progress finish.
void Settle(Game& game);

}  // namespace zarvo::test
