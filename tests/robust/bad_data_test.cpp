// Missing and damaged files on the fake platform: each problem is told once, in one line on
// stderr, and the game plays on without what it could not read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>

#include "core/save_file.hpp"
#include "robust/stderr_lines.hpp"
#include "support/bmp_file.hpp"
#include "support/test_game.hpp"

namespace zarvo {
namespace {

using test::StderrLines;

// Starts the game in a temporary folder with pictures or a save file missing or spoilt, goes
// through a few screens, leaves, and checks the screen, the files and the lines on stderr. Each
// background has a colour of its own and the random draws are scripted, so a single pixel tells
// which one was drawn or that none was. StderrLines is set up before Start in every test, so that
// what is told while starting is caught too. Save files are judged by the progress read, the file
// written at exit and the copy kept beside it.
constexpr present::Rgb kBadgeColour = 0x30A050;
present::Rgb BackgroundColour(int n) {
    // Over 0 to 25 red runs from 40 to 240 and blue from 200 to 100, so each colour fits its byte,
    // no two are alike and none is black. Background 7 is 96, 20, 172.
    return present::MakeRgb(40 + 8 * n, 20, 200 - 4 * n);
}
std::string BackgroundName(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "Bg_%02d.dat", n);
    return name;
}

// A Data folder of our own: the badge and the 26 backgrounds, each a small picture in its own
// colour, so that the screen tells which one was drawn.
void WriteDataFolder(const test::TempFolder& folder) {
    std::filesystem::create_directory(folder.Path() + "Data");
    // The picture needs one colour a pixel: 8 * 8 = 64 here and 4 * 3 = 12 for each background
    // below.
    folder.WriteFile("Data/Sys_00.dat",
                     test::EncodeBmp24(8, 8, std::vector<std::uint32_t>(64, kBadgeColour)));
    for (int n = 0; n < 26; ++n) {
        folder.WriteFile("Data/" + BackgroundName(n),
                         test::EncodeBmp24(4, 3, std::vector<std::uint32_t>(12, BackgroundColour(n))));
    }
}

// The random draw that picks background n.
double Background(int n) {
    // The middle of the n-th of 26 equal parts, away from the edges where rounding could pick a
    // neighbour. For 7 it is 7.5 / 26, about 0.288, and 26 times that cut down to a whole number
    // is 7 again.
    return (n + 0.5) / 26.0;
}

// A point of the title and scenario screens that only the background covers.
constexpr int kOpenX = 320;
constexpr int kOpenY = 250;

TEST(MissingData, WithoutTheDataFolderTheGameSaysSoOnceAndPlaysOn) {
    test::TestGame t({.firstRun = false, .withGameData = false});
    // From here on, so that the line told by Start is among those taken below.
    StderrLines err;
    t.Start();
    ASSERT_EQ(t.game.state.ScreenMode, ScreenMode::Title);
    EXPECT_TRUE(t.game.window.buttons[4].visible);
    t.ClickButton(0);
    EXPECT_EQ(t.game.state.ScreenMode, ScreenMode::ScenarioSelect);
    t.platform.QueueKeyRelease(platform::kKeyEscape);
    t.RunFor(300);
    EXPECT_EQ(t.game.state.ScreenMode, ScreenMode::Title);
    t.ClickButton(3);  // the tutorial draws backgrounds and pictures too
    t.RunFor(3000);
    t.platform.QueueAltF4();
    t.RunFor(100);
    EXPECT_TRUE(t.unloaded);
    // The missing pictures must not keep the save file from being written on the way out, here
    // with no progress made.
    EXPECT_EQ(t.folder.ReadFile(kSaveFileName), FormatSaveFile(Progress{}));

    const auto lines = err.Take();
    // Title, scenario selection and tutorial all want pictures, yet the missing folder is told
    // once and not again for each file or screen.
    ASSERT_EQ(lines.size(), 1u) << err.Text();
    EXPECT_NE(lines[0].find("no Data folder in " + t.folder.Path()), std::string::npos) << lines[0];
}

struct Damage {
    const char* name;
    std::string file;                                    // in Data/
    std::function<void(const std::string& path)> apply;  // spoils the file at `path`
};

void Truncate(const std::string& path) {
    // With the usual 54 bytes of headers a background is 90 bytes and is cut at 45, inside the
    // headers; the badge is 246 bytes and is cut at 123, among its pixels.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
}

void AbsurdSize(const std::string& path) {
    // Width and height far beyond any screen, in an otherwise sound header.
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    // Two little-endian numbers of 0x40000000, more than a thousand million each. Multiplied
    // together they no longer fit in 32 bits.
    const std::uint8_t huge[8] = {0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x40};
    // In a BMP the width is at byte 18 and the height at byte 22, so one write covers both. The
    // file was opened with r+b, which leaves all its other bytes as they were.
    std::fseek(f, 18, SEEK_SET);
    std::fwrite(huge, 1, sizeof huge, f);
    std::fclose(f);
}

void RandomBytes(const std::string& path) {
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(26);
    std::string bytes(3000, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Found by gtest when it prints the parameter; without it a failing case would be shown as the raw
// bytes of the struct.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class DamagedPicture : public testing::TestWithParam<Damage> {};

TEST_P(DamagedPicture, IsToldOnceAndLeftOutWhileTheRestIsDrawn) {
    test::TestGame t({.firstRun = false, .withGameData = false});
    // The whole folder is written first and one file spoilt after it, so that file is the only
    // thing there is to complain about.
    WriteDataFolder(t.folder);
    GetParam().apply(t.folder.Path() + "Data/" + GetParam().file);
    // The title on background 7, scenario selection on 3, the title on 7 again.
    t.game.random.Script({Background(7), Background(3), Background(7)});
    StderrLines err;

    t.Start();
    ASSERT_EQ(t.game.state.ScreenMode, ScreenMode::Title);
    // The badge cases leave background 7 whole, so there its colour must still be on the title;
    // black is expected only when that very file was spoilt.
    const bool backgroundSpoilt = GetParam().file == BackgroundName(7);
    EXPECT_EQ(t.FramePixel(kOpenX, kOpenY), backgroundSpoilt ? present::kBlack : BackgroundColour(7));
    EXPECT_TRUE(t.game.window.buttons[0].visible);
    t.ClickButton(0);
    ASSERT_EQ(t.game.state.ScreenMode, ScreenMode::ScenarioSelect);
    // Background 3 is whole in every case, which shows that one bad picture does not stop the
    // others from being drawn.
    EXPECT_EQ(t.FramePixel(kOpenX, kOpenY), BackgroundColour(3));
    t.platform.QueueKeyRelease(platform::kKeyEscape);
    t.RunFor(300);
    ASSERT_EQ(t.game.state.ScreenMode, ScreenMode::Title);
    // All three draws were used, so the title has picked background 7 a second time.
    EXPECT_EQ(t.game.random.ScriptLeft(), 0u);
    t.ClickButton(4);
    EXPECT_TRUE(t.unloaded);

    const auto lines = err.Take();
    // Where background 7 is the spoilt one it was wanted twice, and still there may be just one
    // line.
    ASSERT_EQ(lines.size(), 1u) << err.Text();
    EXPECT_NE(lines[0].find("Data/" + GetParam().file), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedPicture,
                         testing::Values(Damage{"BackgroundMissing", BackgroundName(7),
                                                [](const std::string& p) { std::remove(p.c_str()); }},
                                         Damage{"BackgroundTruncated", BackgroundName(7), Truncate},
                                         Damage{"BackgroundOfAbsurdSize", BackgroundName(7), AbsurdSize},
                                         Damage{"BackgroundOfRandomBytes", BackgroundName(7), RandomBytes},
                                         Damage{"BadgeMissing", "Sys_00.dat",
                                                [](const std::string& p) { std::remove(p.c_str()); }},
                                         Damage{"BadgeTruncated", "Sys_00.dat", Truncate},
                                         // Neither may hang the game or be read as endless.
                                         Damage{"BackgroundIsANamedPipe", BackgroundName(7),
                                                [](const std::string& p) {
                                                    // The picture has to go first, as mkfifo fails on a
                                                    // path that exists. Opening a pipe for reading
                                                    // normally waits for a writer, and here none ever
                                                    // comes.
                                                    std::remove(p.c_str());
                                                    mkfifo(p.c_str(), 0644);
                                                }},
                                         Damage{"BadgeIsAFolder", "Sys_00.dat",
                                                [](const std::string& p) {
                                                    // Removed first for the same reason, as mkdir fails
                                                    // too. On Linux a folder can be opened for reading
                                                    // with fopen, and only the read fails.
                                                    std::remove(p.c_str());
                                                    mkdir(p.c_str(), 0755);
                                                }}),
                         [](const testing::TestParamInfo<Damage>& info) {
                             return std::string(info.param.name);
                         });

struct DamagedSave {
    const char* name;
    // A std::string and not a C string, since some cases hold zero bytes, which would end a C
    // string early.
    std::string contents;
    Progress readAs;
};

void PrintTo(const DamagedSave& d, std::ostream* os) {
    *os << d.name;
}

class DamagedSaveFile : public testing::TestWithParam<DamagedSave> {};

// What the file held is never lost: it is kept beside the new one as Zarvo_01.Dat.bak.
TEST_P(DamagedSaveFile, IsToldOnceReadForWhatItHoldsKeptAndWrittenSoundAtExit) {
    test::TestGame t({.firstRun = false, .withGameData = false});
    // Sound pictures, so that every line on stderr is about the save file.
    WriteDataFolder(t.folder);
    t.folder.WriteFile(kSaveFileName, GetParam().contents);
    StderrLines err;
    t.Start();
    ASSERT_EQ(t.game.state.ScreenMode, ScreenMode::Title);
    // A damaged file is still a file: it must not be taken for a first run.
    EXPECT_FALSE(t.game.window.intro.visible);
    EXPECT_EQ(t.game.state.ScenarioProgress, GetParam().readAs);
    t.platform.QueueAltF4();
    t.RunFor(100);
    ASSERT_TRUE(t.unloaded);
    // The new file is the sound form of what could be read, so the next start would find nothing
    // to complain of.
    EXPECT_EQ(t.folder.ReadFile(kSaveFileName), FormatSaveFile(GetParam().readAs));
    const std::string copy = std::string(kSaveFileName) + ".bak";
    ASSERT_TRUE(t.folder.Exists(copy));
    // The copy holds the damaged file byte for byte, with the parts that could not be read.
    EXPECT_EQ(t.folder.ReadFile(copy), GetParam().contents);

    const auto lines = err.Take();
    // One line names the damaged file and the next the copy, in that order.
    ASSERT_EQ(lines.size(), 2u) << err.Text();
    EXPECT_NE(lines[0].find(t.folder.Path() + kSaveFileName), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(t.folder.Path() + copy), std::string::npos) << lines[1];
}

std::string SeededNoise(std::size_t size) {
    std::mt19937 random(6);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// A line that cannot be read counts as 0 and the others keep their places: 1, 1, spoilt, 0, 1, 0
// gives 1, 1, 0, 0, 1, 0. A last line without an end still counts, and missing lines are 0. A
// carriage return alone ends no line, so that case gives nothing. The Utf16 strings are given
// their lengths because of the zero bytes in them, and the second is split before the 1 because
// \01 would be read as a single octal character.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedSaveFile,
    testing::Values(DamagedSave{"RandomBytes", SeededNoise(300), Progress{}},
                    DamagedSave{"OneLineSpoilt", " 1 \r\n 1 \r\n\x01\x7Fzz\r\n 0 \r\n 1 \r\n 0 \r\n",
                                Progress{1, 1, 0, 0, 1, 0}},
                    DamagedSave{"CutShort", " 1 \r\n 0 \r\n 1", Progress{1, 0, 1, 0, 0, 0}},
                    DamagedSave{"Empty", "", Progress{}},
                    DamagedSave{"CarriageReturnsOnly", " 1 \r 0 \r 1 \r 0 \r 0 \r 0 \r", Progress{}},
                    DamagedSave{"Utf16",
                                std::string("\xff\xfe 1 \r\n", 8) + std::string(" \0"
                                                                                "1\0 \0\r\0\n\0",
                                                                                10),
                                Progress{}}),
    [](const testing::TestParamInfo<DamagedSave>& info) { return std::string(info.param.name); });

TEST(SoundSaveFile, IsReadWithoutAWord) {
    test::TestGame t({.firstRun = false, .withGameData = false});
    WriteDataFolder(t.folder);
    t.folder.WriteFile(kSaveFileName, "1\n 0\n1 \n0\n0\n001\n");  // blanks, bare LFs, zeros in front
    StderrLines err;
    t.Start();
    // 001 is read as 1, blanks on either side do no harm, and a bare line feed ends a line, though
    // a bare carriage return does not.
    EXPECT_EQ(t.game.state.ScenarioProgress, (Progress{1, 0, 1, 0, 0, 1}));
    EXPECT_TRUE(err.Take().empty()) << err.Text();
}

}  // namespace
}  // namespace zarvo
