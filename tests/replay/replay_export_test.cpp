// A race exported as a GIF: decoded, it shows the gate and then every race tick's frame exactly
// as the live race showed it, at ten frames a second; the game it was exported from is left as
// it was.
#include "race/replay_export.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/race_field.hpp"
#include "present/gif.hpp"
#include "present/primitives.hpp"
#include "race/replay_shelf.hpp"
#include "replay_game.hpp"
#include "rider/scripted_rider.hpp"
#include "robust/stderr_lines.hpp"
#include "support/gif_decode.hpp"
#include "support/screen_text.hpp"
#include "support/test_game.hpp"

namespace zarvo {
namespace {

using test::Career;
using test::Hash;
using test::ReplayGame;

// The race ridden live as RideLive rides it, every frame hashed whole: the gate first, then
// the frame after each tick, the result screen last.
std::vector<std::uint64_t> RideLiveWhole(ReplayGame& g) {
    ButtonClick(g.t.game, 0);
    test::Settle(g.t.game);
    std::vector<std::uint64_t> frames{Hash(g.t.Frame())};
    test::RidingStrategy rider;
    while (g.s.ScreenMode == ScreenMode::Race && frames.size() < 3000) {
        const RideCommand c = rider.Next(g.f);
        g.t.platform.MoveCursor(c.steer == Steer::Inward    ? 100
                                : c.steer == Steer::Outward ? 540
                                                            : 320,
                                c.urge ? 260 : 240);
        if (c.whip != Whip::None) {
            g.t.platform.QueueMouseRelease(c.whip == Whip::Shoulder ? platform::kLeftButton
                                                                    : platform::kRightButton);
        }
        g.NextTick(ScreenMode::Race);
        frames.push_back(Hash(g.t.Frame()));
    }
    return frames;
}

class ExportFramesTest : public ::testing::TestWithParam<Career> {};

TEST_P(ExportFramesTest, EveryTickIsOneFrameAsTheLiveRaceShowedIt) {
    ReplayGame g(GetParam(), true);
    const std::vector<std::uint64_t> live = RideLiveWhole(g);
    ASSERT_EQ(g.s.ScreenMode, ScreenMode::Result);
    const race::ReplayKeeper& r = race::Keeper(g.t.game);
    std::string error;
    const auto replay = race::ReadReplayFile(r.folder + r.lastSaved, error);
    ASSERT_TRUE(replay) << error;
    const std::size_t ticks = replay->commands.size();
    ASSERT_EQ(live.size(), ticks + 1);  // the gate, ticks 1 .. n-1, and the result screen

    const std::uint64_t result = Hash(g.t.Frame());
    const auto words = g.t.game.random.Words();
    const std::string out = g.t.folder.Path() + "ride.gif";
    race::ExportFigures figures;
    ASSERT_EQ(race::ExportReplayBeside(g.t.game, *replay, out, &figures), "");
    EXPECT_EQ(figures.ticks, ticks);
    EXPECT_FALSE(figures.desynchronised);
    // Nothing of the game it was made from has moved.
    EXPECT_EQ(Hash(g.t.Frame()), result);
    EXPECT_EQ(g.t.game.random.Words(), words);
    EXPECT_EQ(g.s.ScreenMode, ScreenMode::Result);

    const test::DecodedGif gif = test::DecodeGif(out);
    ASSERT_EQ(gif.error, "");
    EXPECT_EQ(gif.width, 640);
    EXPECT_EQ(gif.height, 480);
    EXPECT_TRUE(gif.firstFrameCovered);
    EXPECT_TRUE(gif.onlyKeepDisposal);
    // Frame by frame as a viewer shows them: the gate for 1.5 s, a tick every 0.1 s (equal
    // ticks joined into one longer frame), the last tick held for 3 s. The gate's photograph
    // needs more palettes than its time has pieces: it runs over, and the end's hold is that
    // much shorter.
    int total = 0;
    for (const int hundredths : gif.pieceHundredths) {
        EXPECT_GE(hundredths, present::GifAnimation::kPieceHundredths);
        total += hundredths;
    }
    EXPECT_EQ(total, race::kExportGateHundredths + race::kExportTickHundredths * static_cast<int>(ticks - 1) +
                         race::kExportEndHundredths);
    EXPECT_TRUE(gif.buildUpClean);
    std::vector<std::uint64_t> shown;
    ASSERT_FALSE(gif.frames.empty());
    const int overrun = gif.frames.front().hundredths - race::kExportGateHundredths;
    EXPECT_GE(overrun, 0);
    EXPECT_LT(overrun, race::kExportEndHundredths - race::kExportTickHundredths);
    shown.push_back(Hash(gif.frames.front().picture));
    for (std::size_t k = 1; k < gif.frames.size(); ++k) {
        int hundredths = gif.frames[k].hundredths;
        if (k + 1 == gif.frames.size())
            hundredths -= race::kExportEndHundredths - overrun - race::kExportTickHundredths;
        ASSERT_GT(hundredths, 0) << "frame " << k;
        ASSERT_EQ(hundredths % race::kExportTickHundredths, 0) << "frame " << k;
        for (int n = 0; n < hundredths / race::kExportTickHundredths; ++n)
            shown.push_back(Hash(gif.frames[k].picture));
    }
    ASSERT_EQ(shown.size(), ticks + 1);
    // The last tick's frame went straight on to the result screen live; every other is compared.
    for (std::size_t k = 0; k < ticks; ++k) ASSERT_EQ(shown[k], live[k]) << "tick " << k;
    EXPECT_EQ(figures.frames, gif.frames.size());
}

INSTANTIATE_TEST_SUITE_P(Careers, ExportFramesTest,
                         ::testing::Values(Career{7, 1, 0, 0}, Career{11, 2, 2, 3}));

// A replay that no longer ends as it was recorded is exported all the same, as the game now
// runs it, and says so once.
TEST(ExportTest, ARideThatEndsOtherwiseIsSaidAndStillWritten) {
    ReplayGame g({7, 1, 0, 0});
    g.RideLive();
    race::ReplayData ride = race::Keeper(g.t.game).data;
    ride.place = static_cast<std::uint8_t>(ride.place % 16 + 1);
    const std::string out = g.t.folder.Path() + "ride.gif";
    race::ExportFigures figures;
    test::StderrLines said;
    EXPECT_EQ(race::ExportReplayBeside(g.t.game, ride, out, &figures), "");
    const std::vector<std::string> lines = said.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("zarvo: the replay no longer ends as it was recorded: place ", 0), 0u)
        << lines[0];
    EXPECT_TRUE(figures.desynchronised);
    EXPECT_EQ(test::DecodeGif(out).error, "");
}

// The shelf: G writes the chosen ride beside it as NAME.gif and says so; a ride of a race the
// calendar does not hold is said and leaves nothing.
TEST(ShelfExportTest, GWritesTheRideBesideItAndTheStatusLineSaysWhere) {
    ReplayGame g({7, 1, 0, 0}, true);
    g.RideLive();
    const race::ReplayKeeper& r = race::Keeper(g.t.game);
    const std::string folder = r.folder;
    const std::string ride = r.lastSaved;
    race::ReplayData elsewhere = r.data;
    elsewhere.distance = 1234;
    // Older than the ride, so second on the shelf.
    ASSERT_EQ(race::WriteReplayFile(folder, "20000101-000000-01-s0r00.zrp", elsewhere), 0);
    ButtonClick(g.t.game, 0);
    test::Settle(g.t.game);
    g.Key(platform::kKeyEscape);
    g.Key('R');
    ASSERT_EQ(g.s.ScreenMode, ScreenMode::Shelf);
    const std::size_t rides = r.shelf.rides.size();
    EXPECT_TRUE(test::ShowsText(g.t.game.window, g.t.Frame(), "G：GIFに書き出す", 10.5, present::kLightGrey,
                                9, 48 + 26 * 14 + 6 + 40 + 1));

    g.Key('G');
    EXPECT_EQ(g.s.ScreenMode, ScreenMode::Shelf);
    const std::string gif = folder + ride.substr(0, ride.size() - 4) + ".gif";
    EXPECT_EQ(r.shelf.status, "GIFを書き出しました：" + gif);
    const test::DecodedGif decoded = test::DecodeGif(gif);
    ASSERT_EQ(decoded.error, "");
    EXPECT_GT(decoded.frames.size(), 50u);

    g.Key(platform::kKeyDown);
    g.Key('G');
    EXPECT_EQ(r.shelf.status, "このレースは書き出せません：its race is not in this game's calendar");
    EXPECT_FALSE(std::filesystem::exists(folder + "20000101-000000-01-s0r00.gif"));
    // A GIF is no ride: the shelf holds what it held.
    g.Key(platform::kKeyEscape);
    g.Key('R');
    EXPECT_EQ(r.shelf.rides.size(), rides);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, rides + 1);  // the rides and the one GIF, no temporary left
}

}  // namespace
}  // namespace zarvo
