// The replay file: what is written reads back the same, and every kind of bad file is refused
// with its reason, never half-read.
#include "race/replay_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "support/test_game.hpp"

namespace zarvo::race {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The valid replay that the tests spoil, save or compare. Its 300 commands matter to the offsets
// below: the outcome starts at kHeader + 300. Distance and both generators must stay non-zero,
// since the decoder refuses a zero distance and a generator whose words are all zero.
ReplayData Sample() {
    ReplayData r;
    r.scenario = 5;
    r.raceIndex = 9;
    r.horse = 4;
    r.difficulty = 2;
    // 3200 is 0x0C80, so its two bytes differ and neither is zero; swapped or dropped bytes change
    // the value.
    r.distance = 3200;
    r.place = 16;
    r.finalRace = true;
    // The top bit is set in two of the words, so a detour through a signed or narrower type would
    // show.
    r.fieldGenerator = {1, 0xFFFFFFFFu, 3, 0x80000000u};
    r.raceGenerator = {5, 6, 7, 8};
    // Fractions from 0 up to 15/16 for sixteen entries. The added 1e-9 needs a double's precision:
    // a float would round it away from 1/16 onward, and the comparison would fail.
    for (std::size_t i = 0; i < r.stepCarry.size(); ++i)
        r.stepCarry[i] = static_cast<double>(i) / 16.0 + 1e-9;
    for (int k = 0; k < 300; ++k) {
        RideCommand c;
        c.urge = k % 3 == 0;
        c.steer = static_cast<Steer>(k % 3);
        // Shoulder is tested first, so k = 0, a multiple of both 50 and 70, gives Shoulder. Full
        // comes at 70, 140, 210 and 280.
        c.whip = k % 50 == 0 ? Whip::Shoulder : k % 70 == 0 ? Whip::Full : Whip::None;
        r.commands.push_back(PackCommand(c));
    }
    return r;
}

// Rewrites the CRC after a change, so a check behind it is reached.
void Reseal(Bytes& b) {
    std::uint32_t crc = 0xFFFFFFFFu;
    // Written as k + 4 < size rather than k < size - 4, because the unsigned subtraction would
    // wrap on a shorter buffer.
    for (std::size_t k = 0; k + 4 < b.size(); ++k) {
        crc ^= b[k];
        // 0u - (crc & 1u) is a mask: all ones when the low bit is 1, zero when it is 0. The
        // polynomial is thus mixed in just for a set bit, without a branch.
        for (int j = 0; j < 8; ++j) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    for (int j = 0; j < 4; ++j) b[b.size() - 4 + j] = static_cast<std::uint8_t>(crc >> (8 * j));
}

TEST(ReplayFileTest, WhatIsWrittenReadsBackTheSame) {
    const ReplayData r = Sample();
    std::string error;
    const auto back = DecodeReplay(EncodeReplay(r), error);
    // Stops here on a refusal, since the next line dereferences the result.
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, r);
    // The smallest replay the decoder takes: no commands at all, but a distance and one non-zero
    // word in each generator.
    ReplayData empty;
    empty.distance = 1000;
    empty.fieldGenerator = empty.raceGenerator = {1, 0, 0, 0};
    // Compares the returned result itself with the value, so a refusal fails here too.
    EXPECT_EQ(DecodeReplay(EncodeReplay(empty), error), empty);
}

TEST(ReplayFileTest, EveryCommandARaceCanGiveSurvivesPacking) {
    // Two urges, three ways to steer and three whips: 18 commands.
    for (const bool urge : {false, true}) {
        for (const Steer steer : {Steer::Straight, Steer::Inward, Steer::Outward}) {
            for (const Whip whip : {Whip::None, Whip::Shoulder, Whip::Full}) {
                const RideCommand c{urge, steer, whip};
                EXPECT_EQ(UnpackCommand(PackCommand(c)), c);
            }
        }
    }
    // Steering takes the two bits above the lowest, values 0 to 2; 3 << 1 sets both and names no
    // steering.
    EXPECT_FALSE(UnpackCommand(3 << 1));  // a fourth way to steer
    EXPECT_FALSE(UnpackCommand(1 << 3));  // a whip the mouse never gives
    EXPECT_FALSE(UnpackCommand(0x40));    // bits no version uses
}

// One way to spoil a valid file. The name becomes part of the test's name, so it must be unique
// and hold just letters and digits.
struct BadFile {
    const char* name;
    std::function<void(Bytes&)> spoil;
    const char* reason;  // a part of the message
};

class BadReplayTest : public ::testing::TestWithParam<BadFile> {};

// Starts from a good file each time, so the spoiled part is the one thing wrong. Checking the
// reason as well as the refusal keeps a case from passing because some other check caught it
// first.
TEST_P(BadReplayTest, IsRefusedWithItsReason) {
    Bytes b = EncodeReplay(Sample());
    GetParam().spoil(b);
    std::string error;
    EXPECT_FALSE(DecodeReplay(b, error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// Adds up to 182, the bytes before the first command. In order: magic at 0, version at 8, four
// one-byte fields at 10, distance at 14, two more bytes at 16, the generators at 18 and 34,
// sixteen doubles at 50 and the tick count at 178. The byte numbers in the cases below follow from
// this layout and must move with it.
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
                                  // The third of the four count bytes. Read low byte first, it
                                  // adds 0xFF0000 to the 300, making 16,711,980 ticks. The limit
                                  // must be tested before the count is held against the bytes
                                  // present, or the reason would be "cut short".
                                  b[kHeader - 2] = 0xFF;
                                  Reseal(b);
                              },
                              "too many ticks"},
                      BadFile{"Scenario",
                              [](Bytes& b) {
                                  // The resealed cases carry a correct checksum, so the refusal
                                  // must come from the check on the field's own value.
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
                                  // NaN compares false with everything, so a test for "below 0 or
                                  // at least 1" would let it through.
                                  const double nan = std::numeric_limits<double>::quiet_NaN();
                                  // Offset 50, the first carry. memcpy is used because a double
                                  // cannot be stored through a byte pointer at any address.
                                  std::memcpy(&b[8 + 2 + 4 + 2 + 2 + 32], &nan, 8);
                                  Reseal(b);
                              },
                              "out of range"},
                      BadFile{"FieldGeneratorWithoutAState",
                              [](Bytes& b) {
                                  // Bytes 18 to 33, all four words; the race generator next to it
                                  // keeps its state.
                                  std::fill(b.begin() + 18, b.begin() + 34, 0);
                                  Reseal(b);
                              },
                              "without a state"},
                      BadFile{"RaceGeneratorWithoutAState",
                              [](Bytes& b) {
                                  std::fill(b.begin() + 34, b.begin() + 50, 0);
                                  Reseal(b);
                              },
                              "without a state"},
                      BadFile{"FinishingOrderRepeatsASlot",
                              [](Bytes& b) {
                                  const std::size_t at = kHeader + 300;
                                  b[at] = 8;
                                  // Gives 0, 1, 2, 3, 4, 5, 6, 0: each slot is below 8, so the
                                  // repeated 0 is what is wrong.
                                  for (int k = 0; k < 8; ++k)
                                      b[at + 1 + k] = static_cast<std::uint8_t>(k % 7);
                                  Reseal(b);
                              },
                              "finishing order"},
                      BadFile{"TooFewRunners",
                              [](Bytes& b) {
                                  const std::size_t at = kHeader + 300;
                                  b[at] = 3;
                                  b[at + 1] = 2;
                                  b[at + 2] = 1;
                                  Reseal(b);
                              },
                              "finishing order"},
                      BadFile{"OutcomeCut", [](Bytes& b) { b.resize(kHeader + 300 + 4); }, "cut short"},
                      BadFile{"CommandOutOfRange",
                              [](Bytes& b) {
                                  // 0xFF sets the unused bits and the fourth steering value in the
                                  // command of tick 5.
                                  b[kHeader + 5] = 0xFF;
                                  Reseal(b);
                              },
                              "command out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplayFileTest, AVersionOneFileIsStillReadAndWrittenBackAsItWas) {
    // Made by the game before the outcome was kept.
    const std::string path = std::string(ZARVO_SOURCE_DIR) + "/tests/fuzz/corpus/replay/sprint-race";
    std::string error;
    const auto old = ReadReplayFile(path, error);
    ASSERT_TRUE(old) << error;
    EXPECT_EQ(old->version, 1);
    EXPECT_EQ(old->runners, 0);
    std::ifstream in(path, std::ios::binary);
    const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Encoding must follow the version held in the data. Writing it in the newer layout would
    // change the bytes of an old file.
    EXPECT_EQ(EncodeReplay(*old), bytes);

    ReplayData now = Sample();
    now.runners = 12;
    // Slots 11 down to 0, each once: a full order that differs from the default and from plain
    // counting.
    for (std::uint8_t k = 0; k < 12; ++k) now.finishOrder[k] = static_cast<std::uint8_t>(11 - k);
    // Sample's place of 16 would not fit a field of 12.
    now.place = 12;
    EXPECT_EQ(DecodeReplay(EncodeReplay(now), error), now) << error;
}

// What is in the file's place, or what the file is, decides before its bytes are read: a pipe
// never blocks, and a large file of another kind is named for what it is.
struct OnDisk {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* reason;
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as OnDisk.
// Without it the raw bytes of the struct would be printed, pointers included.
void PrintTo(const OnDisk& d, std::ostream* os) {
    *os << d.name;
}

class ReplayOnDiskTest : public ::testing::TestWithParam<OnDisk> {};

TEST_P(ReplayOnDiskTest, IsRefusedAtOnceWithItsReason) {
    test::TempFolder folder;
    const std::string path = folder.Path() + "race.zrp";
    GetParam().make(path);
    // The read runs in a child process, because opening a pipe that has no writer can block for
    // good and would stop the whole test run.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGALRM is not handled here, so after five seconds it kills the child, which the parent
        // sees as an end by signal.
        alarm(5);
        std::string error;
        const bool refused = !ReadReplayFile(path, error);
        // The error text lives in the child's memory, so the verdict travels as the exit status, 0
        // for the right refusal. _exit skips destructors and exit handlers; a normal return would
        // have the child clean up the parent's folder and go on running tests.
        _exit(refused && error.find(GetParam().reason) != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Must come before the next check, as WEXITSTATUS means something just for a child that exited
    // by itself.
    ASSERT_FALSE(WIFSIGNALED(status)) << "it hung";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "not refused, or not for \"" << GetParam().reason << "\"";
}

// The stream is a temporary, closed at the end of the statement, so the bytes are written out
// before the caller reads the file.
void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReplayOnDiskTest,
    ::testing::Values(
        OnDisk{"NamedPipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
               "not a file"},
        OnDisk{"Folder", [](const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0755), 0); }, "not a file"},
        OnDisk{"LinkToADevice", [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); },
               "not a file"},
        OnDisk{"Nothing", [](const std::string&) {}, "cannot open it"},
        OnDisk{"LargePicture",
               [](const std::string& p) {
                   Bytes png(100000, 0);
                   const char head[] = "\x89PNG\r\n\x1a\n";
                   // Copies eight bytes, leaving out the string's closing null.
                   std::copy(head, head + 8, png.begin());
                   WriteBytes(p, png);
               },
               "not a Zarvo replay"},
        OnDisk{"LargeReplay",
               [](const std::string& p) {
                   Bytes b = EncodeReplay(Sample());
                   // Pads with zeros to the same 100000 bytes as the picture, but the magic is
                   // intact. The two cases together require the magic to be looked at before the
                   // size is blamed.
                   b.resize(100000);
                   WriteBytes(p, b);
               },
               "too large to be a Zarvo replay"}),
    [](const testing::TestParamInfo<OnDisk>& info) { return std::string(info.param.name); });

class ReplayFolderTest : public ::testing::Test {
  protected:
    // Sorted, since a directory is listed in no set order. The replays folder must exist by now,
    // or the iterator throws.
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
    // The folder did not exist before the first save, and this second save of the same ride has to
    // find a free name.
    EXPECT_NE(SaveReplay(replays, r, 50), first);  // the same second does not overwrite
    r.place = 1;                                   // a won final race
    const std::string second = SaveReplay(replays, r, 50);
    ASSERT_FALSE(second.empty());
    EXPECT_TRUE(second.ends_with("-won.zrp"));
    // The first ride, its twin and the won one.
    EXPECT_EQ(Names().size(), 3u);  // no temporary file left
    std::string error;
    EXPECT_EQ(ReadReplayFile(replays + second, error), r) << error;
}

TEST_F(ReplayFolderTest, TheNewestAreKeptAndEveryWonFinal) {
    const std::string replays = folder.Path() + "replays/";
    std::filesystem::create_directory(replays);
    for (int k = 0; k < 56; ++k) {
        char name[64];
        // True for 3, 23 and 43, leaving 53 ordinary files out of 56. The names rise with k, just
        // as the writing order does, so here both orders agree.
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
    // The oldest three ordinary files are 0, 1 and 2, as 3 is a won one; 4 must therefore stay.
    EXPECT_TRUE(std::find(names.begin(), names.end(), "20260101-120004-01-s6r10.zrp") != names.end());
    EXPECT_TRUE(std::find(names.begin(), names.end(), "notes.txt") != names.end());
}

// A clock set back, another time zone or a name the player gave: the order the files were
// written in decides, and only names the game makes are pruned.
TEST_F(ReplayFolderTest, PruningGoesByWhenFilesWereWrittenAndLeavesOtherNamesAlone) {
    const std::string replays = folder.Path() + "replays/";
    std::filesystem::create_directory(replays);
    // Sets access and write time after the stream has closed, as a later write would move the time
    // again. Returns nothing because ASSERT_EQ needs a void function.
    const auto writtenAt = [&](const std::string& name, std::time_t when) {
        std::ofstream(replays + name) << "x";
        const timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (replays + name).c_str(), times, 0), 0);
    };
    const std::time_t now = std::time(nullptr);
    // Sixty races, named as if run in 2099 but written over the last hour, oldest first.
    for (int k = 0; k < 60; ++k) {
        char name[64];
        // Names run against the writing order: the first written, k = 0, is called 59 and the last
        // is called 00. Pruning by name would remove the wrong end.
        std::snprintf(name, sizeof name, "20990101-1200%02d-01-s1r01.zrp", 59 - k);
        writtenAt(name, now - 3600 + k);
    }
    // Dated to 1970, older than all the races, so these would be the first to go if they were
    // counted. Two of them come close to a game name: one has the right ending, the other a game
    // name with more after it.
    for (const char* mine : {"0-keep-me.zrp", "notes.txt", "20990101-120000-01-s1r01.zrp.old", "race.zrp"})
        writtenAt(mine, 0);
    // No call to PruneReplays here: saving prunes by itself, down to the 50 passed in.
    const std::string saved = SaveReplay(replays, Sample(), 50);
    ASSERT_FALSE(saved.empty());
    const std::vector<std::string> names = Names();
    const auto has = [&](const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    EXPECT_TRUE(has(saved)) << "the race just ridden went";
    for (const char* mine : {"0-keep-me.zrp", "notes.txt", "20990101-120000-01-s1r01.zrp.old", "race.zrp"})
        EXPECT_TRUE(has(mine)) << mine;
    // 61 races, 50 kept: the eleven written first go, whatever their names say.
    EXPECT_EQ(names.size(), 50u + 4u);
    // The eleven written first are k = 0 to 10, named 59 down to 49. The name 48 belongs to k =
    // 11, the oldest one kept.
    EXPECT_FALSE(has("20990101-120059-01-s1r01.zrp"));
    EXPECT_FALSE(has("20990101-120049-01-s1r01.zrp"));
    EXPECT_TRUE(has("20990101-120048-01-s1r01.zrp"));
    EXPECT_TRUE(has("20990101-120000-01-s1r01.zrp"));
}

TEST_F(ReplayFolderTest, AFolderOthersCanWriteToSavesNothing) {
    const std::string replays = folder.Path() + "replays/";
    ASSERT_EQ(mkdir(replays.c_str(), 0777), 0);
    // mkdir's mode is reduced by the umask, so 0777 commonly ends up as 0755; chmod sets it in
    // full.
    ASSERT_EQ(chmod(replays.c_str(), 0777), 0);
    std::string problem;
    EXPECT_EQ(SaveReplay(replays, Sample(), 50, &problem), "");
    EXPECT_NE(problem.find("only you can write to"), std::string::npos) << problem;
    // Not even a temporary file may be left behind.
    EXPECT_TRUE(Names().empty());
}

TEST_F(ReplayFolderTest, AFolderThatCannotBeMadeSavesNothing) {
    // A plain file stands where a parent folder is needed, so creating the folder below it fails
    // whatever the permissions are.
    folder.WriteFile("file", "x");
    EXPECT_EQ(SaveReplay(folder.Path() + "file/replays/", Sample(), 50), "");
}

}  // namespace
}  // namespace zarvo::race
