// The epilogue's arithmetic: caption placement, replay positions, pose rows, and the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/horse_record.hpp"
#include "epilogue/historic_races.hpp"
#include "epilogue/replay.hpp"
#include "present/font.hpp"
#include "text/utf8.hpp"

namespace zarvo::epilogue {
namespace {

TEST(CaptionLeftTest, CentresWithHalvesToEvenAndGoesNegativeWhenWider) {
    struct Case {
        int width;
        int left;
    };
    const Case cases[] = {
        {448, 96},             // 14 full-width characters at 24 points
        {1, 320},              // 319.5
        {3, 318},              // 318.5
        {640, 0},   {641, 0},  // -0.5
        {643, -2},             // -1.5
        {645, -2},             // -2.5
        {704, -32},            // 22 characters
    };
    for (const Case& c : cases) EXPECT_EQ(CaptionLeft(c.width), c.left) << c.width;
}

TEST(CaptionGreyTest, FadesInHoldsFadesOutAndWipes) {
    for (int t = 0; t <= 9; ++t) EXPECT_EQ(CaptionGrey(t), 25 * (t + 1)) << t;
    for (int t = 10; t <= 49; ++t) EXPECT_EQ(CaptionGrey(t), -1) << t;
    EXPECT_EQ(CaptionGrey(50), 250);
    EXPECT_EQ(CaptionGrey(59), 25);
    EXPECT_EQ(CaptionGrey(60), 0);
    for (int t = 61; t <= 70; ++t) EXPECT_EQ(CaptionGrey(t), -1) << t;
}

TEST(ReplayXTest, OneFiftiethOfTheWayAtTickOneAndTheEndAtFifty) {
    // Episode 1, slots 0..5.
    const int starts[] = {-80, -160, -122, -42, -200, -60};
    const int ends[] = {299, 280, 270, 260, 240, 160};
    const int atTick1[] = {-72, -151, -114, -36, -191, -56};
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(ReplayX(starts[r], ends[r], 1), atTick1[r]) << r;
        EXPECT_EQ(ReplayX(starts[r], ends[r], 50), ends[r]) << r;
    }
    // -52 + 25 * 351 / 50 = 123.5 goes to the even 124; -52 + 15 * 351 / 50 = 53.3.
    EXPECT_EQ(ReplayX(-52, 299, 25), 124);
    EXPECT_EQ(ReplayX(-52, 299, 15), 53);
    // -42 + 5 * 203 / 50 = -21.7, and -42 + 10 * 203 / 50 = -1.4.
    EXPECT_EQ(ReplayX(-42, 161, 5), -22);
    EXPECT_EQ(ReplayX(-42, 161, 10), -1);
}

TEST(ReplayPoseRowTest, RowsPerActionAndFrame) {
    const int rows[4][4] = {
        {4, 5, 2, 3},    // light urging
        {6, 5, 2, 3},    // strong urging
        {6, 7, 10, 11},  // shoulder whip
        {6, 7, 12, 13},  // whip
    };
    for (int a = 1; a <= 4; ++a) {
        for (int j = 0; j < 4; ++j) EXPECT_EQ(ReplayPoseRow(a, j), rows[a - 1][j]) << a << "," << j;
    }
    // The race view shows the shoulder whip as rows 8 and 9 on the first two frames; the
    // replays keep the urging arms there.
    EXPECT_NE(ReplayPoseRow(3, 0), 8);
    EXPECT_NE(ReplayPoseRow(3, 1), 9);
}

TEST(HistoricEpisodeTest, EveryTableAgreesWithItsField) {
    const int counts[] = {6, 3, 2, 2, 5, 6};
    for (int e = 0; e < kEpisodeCount; ++e) {
        const Episode& ep = HistoricEpisode(e);
        ASSERT_EQ(ep.RunnerCount, counts[e]) << e;
        ASSERT_EQ(ep.ReplayOrder.size(), static_cast<std::size_t>(2 * ep.RunnerCount)) << e;
        std::set<int> seen;
        int previousTop = -1;
        for (std::size_t k = 0; k < ep.ReplayOrder.size(); k += 2) {
            const int slot = (ep.ReplayOrder[k] - '0') * 10 + (ep.ReplayOrder[k + 1] - '0');
            ASSERT_LT(slot, ep.RunnerCount) << e;
            seen.insert(slot);
            // Drawn back to front: the order goes down the screen.
            EXPECT_GT(ep.Replay[slot].Top, previousTop) << e << " slot " << slot;
            previousTop = ep.Replay[slot].Top;
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(ep.RunnerCount)) << e;
        for (int r = 0; r < ep.RunnerCount; ++r) {
            const ReplayRunner& runner = ep.Replay[r];
            EXPECT_LT(runner.StartX, 0) << e << "," << r;  // every runner comes in from the left
            EXPECT_GE(runner.Action, 1);
            EXPECT_LE(runner.Action, 4);
            // Slot 0 wins: it ends furthest right, at 299.
            if (r > 0) {
                EXPECT_LT(runner.EndX, ep.Replay[0].EndX) << e << "," << r;
            }
            EXPECT_EQ(text::DecodeUtf8(ep.Records[r]).size(), 57u) << e << "," << r;
        }
        EXPECT_EQ(ep.Replay[0].EndX, 299) << e;
    }
}

TEST(HistoricEpisodeTest, TheRecordsParseIntoTheirColours) {
    data::HorseRecord r;
    data::ParseHorseRecord(r, HistoricEpisode(0).Records[0]);
    EXPECT_EQ(text::DecodeUtf8(r.Name).size(), 9u);
    EXPECT_EQ(r.Name, std::string(HistoricEpisode(0).Records[0].substr(0, r.Name.size())));
    EXPECT_EQ(r.Coat, 4);
    EXPECT_EQ(r.BodyColour, 3);
    EXPECT_EQ(r.BodyPatternColour, 4);
    EXPECT_EQ(r.SleeveColour, 2);
    // Episode 4's winner wears a white noseband; episode 3's winner a green hood.
    data::ParseHorseRecord(r, HistoricEpisode(3).Records[0]);
    EXPECT_EQ(r.HoodColour, 14);
    EXPECT_EQ(r.NosebandColour, 0);
    data::ParseHorseRecord(r, HistoricEpisode(2).Records[0]);
    EXPECT_EQ(r.HoodColour, 5);
    for (int e = 0; e < kEpisodeCount; ++e) {
        for (int k = 0; k < HistoricEpisode(e).RunnerCount; ++k) {
            data::ParseHorseRecord(r, HistoricEpisode(e).Records[k]);
            EXPECT_LE(r.Coat, 5) << e << "," << k;
        }
    }
}

}  // namespace
}  // namespace zarvo::epilogue
