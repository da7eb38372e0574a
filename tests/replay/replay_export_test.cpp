// A race exported as a GIF: decoded, it shows the gate and then every race tick's frame exactly
// as the live race showed it, at ten frames a second; the game it was exported from is left as
// it was.
#include "race/replay_export.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/race_field.hpp"
#include "replay_game.hpp"
#include "rider/scripted_rider.hpp"
#include "support/gif_decode.hpp"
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
    // ticks joined into one longer frame), the last tick held for 3 s.
    std::vector<std::uint64_t> shown;
    ASSERT_FALSE(gif.frames.empty());
    EXPECT_EQ(gif.frames.front().hundredths, race::kExportGateHundredths);
    shown.push_back(Hash(gif.frames.front().picture));
    for (std::size_t k = 1; k < gif.frames.size(); ++k) {
        int hundredths = gif.frames[k].hundredths;
        if (k + 1 == gif.frames.size())
            hundredths -= race::kExportEndHundredths - race::kExportTickHundredths;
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

}  // namespace
}  // namespace zarvo
