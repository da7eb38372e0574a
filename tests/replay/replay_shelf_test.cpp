// The replay shelf from the title: the kept rides newest first a page at a time, watched, kept
// for good and deleted, as the player sees and does it.
#include "race/replay_shelf.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "present/primitives.hpp"
#include "race/race_replay.hpp"
#include "replay_game.hpp"
#include "support/screen_text.hpp"

namespace zarvo {
namespace {

namespace fs = std::filesystem;
using platform::kKeyDown;
using platform::kKeyEscape;
using platform::kKeyLeft;
using platform::kKeyReturn;
using platform::kKeyRight;
using platform::kKeyUp;

// One ride run for real, then `count` copies of it saved a minute apart, the k-th but the first
// said to have ended in place k % 16 + 1.
struct ShelfGame {
    explicit ShelfGame(int count) : g({7, 1, 0, 0}, true) {
        g.RideLive();
        folder = race::Keeper(g.t.game).folder;
        ride = race::Keeper(g.t.game).data;
        fs::remove(folder + race::Keeper(g.t.game).lastSaved);
        for (int k = 0; k < count; ++k) {
            race::ReplayData d = ride;
            // The oldest as it was run, so that it can be watched to its end.
            if (k > 0) d.place = static_cast<std::uint8_t>(k % 16 + 1);
            char name[64];
            std::snprintf(name, sizeof name, "20270101-%02d%02d00-01-s0r00.zrp", k / 60, k % 60);
            EXPECT_EQ(race::WriteReplayFile(folder, name, d), 0);
        }
        ButtonClick(g.t.game, 0);  // the result screen's button: on towards the next race card
        test::Settle(g.t.game);
        Key(kKeyEscape);
        EXPECT_EQ(g.s.ScreenMode, ScreenMode::Title);
    }
    void Key(int key) { g.Key(key); }
    const race::Shelf& Shelf() { return race::Keeper(g.t.game).shelf; }
    std::vector<std::string> Files() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    test::ReplayGame g;
    std::string folder;
    race::ReplayData ride;
};

TEST(ReplayShelfTest, RListsTheRidesNewestFirstAPageAtATime) {
    ShelfGame s(30);
    s.Key('R');
    ASSERT_EQ(s.g.s.ScreenMode, ScreenMode::Shelf);
    ASSERT_EQ(s.Shelf().rides.size(), 30u);
    for (std::size_t k = 0; k + 1 < 30; ++k) EXPECT_GT(s.Shelf().rides[k].name, s.Shelf().rides[k + 1].name);
    present::Window& w = s.g.t.game.window;
    const auto rowShows = [&](int row, std::string_view text, int x) {
        return test::ShowsText(w, s.g.t.Frame(), text, 12, present::kWhite, x + 1, 48 + 26 * row + 5);
    };
    // The newest, 00:29 (place 30 % 16 = 14), on top; the race and the horse on every row.
    EXPECT_TRUE(rowShows(0, "14着", 494));
    EXPECT_TRUE(rowShows(0, "高松宮記念", 104));
    EXPECT_TRUE(test::ShowsText(w, s.g.t.Frame(), "01/01 00:29", 12, present::kLightGrey, 11, 48 + 5));
    EXPECT_TRUE(
        test::ShowsText(w, s.g.t.Frame(), "01/01 00:16", 12, present::kLightGrey, 11, 48 + 26 * 13 + 5));
    s.Key(kKeyRight);
    EXPECT_EQ(s.Shelf().selected, race::kShelfRows);
    EXPECT_TRUE(test::ShowsText(w, s.g.t.Frame(), "01/01 00:15", 12, present::kLightGrey, 11, 48 + 5));
    s.Key(kKeyRight);
    EXPECT_EQ(s.Shelf().selected, 2 * race::kShelfRows);
    EXPECT_TRUE(test::ShowsText(w, s.g.t.Frame(), "01/01 00:00", 12, present::kLightGrey, 11, 48 + 26 + 5));
    s.Key(kKeyRight);
    EXPECT_EQ(s.Shelf().selected, 29u);  // the last page's last ride
    s.Key(kKeyDown);
    EXPECT_EQ(s.Shelf().selected, 0u);  // round to the top
    s.Key(kKeyUp);
    EXPECT_EQ(s.Shelf().selected, 29u);
    s.Key(kKeyLeft);
    EXPECT_EQ(s.Shelf().selected, race::kShelfRows);
    s.Key(kKeyEscape);
    EXPECT_EQ(s.g.s.ScreenMode, ScreenMode::Title);
}

TEST(ReplayShelfTest, DeleteAsksOnceMoreAndThenRemovesTheFile) {
    ShelfGame s(3);
    s.Key('R');
    s.Key(kKeyDown);
    const std::string name = s.Shelf().rides[1].name;
    s.Key('D');
    EXPECT_EQ(s.Files().size(), 3u);
    s.Key(kKeyDown);  // another key: not deleted
    s.Key(kKeyUp);
    s.Key('D');
    EXPECT_EQ(s.Files().size(), 3u);
    s.Key('D');
    EXPECT_EQ(s.Files().size(), 2u);
    EXPECT_FALSE(fs::exists(s.folder + name));
    ASSERT_EQ(s.Shelf().rides.size(), 2u);
    // Opened again: the same two.
    s.Key(kKeyEscape);
    s.Key('R');
    EXPECT_EQ(s.Shelf().rides.size(), 2u);
}

TEST(ReplayShelfTest, AKeptRideOutlivesPruningAndStaysOnTheShelf) {
    ShelfGame s(3);
    s.Key('R');
    s.Key(kKeyDown);
    s.Key(kKeyDown);  // the oldest
    s.Key('K');
    ASSERT_TRUE(s.Shelf().rides[2].kept);
    race::PruneReplays(s.folder, 1);
    EXPECT_EQ(s.Files(), (std::vector<std::string>{"20270101-000000-01-s0r00-kept.zrp",
                                                   "20270101-000200-01-s0r00.zrp"}));
    s.Key(kKeyEscape);
    s.Key('R');
    ASSERT_EQ(s.Shelf().rides.size(), 2u);
    EXPECT_TRUE(s.Shelf().rides[1].kept);
    EXPECT_EQ(s.Shelf().rides[1].data, s.ride);
}

TEST(ReplayShelfTest, EnterWatchesTheRideAndARaceNotInTheCalendarIsSaidOnTheShelf) {
    ShelfGame s(2);
    race::ReplayData other = s.ride;
    other.distance = 1234;
    ASSERT_EQ(race::WriteReplayFile(s.folder, "20270101-090000-01-s0r00.zrp", other), 0);
    s.Key('R');
    s.Key(kKeyReturn);
    EXPECT_EQ(s.g.s.ScreenMode, ScreenMode::Shelf);
    EXPECT_NE(s.Shelf().status.find("見られません"), std::string::npos);
    s.Key(kKeyDown);
    s.Key(kKeyDown);
    s.Key(kKeyReturn);
    test::Settle(s.g.t.game);
    EXPECT_EQ(s.g.s.ScreenMode, ScreenMode::Replay);
    s.g.Watch();
    EXPECT_EQ(s.g.s.ScreenMode, ScreenMode::Title);
    EXPECT_FALSE(race::Keeper(s.g.t.game).desynchronised);
}

TEST(ReplayShelfTest, AGameWithoutAReplayFolderHasNoShelf) {
    test::ReplayGame g({});
    g.RideLive();
    ButtonClick(g.t.game, 0);
    test::Settle(g.t.game);
    g.Key(kKeyEscape);
    ASSERT_EQ(g.s.ScreenMode, ScreenMode::Title);
    g.Key('R');
    EXPECT_EQ(g.s.ScreenMode, ScreenMode::Title);
}

// A damaged file among the rides: listed as unknown and said once when its page is shown, the
// others as they are; only the page shown is read.
TEST(ReplayShelfTest, ADamagedRideIsSaidOnItsPageAndOnlyThePageShownIsRead) {
    ShelfGame s(20);
    { std::ofstream(s.folder + "20260101-000000-01-s0r00.zrp") << "not a ride"; }
    s.Key('R');
    ASSERT_EQ(s.Shelf().rides.size(), 21u);
    EXPECT_TRUE(s.Shelf().status.empty());
    EXPECT_FALSE(s.Shelf().rides[race::kShelfRows].read);
    s.Key(kKeyRight);
    EXPECT_TRUE(s.Shelf().rides[race::kShelfRows].read);
    EXPECT_TRUE(s.Shelf().rides.back().unreadable);
    EXPECT_NE(s.Shelf().status.find("1件のファイルは読めませんでした"), std::string::npos)
        << s.Shelf().status;
    EXPECT_FALSE(s.Shelf().rides[race::kShelfRows].unreadable);
    EXPECT_EQ(s.Shelf().rides[race::kShelfRows].data.horse, s.ride.horse);
}

}  // namespace
}  // namespace zarvo
