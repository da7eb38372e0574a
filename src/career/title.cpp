// The title screen: the pulsing name and the menu.
#include "career/title.hpp"

#include <array>

#include "core/game.hpp"
#include "core/save_file.hpp"
#include "core/switchboard.hpp"
#include "present/music.hpp"
#include "present/primitives.hpp"
#include "screens/screens.hpp"

namespace zarvo {
namespace {

struct MenuEntry {
    std::string_view caption;
    int top;
};

constexpr std::array<MenuEntry, 5> kMenu = {{
    {Mark("ゲームスタート　難易度：低"), 280},
    {Mark("ゲームスタート　難易度：中"), 320},
    {Mark("ゲームスタート　難易度：高"), 360},
    {Mark("チュートリアル（操作説明）"), 400},
    {Mark("終了"), 440},
}};

void EndTitle(Game& game) {
    EndScreen(game, ScreenMode::Title);
    TitleCountersOf(game) = {};
}

// The first run's window has been answered: the save file shows that it was.
void AfterIntroWindow(Game& game) {
    game.window.MarkDirty();
    SaveProgress(game);
    EndTitle(game);
}

void ShowMenu(Game& game) {
    for (std::size_t i = 0; i < kMenu.size(); ++i) {
        present::ShowButton(game.window, static_cast<int>(i), Tr(game, kMenu[i].caption), 10, kMenu[i].top,
                            620, 33);
    }
}

void ShowTitleMenu(Game& game) {
    present::Window& w = game.window;
    ShowMenu(game);
    w.Refresh();

    if (!SaveFileExists(game.saveFolder) && !SaveFileExists(game.oldSaveFolder)) {
        ShowIntroWindow(game);
        ContinueWhenIntroClosed(game, AfterIntroWindow);
        return;
    }
    EndTitle(game);
}

}  // namespace

void ShowTitle(Game& game) {
    GameState& s = game.state;
    present::Window& w = game.window;
    BeginScreen(game);
    present::ShowBusyBadge(w, s.AppPath);

    // Whatever the tutorial left on the window goes.
    w.picMOUSE.SetPersistent(false);
    w.study.visible = false;
    w.Refresh();

    present::PlayMusic(game.music, game.Now(), "Bgm_00.dat");
    present::DrawBackground(w, s.AppPath, game.random.Draw(present::kBackgroundCount));
    present::PrintShadowed(w, "Zarvo", 72, 10, 10);
    // The name shows before the menu does; what the player did meanwhile is dropped.
    ContinueAfterEvents(game, ShowTitleMenu);
}

// Steps a triangle wave: 0, 10, ... 120, 110, ... 0, 10. At either end the direction and the value
// change in the same tick, so neither extreme is drawn twice in a row.
void TitleTick(Game& game) {
    TitleCounters& c = TitleCountersOf(game);
    if (c.PulseFalling) {
        if (c.PulseValue <= 0) {
            c.PulseValue += 10;
            c.PulseFalling = false;
        } else {
            c.PulseValue -= 10;
        }
    } else {
        if (c.PulseValue >= 120) {
            c.PulseValue -= 10;
            c.PulseFalling = true;
        } else {
            c.PulseValue += 10;
        }
    }
    // The colour runs from (255, 255, 0) at v = 0 to (135, 135, 120) at v = 120.
    const int v = c.PulseValue;
    present::PrintAt(game.window, "Zarvo", 72, present::MakeRgb(255 - v, 255 - v, v), 11, 11);
}

bool TitleKey(Game& game, int key) {
    if (key != platform::kKeyL) return false;
    // Only the buttons have words: the new language shows at once, the picture stays.
    SwitchLanguage(game);
    ShowMenu(game);
    game.window.Refresh();
    return true;
}

void TitleButton(Game& game, int index) {
    switch (index) {
        case 0:
        case 1:
        case 2:
            game.state.Difficulty = static_cast<std::uint8_t>(index);
            RequestScreen(game, ScreenMode::ScenarioSelect);
            break;
        case 3:
            RequestScreen(game, ScreenMode::Tutorial);
            break;
        case 4:
            UnloadMainWindow(game);
            break;
        default:
            break;
    }
}

}  // namespace zarvo
