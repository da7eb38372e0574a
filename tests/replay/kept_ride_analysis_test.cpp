// A kept ride's replay offers its analysis: the same page the result screen showed for it.
#include <gtest/gtest.h>

#include <string>

#include "present/primitives.hpp"
#include "race/race_replay.hpp"
#include "replay_game.hpp"
#include "support/screen_text.hpp"

namespace zarvo {
namespace {

using test::Hash;

// The page without its footer, which says where A and Esc go.
std::uint64_t PageAboveTheFooter(const present::Surface& frame) {
    // Work on a copy, since the frame comes in by const reference. Rows from 462 down are blanked,
    // just above the footer text drawn at y 464, so two pages that differ only in their footer
    // hash the same.
    present::Surface page = frame;
    for (int y = 462; y < page.Height(); ++y)
        for (int x = 0; x < page.Width(); ++x) page.SetPixel(x, y, 0);
    return Hash(page);
}

TEST(KeptRideAnalysisTest, AInTheReplayOfAFileShowsTheLivePageAndEscGoesToTheTitle) {
    test::ReplayGame g({5, 2, 3, 4}, true);
    g.RideLive();
    g.Key('A');
    ASSERT_EQ(g.s.ScreenMode, ScreenMode::Analysis);
    // Taken while the live game still shows its page; both replays below are held to this one
    // hash.
    const std::uint64_t page = PageAboveTheFooter(g.t.Frame());
    EXPECT_TRUE(test::ShowsText(g.t.game.window, g.t.Frame(), "A・Esc・クリック：結果に戻る", 9,
                                present::kLightGrey, 470, 464));
    std::string error;
    // Read back from disk rather than taken from the keeper's memory, so the replays below rest
    // only on what the file holds.
    const auto file =
        race::ReadReplayFile(race::Keeper(g.t.game).folder + race::Keeper(g.t.game).lastSaved, error);
    ASSERT_TRUE(file) << error;

    // Opened at once, then after 3000 ms, about 30 ticks at normal speed: the page must cover the
    // whole ride however little of it was watched.
    for (const std::uint32_t watched : {0u, 3000u}) {
        // A new game on each pass, so nothing left from the live race or the earlier pass can
        // supply the analysis.
        test::TestGame other;
        other.Start();
        ASSERT_TRUE(race::PlayReplayFile(other.game, *file, error)) << error;
        test::Settle(other.game);
        ASSERT_EQ(other.game.state.ScreenMode, ScreenMode::Replay);
        const present::Rect& box = race::kReplayMarkBox;
        EXPECT_TRUE(test::ShowsText(other.game.window, other.Frame(), "P：一時停止　A：レース分析", 10.5,
                                    present::kLightGrey, box.left + 7, box.top + 65));
        other.RunFor(watched);
        other.platform.QueueKeyRelease('A');
        other.Pump();
        ASSERT_EQ(other.game.state.ScreenMode, ScreenMode::Analysis) << watched;
        EXPECT_EQ(PageAboveTheFooter(other.Frame()), page) << watched;
        EXPECT_TRUE(test::ShowsText(other.game.window, other.Frame(), "A・Esc・クリック：タイトルへ", 9,
                                    present::kLightGrey, 470, 464))
            << watched;
        EXPECT_FALSE(test::ShowsText(other.game.window, other.Frame(), "A・Esc・クリック：結果に戻る", 9,
                                     present::kLightGrey, 470, 464))
            << watched;
        other.platform.QueueKeyRelease(platform::kKeyEscape);
        other.Pump();
        EXPECT_EQ(other.game.state.ScreenMode, ScreenMode::Title);
        // And R and A on a result screen later are the live race's again, not the file's.
        EXPECT_FALSE(race::Keeper(other.game).available);
    }
}

TEST(KeptRideAnalysisTest, TheRaceJustRunHasNoAInItsReplay) {
    test::ReplayGame g({});
    g.RideLive();
    g.Key('R');
    const present::Rect& box = race::kReplayMarkBox;
    // The same text, size and place that the first test finds on a file's replay, so a moved or
    // reworded line fails there instead of passing unnoticed here.
    EXPECT_FALSE(test::ShowsText(g.t.game.window, g.t.Frame(), "P：一時停止　A：レース分析", 10.5,
                                 present::kLightGrey, box.left + 7, box.top + 65));
    // A missing hint does not prove the key is dead, so it is pressed too and the replay must stay
    // up.
    g.Key('A');
    EXPECT_EQ(g.s.ScreenMode, ScreenMode::Replay);
}

}  // namespace
}  // namespace zarvo
