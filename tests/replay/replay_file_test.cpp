// The replay file: what is written reads back the same, and every kind of bad file is refused
// with its reason, never half-read.
#include "race/replay_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/test_game.hpp"

namespace zarvo::race {
namespace {

using Bytes = std::vector<std::uint8_t>;

ReplayData Sample() {
    ReplayData r;
    r.scenario = 5;
    r.raceIndex = 9;
    r.horse = 4;
    r.difficulty = 2;
    r.distance = 3200;
    r.place = 16;
    r.finalRace = true;
    r.fieldGenerator = {1, 0xFFFFFFFFu, 3, 0x80000000u};
    r.raceGenerator = {5, 6, 7, 8};
    for (std::size_t i = 0; i < r.stepCarry.size(); ++i)
        r.stepCarry[i] = static_cast<double>(i) / 16.0 + 1e-9;
    for (int k = 0; k < 300; ++k) {
        RideCommand c;
        c.urge = k % 3 == 0;
        c.steer = static_cast<Steer>(k % 3);
        c.whip = k % 50 == 0 ? Whip::Shoulder : k % 70 == 0 ? Whip::Full : Whip::None;
        r.commands.push_back(PackCommand(c));
    }
    return r;
}

// Rewrites the CRC after a change, so a check behind it is reached.
void Reseal(Bytes& b) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t k = 0; k + 4 < b.size(); ++k) {
        crc ^= b[k];
        for (int j = 0; j < 8; ++j) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    for (int j = 0; j < 4; ++j) b[b.size() - 4 + j] = static_cast<std::uint8_t>(crc >> (8 * j));
}

TEST(ReplayFileTest, WhatIsWrittenReadsBackTheSame) {
    const ReplayData r = Sample();
    std::string error;
    const auto back = DecodeReplay(EncodeReplay(r), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, r);
    ReplayData empty;
    empty.distance = 1000;
    empty.fieldGenerator = empty.raceGenerator = {1, 0, 0, 0};
    EXPECT_EQ(DecodeReplay(EncodeReplay(empty), error), empty);
}

TEST(ReplayFileTest, EveryCommandARaceCanGiveSurvivesPacking) {
    for (const bool urge : {false, true}) {
        for (const Steer steer : {Steer::Straight, Steer::Inward, Steer::Outward}) {
            for (const Whip whip : {Whip::None, Whip::Shoulder, Whip::Full}) {
                const RideCommand c{urge, steer, whip};
                EXPECT_EQ(UnpackCommand(PackCommand(c)), c);
            }
        }
    }
    EXPECT_FALSE(UnpackCommand(3 << 1));  // a fourth way to steer
    EXPECT_FALSE(UnpackCommand(1 << 3));  // a whip the mouse never gives
    EXPECT_FALSE(UnpackCommand(0x40));    // bits no version uses
}

struct BadFile {
    const char* name;
    std::function<void(Bytes&)> spoil;
    const char* reason;  // a part of the message
};

class BadReplayTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadReplayTest, IsRefusedWithItsReason) {
    Bytes b = EncodeReplay(Sample());
    GetParam().spoil(b);
    std::string error;
    EXPECT_FALSE(DecodeReplay(b, error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

constexpr std::size_t kHeader = 8 + 2 + 4 + 2 + 2 + 16 + 16 + 128 + 4;

INSTANTIATE_TEST_SUITE_P(
    Files, BadReplayTest,
    ::testing::Values(BadFile{"Empty", [](Bytes& b) { b.clear(); }, "not a Zarvo replay"},
                      BadFile{"SaveFile",
                              [](Bytes& b) {
                                  b.assign({' ', '1', ' ', '\r', '\n'});
                              },
                              "not a Zarvo replay"},
                      BadFile{"OtherMagic", [](Bytes& b) { b[0] = 'z'; }, "not a Zarvo replay"},
                      BadFile{"MagicOnly", [](Bytes& b) { b.resize(8); }, "cut short"},
                      BadFile{"HeaderCut", [](Bytes& b) { b.resize(kHeader - 1); }, "cut short"},
                      BadFile{"CommandsCut", [](Bytes& b) { b.resize(kHeader + 100); }, "cut short"},
                      BadFile{"ChecksumCut", [](Bytes& b) { b.pop_back(); }, "cut short"},
                      BadFile{"Trailing", [](Bytes& b) { b.push_back(0); }, "past its end"},
                      BadFile{"NewerVersion", [](Bytes& b) { b[8] = 3; }, "newer Zarvo"},
                      BadFile{"VersionZero", [](Bytes& b) { b[8] = 0; }, "damaged"},
                      BadFile{"FlippedCommand", [](Bytes& b) { b[kHeader + 10] ^= 0x01; }, "checksum"},
                      BadFile{"FlippedGenerator", [](Bytes& b) { b[20] ^= 0x80; }, "checksum"},
                      BadFile{"HugeTickCount",
                              [](Bytes& b) {
                                  b[kHeader - 2] = 0xFF;
                                  Reseal(b);
                              },
                              "too many ticks"},
                      BadFile{"Scenario",
                              [](Bytes& b) {
                                  b[10] = 6;
                                  Reseal(b);
                              },
                              "out of range"},
                      BadFile{"Horse",
                              [](Bytes& b) {
                                  b[12] = 5;
                                  Reseal(b);
                              },
                              "out of range"},
                      BadFile{"NoDistance",
                              [](Bytes& b) {
                                  b[14] = b[15] = 0;
                                  Reseal(b);
                              },
                              "out of range"},
                      BadFile{"CarryNotAFraction",
                              [](Bytes& b) {
                                  const double nan = std::numeric_limits<double>::quiet_NaN();
                                  std::memcpy(&b[8 + 2 + 4 + 2 + 2 + 32], &nan, 8);
                                  Reseal(b);
                              },
                              "out of range"},
                      BadFile{"CommandOutOfRange",
                              [](Bytes& b) {
                                  b[kHeader + 5] = 0xFF;
                                  Reseal(b);
                              },
                              "command out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

class ReplayFolderTest : public ::testing::Test {
  protected:
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder.Path() + "replays")) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    test::TempFolder folder;
};

TEST_F(ReplayFolderTest, SavedFilesReadBackAndTheFolderIsMadeWhenNeeded) {
    const std::string replays = folder.Path() + "replays/";
    ReplayData r = Sample();
    const std::string first = SaveReplay(replays, r, 50);
    ASSERT_FALSE(first.empty());
    EXPECT_NE(SaveReplay(replays, r, 50), first);  // the same second does not overwrite
    r.place = 1;                                   // a won final race
    const std::string second = SaveReplay(replays, r, 50);
    ASSERT_FALSE(second.empty());
    EXPECT_TRUE(second.ends_with("-won.zrp"));
    EXPECT_EQ(Names().size(), 3u);  // no temporary file left
    std::string error;
    EXPECT_EQ(ReadReplayFile(replays + second, error), r) << error;
}

TEST_F(ReplayFolderTest, TheNewestAreKeptAndEveryWonFinal) {
    const std::string replays = folder.Path() + "replays/";
    std::filesystem::create_directory(replays);
    for (int k = 0; k < 56; ++k) {
        char name[64];
        const bool won = k % 20 == 3;
        std::snprintf(name, sizeof name, "20260101-1200%02d-01-s6r10%s.zrp", k, won ? "-won" : "");
        std::ofstream(replays + name) << "x";
    }
    std::ofstream(replays + "notes.txt") << "mine";
    PruneReplays(replays, 50);
    // Of the 53 ordinary files the three oldest go; the won ones (at 3, 23, 43) all stay.
    std::vector<std::string> names = Names();
    EXPECT_EQ(names.size(), 50u + 3u + 1u);
    EXPECT_TRUE(std::find(names.begin(), names.end(), "20260101-120003-01-s6r10-won.zrp") != names.end());
    EXPECT_TRUE(std::find(names.begin(), names.end(), "20260101-120000-01-s6r10.zrp") == names.end());
    EXPECT_TRUE(std::find(names.begin(), names.end(), "20260101-120004-01-s6r10.zrp") != names.end());
    EXPECT_TRUE(std::find(names.begin(), names.end(), "notes.txt") != names.end());
}

TEST_F(ReplayFolderTest, AFolderThatCannotBeMadeSavesNothing) {
    folder.WriteFile("file", "x");
    EXPECT_EQ(SaveReplay(folder.Path() + "file/replays/", Sample(), 50), "");
}

}  // namespace
}  // namespace zarvo::race
