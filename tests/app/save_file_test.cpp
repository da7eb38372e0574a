/*
 * Checks the text form of the player's progress, the choice of the folder it is kept in, and the
 * reading and writing of the file. Reading is lenient and yields 0 for what it cannot use, while a
 * separate, stricter check says whether the text is intact. The folder tests steer the choice
 * through XDG_DATA_HOME and HOME, which belong to the whole process, so each test puts them back
 * or unsets them before it ends.
 */
#include "core/save_file.hpp"

#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/test_game.hpp"

namespace zarvo {
namespace {

// The number is written as it is, without padding: 255 makes its line two bytes longer than a 0
// does.
TEST(SaveFileTest, WritesSixLinesOfSpaceDigitSpaceCrLf) {
    EXPECT_EQ(FormatSaveFile(Progress{}), " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n");
    EXPECT_EQ(FormatSaveFile(Progress{1, 0, 1, 0, 0, 255}), " 1 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n 255 \r\n");
}

struct ParseCase {
    const char* name;
    std::string text;
    Progress expect;
};

class SaveFileParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SaveFileParse, ReadsLeniently) {
    EXPECT_EQ(ParseSaveFile(GetParam().text), GetParam().expect);
}

// A bad line costs only its own number: in garbage the first four lines and the blank sixth give
// 0, yet the 2 still lands in fifth place. Size is judged by value, not by digits, so 00255 is 255
// while 0256 is too large and gives 0. The binary text needs its length spelled out, because it
// begins with a zero byte that would otherwise end it at once.
INSTANTIATE_TEST_SUITE_P(
    Files, SaveFileParse,
    ::testing::Values(
        ParseCase{"plain", "1\r\n0\r\n1\r\n0\r\n0\r\n0\r\n", {1, 0, 1, 0, 0, 0}},
        ParseCase{"blanks", "  1  \r\n 0 \r\n\t1 \r\n 0 \r\n 0\r\n0 \r\n", {1, 0, 1, 0, 0, 0}},
        ParseCase{"lf", "1\n1\n1\n1\n1\n1\n", {1, 1, 1, 1, 1, 1}},
        ParseCase{"short", " 1 \r\n 1 \r\n", {1, 1, 0, 0, 0, 0}},
        ParseCase{"garbage", " x \r\n-1\r\n256\r\n1.5\r\n 2 \r\n\r\n", {0, 0, 0, 0, 2, 0}},
        ParseCase{"empty", "", {0, 0, 0, 0, 0, 0}},
        ParseCase{"binary", std::string("\0\xff\x01\n\n", 5), {0, 0, 0, 0, 0, 0}},
        ParseCase{"leadingZeros", "0001\r\n000\r\n01\r\n0\r\n00255\r\n0256\r\n", {1, 0, 1, 0, 255, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct IntactCase {
    const char* name;
    std::string text;
    bool intact;
};

class SaveFileIntactness : public ::testing::TestWithParam<IntactCase> {};

// What counts as damaged decides whether a copy is kept before the file is replaced.
TEST_P(SaveFileIntactness, IsJudgedByItsSixNumbers) {
    EXPECT_EQ(SaveFileIntact(GetParam().text), GetParam().intact);
}

// Several of these texts could still be read leniently: five lines, a blank line or a 256 merely
// give zeros. Here they count as damage, since a number is lost. Leading zeros, bare line feeds
// and a missing final line end lose nothing and pass. The utf16 literal is split because \0
// followed directly by 1 would be read as a single octal escape; its 10 bytes and 50 zeros make
// 60, the size of six such lines at two bytes a character.
INSTANTIATE_TEST_SUITE_P(
    Files, SaveFileIntactness,
    ::testing::Values(IntactCase{"asWritten", FormatSaveFile({1, 0, 1, 0, 0, 255}), true},
                      IntactCase{"leadingZeros", "0001\r\n 0000 \r\n1\r\n0\r\n0\r\n0\r\n", true},
                      IntactCase{"lf", "1\n0\n1\n0\n0\n0\n", true},
                      IntactCase{"noFinalLineEnd", " 1 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n 0 ", true},
                      IntactCase{"crOnly", " 1 \r 0 \r 1 \r 0 \r 0 \r 0 \r", false},
                      IntactCase{"utf16",
                                 std::string(" \0"
                                             "1\0 \0\r\0\n\0",
                                             10) +
                                     std::string(50, '\0'),
                                 false},
                      IntactCase{"fiveLines", " 1 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n", false},
                      IntactCase{"blankLine", " 1 \r\n\r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n", false},
                      IntactCase{"above255", "256\n0\n0\n0\n0\n0\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The second write finds a file in place and must replace it whole. The first two checks come
// before any write, because a missing file has to read as no progress rather than as six zeros.
TEST(SaveFileTest, RoundTripAndAtomicReplaceLeaveOnlyTheFile) {
    test::TempFolder folder;
    EXPECT_FALSE(SaveFileExists(folder.Path()));
    EXPECT_FALSE(ReadSaveFile(folder.Path()));
    ASSERT_TRUE(WriteSaveFile(folder.Path(), {1, 0, 1, 0, 0, 0}));
    ASSERT_TRUE(WriteSaveFile(folder.Path(), {1, 1, 1, 0, 0, 1}));
    EXPECT_EQ(ReadSaveFile(folder.Path()), (Progress{1, 1, 1, 0, 0, 1}));
    EXPECT_EQ(folder.ReadFile(kSaveFileName), " 1 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n 1 \r\n");
    // No temporary file is left beside it.
    int entries = 0;
    DIR* dir = opendir(folder.Path().c_str());
    while (dirent* e = readdir(dir)) entries += e->d_name[0] != '.';
    closedir(dir);
    EXPECT_EQ(entries, 1);
}

TEST(SaveFileTest, AnUnwritableProgramFolderFallsBackToTheDataHome) {
    test::TempFolder home;
    // The data folder does not exist yet and the test does not create it, so the write further
    // down succeeds only if the code under test makes the missing folders.
    setenv("XDG_DATA_HOME", (home.Path() + "data").c_str(), 1);
    // A program folder that cannot take a file (it does not exist as a folder).
    const std::string folder = ChooseSaveFolder(home.Path() + "missing/");
    EXPECT_EQ(folder, home.Path() + "data/zarvo/");
    EXPECT_TRUE(WriteSaveFile(folder, Progress{}));
    // A program folder that can be written wins even while XDG_DATA_HOME is set and usable.
    EXPECT_EQ(ChooseSaveFolder(home.Path()), home.Path());
    unsetenv("XDG_DATA_HOME");
}

// An $XDG_DATA_HOME that cannot hold the folder is passed over for ~/.local/share, as the XDG
// rules say, instead of leaving the game without a save.
TEST(SaveFileTest, AnUnusableDataHomeFallsBackToTheDefault) {
    test::TempFolder home;
    // A plain file where a folder is needed: nothing can be created below it.
    home.WriteFile("a-file", "");
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    // HOME points into the temporary folder, so the fallback creates its folders there and not in
    // the home of whoever runs the tests.
    setenv("HOME", home.Path().c_str(), 1);
    // The three values fail in different ways: a file in the place of a folder, a relative path,
    // and an empty one. All must end at the same default.
    for (const std::string& dataHome :
         {home.Path() + "a-file", std::string("relative/data"), std::string()}) {
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        EXPECT_EQ(ChooseSaveFolder(home.Path() + "missing/"), home.Path() + ".local/share/zarvo/")
            << dataHome;
    }
    setenv("HOME", savedHome.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
}

// The install leaves a marker: then the save goes under $XDG_DATA_HOME even when the program
// folder could be written (root can write anywhere).
TEST(SaveFileTest, AnInstalledCopyKeepsItsSaveUnderTheDataHome) {
    test::TempFolder home;
    setenv("XDG_DATA_HOME", (home.Path() + "data").c_str(), 1);
    // Same folder, same environment: the flag alone moves the save from the program folder to the
    // data home.
    EXPECT_EQ(ChooseSaveFolder(home.Path(), true), home.Path() + "data/zarvo/");
    EXPECT_EQ(ChooseSaveFolder(home.Path(), false), home.Path());
    unsetenv("XDG_DATA_HOME");
}

// /dev/null is a device and not a folder, so nothing can be created below it, not even by root,
// whom file permissions would not stop. All three candidates lie below it.
TEST(SaveFileTest, NothingWritableGivesNoFolderAndWritesFail) {
    setenv("XDG_DATA_HOME", "/dev/null/nowhere", 1);
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", "/dev/null", 1);
    EXPECT_EQ(ChooseSaveFolder("/dev/null/game/"), "");
    // The empty name is what a failed choice returns, so passing it straight on to the write must
    // fail too instead of writing to the current folder.
    EXPECT_FALSE(WriteSaveFile("", Progress{}));
    EXPECT_FALSE(WriteSaveFile("/dev/null/x/", Progress{}));
    setenv("HOME", savedHome.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace zarvo
