// A game on the fake platform with a race field set up directly, plain test pictures, and a
// way to compare what is shown with text printed in the game's font.
#pragma once

#include <string_view>

#include "core/event_loop.hpp"
#include "core/game.hpp"
#include "core/race_field.hpp"
#include "core/switchboard.hpp"
#include "screens/screens.hpp"
#include "support/race_field.hpp"
#include "support/test_game.hpp"
#include "support/test_tables.hpp"

namespace zarvo::test {

class RaceScreen {
  public:
    explicit RaceScreen(const FieldOptions& options = {}) {
        t.Start();
        SetUpField(f, options);
        PaintTestSurfaces(s);
        s.SelectedScenario = 0;
        s.RaceIndex = 0;
        tables.calendar[0][0] = {"有馬記念", options.distance, 1, 1};
        tables.calendar[0][1] = {"次のレース", options.distance, 1, 1};
        tables.PlainRiders();
        tables.Use(t.game);
    }

    // The race screen up to ScreenMode::Race, as the loop runs its pause; false when the
    // window was unloaded on the way.
    bool Start() {
        StartRace(t.game);
        FinishBuilding(t.game);
        return !t.game.unloaded;
    }

    // One race tick, 100 ms after the last.
    void Tick() {
        t.platform.now += 100;
        TimerTick(t.game);
    }

    // The cursor placed where the next tick reads it.
    void Cursor(int x, int y) {
        t.platform.cursorX = x;
        t.platform.cursorY = y;
    }

    TestGame t{{.withGameData = false}};
    GameState& s = t.game.state;
    race::Field& f = race::FieldOf(t.game);
    TestTables tables;
};

// `image` shows `text` printed at `points` in `colour` at (x, y) over a plain `ground` in
// the rectangle (x, y)-(x + width - 1, y + height - 1); a width or height of 0 means the text's own.
bool ShowsText(present::Window& window, const present::Surface& image, std::string_view text, double points,
               present::Rgb colour, present::Rgb ground, int x, int y, int width, int height);

// The same for text printed a character every 20 pixels, as the tables print it.
bool ShowsSpacedText(present::Window& window, const present::Surface& image, std::string_view text,
                     present::Rgb colour, present::Rgb ground, int x, int y, int width, int height);

// How many pixels of the rectangle are not `ground`.
int InkIn(const present::Surface& image, present::Rgb ground, int x, int y, int width, int height);

}  // namespace zarvo::test
