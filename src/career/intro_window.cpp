/*
 * Paints the notice about Esc and Alt+F4 into the window's intro picture, then centres it over the
 * game screen and marks it visible before the refresh.
 */
#include <array>

#include "core/game.hpp"
#include "present/primitives.hpp"
#include "screens/screens.hpp"

namespace zarvo {
namespace {

constexpr std::array<std::string_view, 6> kIntroLines = {
    Mark("ゲーム中はESCキーを押すことで、"),
    Mark("いつでもこのタイトル画面に戻れます。"),
    "",
    Mark("また、ALTキーとF4キーを"),
    Mark("同時に押すことで、"),
    Mark("いつでもゲームを終了できます。"),
};

void DrawIntroPicture(Game& game) {
    present::Window& window = game.window;
    present::Surface& pic = window.intro.picture;
    pic.Reset(389, 200, present::MakeRgb(212, 208, 200));
    present::DrawBox(pic, 0, 0, 388, 199, present::kBlack);
    present::Font& font = window.GothicFont();
    const int px = present::PointsToPixels(12.0);
    for (std::size_t i = 0; i < kIntroLines.size(); ++i) {
        // The empty entry still takes its 22-pixel row; the sixth line starts at 16 + 5 * 22 =
        // 126.
        font.Draw(pic, Tr(game, kIntroLines[i]), px, present::kBlack, 20, 16 + static_cast<int>(i) * 22);
    }
}

}  // namespace

void ShowIntroWindow(Game& game) {
    present::Window& window = game.window;
    DrawIntroPicture(game);
    // Centred on the screen, which is the 640 x 480 image.
    window.intro.left = (present::kWindowWidth - 389) / 2;
    // (480 - 200) / 2 = 140; the left edge, 251 / 2, truncates to 125.
    window.intro.top = (present::kWindowHeight - 200) / 2;
    window.intro.ok.pressed = false;
    window.intro.visible = true;
    // Stops at the first success; after eleven failures the notice is shown all the same.
    for (int attempt = 0; attempt < 11; ++attempt) {
        if (game.platform.MakeTopMost()) break;
    }
    window.Refresh();
}

}  // namespace zarvo
