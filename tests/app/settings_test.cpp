/*
 * Checks the settings from their text form up to the running game: parsing, formatting, finding
 * the path, reading and writing the file, and changes made in play. The lower tests call the
 * parser and formatter on strings; the next ones use real files in temporary folders, including
 * links, pipes and folders in the file's place. The last group starts a TestGame and compares
 * three things: the settings in force, the stored ones and the file on disk. Some tests change
 * environment variables of the whole process, so they must put HOME back before they end.
 */
#include "core/settings.hpp"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "core/command_line.hpp"
#include "core/game_settings.hpp"
#include "robust/stderr_lines.hpp"
#include "support/test_game.hpp"

namespace zarvo {
namespace {

using namespace std::string_literals;

// Leaves sound and language at their defaults, so a comparison with the result also checks that
// those fields were not touched. A scale of 0 is what the text calls auto.
Settings Make(DisplayChoice display, int scale) {
    Settings s;
    s.display = display;
    s.scale = scale;
    return s;
}

Settings Sound(int volume, bool muted) {
    Settings s;
    s.volume = volume;
    s.muted = muted;
    return s;
}

// One settings text, with the settings and the problem message it must give. The text is a
// std::string because one case holds a zero byte.
struct ParseCase {
    const char* name;
    std::string text;
    Settings expect;
    std::string problem;  // empty: every line was good
};

class SettingsParse : public ::testing::TestWithParam<ParseCase> {};

// Parsing starts from default settings, and a bad line does not stop it: good lines before and
// after still take effect. The returned message names the first bad line and counts the others.
TEST_P(SettingsParse, SetsWhatTheGoodLinesSayAndNamesTheFirstBadOne) {
    Settings settings;
    EXPECT_EQ(ParseSettings(GetParam().text, settings), GetParam().problem);
    EXPECT_EQ(settings, GetParam().expect);
}

constexpr auto kFull = DisplayChoice::Fullscreen;
constexpr auto kWin = DisplayChoice::Window;

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsParse,
    ::testing::Values(
        ParseCase{"empty", "", Make(kFull, 0), ""},
        ParseCase{"comments_and_blanks", "# mine\n\n   \n\t# display = window\n", Make(kFull, 0), ""},
        ParseCase{"both_keys", "display = window\nscale = 3\n", Make(kWin, 3), ""},
        ParseCase{"sound", "volume = 35\nmute = yes\n", Sound(35, true), ""},
        ParseCase{"volume_out_of_range", "volume = 101\nmute = maybe\n", Settings{},
                  "line 1: \"101\" is not a value volume can take (and 1 more bad line)"},
        ParseCase{"tight_crlf_no_last_newline", "display=window\r\nscale=2", Make(kWin, 2), ""},
        ParseCase{"loose_blanks", "  display \t=  window  \n", Make(kWin, 0), ""},
        ParseCase{"auto_and_largest", "scale = 9\nscale = auto\n", Make(kFull, 0), ""},
        ParseCase{"later_line_wins", "display = window\ndisplay = fullscreen\nscale = 1\n", Make(kFull, 1),
                  ""},
        ParseCase{"unknown_key", "display = window\ncolour = red\n", Make(kWin, 0),
                  "line 2: unknown setting \"colour\""},
        ParseCase{"no_equals", "window\nscale = 2\n", Make(kFull, 2), "line 1: not \"key = value\""},
        ParseCase{"bad_value_keeps_the_earlier_one", "scale = 4\nscale = 10\n", Make(kFull, 4),
                  "line 2: \"10\" is not a value scale can take"},
        ParseCase{"scale_zero", "scale = 0\n", Make(kFull, 0), "line 1: \"0\" is not a value scale can take"},
        ParseCase{"scale_trailing", "scale = 3x\n", Make(kFull, 0),
                  "line 1: \"3x\" is not a value scale can take"},
        ParseCase{"scale_negative", "scale = -2\n", Make(kFull, 0),
                  "line 1: \"-2\" is not a value scale can take"},
        ParseCase{"words_are_exact", "display = Window\n", Make(kFull, 0),
                  "line 1: \"Window\" is not a value display can take"},
        ParseCase{"empty_value", "display =\n", Make(kFull, 0),
                  "line 1: \"\" is not a value display can take"},
        ParseCase{"long_word", std::string(60, 'k') + " = 1\n", Make(kFull, 0),
                  "line 1: unknown setting \"" + std::string(40, 'k') + "...\""},
        ParseCase{"several_bad", "a = 1\ndisplay = window\nb\nc = 3\n", Make(kWin, 0),
                  "line 1: unknown setting \"a\" (and 2 more bad lines)"},
        ParseCase{"binary", "\0\xff=\x01\ndisplay = window\n"s, Make(kWin, 0),
                  "line 1: unknown setting \"?\xff\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsTest, EveryValueWrittenReadsBackTheSame) {
    for (const Settings& s : {Make(kFull, 0), Make(kWin, 0), Make(kWin, 1), Make(kFull, kMaxScale)}) {
        // Starts from values that differ from the first case in both fields, so a key the
        // formatter left out would show up as a leftover window or 5.
        Settings read = Make(kWin, 5);
        EXPECT_EQ(ParseSettings(FormatSettings(s), read), "");
        EXPECT_EQ(read, s);
    }
}

struct RewriteCase {
    const char* name;
    std::string previous;
    std::string expect;  // the file written for display = window, scale 3
};

class SettingsRewrite : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(SettingsRewrite, KeepsThePlayersLinesAndDropsTheDamagedOnes) {
    // The second argument is the old file's text. Its comments, blank lines and unknown keys
    // survive, while the known keys take the values of the new settings.
    EXPECT_EQ(FormatSettings(Make(kWin, 3), GetParam().previous), GetParam().expect);
}

// Known keys are rewritten where they stand and missing ones are added at the end. In
// unknown_kept_damaged_dropped the line without an equals sign goes, but \"scale = huge\" becomes
// \"scale = 3\" in its place, ahead of display. In repeats_go the first scale line becomes 3 and
// the two later ones vanish; mute turns from on to off because the settings being written say so.
// The heading comment is written for an empty old text, and a CRLF ending comes out as a plain
// newline.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsRewrite,
    ::testing::Values(
        RewriteCase{"new_file", "",
                    "# Zarvo's settings. The game rewrites this file when you change one in play.\n"
                    "display = window\nscale = 3\nvolume = 100\nmute = off\nlanguage = auto\n"},
        RewriteCase{"in_place_with_comments", "# big screen\nscale = 2\n\n# mine\ndisplay = fullscreen\n",
                    "# big screen\nscale = 3\n\n# mine\ndisplay = window\nvolume = 100\nmute = off\nlanguage "
                    "= auto\n"},
        RewriteCase{"missing_key_added", "scale=1\r\n",
                    "scale = 3\ndisplay = window\nvolume = 100\nmute = off\nlanguage = auto\n"},
        RewriteCase{"unknown_kept_damaged_dropped", "sparkle = 40\ngarbage\nscale = huge\ndisplay = window\n",
                    "sparkle = 40\nscale = 3\ndisplay = window\nvolume = 100\nmute = off\nlanguage = auto\n"},
        RewriteCase{"repeats_go", "scale = 1\nscale = 2\ndisplay = window\nscale = 5\nmute = on\n",
                    "scale = 3\ndisplay = window\nmute = off\nvolume = 100\nlanguage = auto\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct EnvCase {
    const char* xdg;   // nullptr: unset
    const char* home;  // nullptr: unset
    std::string expect;
};

TEST(SettingsTest, PathFollowsXdgConfigHomeThenHome) {
    const char* oldHome = std::getenv("HOME");
    // Copied into a string at once, since the pointer from getenv may no longer be valid after the
    // setenv calls below.
    const std::string savedHome = oldHome ? oldHome : "";
    // An absolute XDG_CONFIG_HOME wins, with extra slashes at its end removed. A relative or empty
    // one counts as unset and HOME is used with .config added. When HOME is relative or unset too,
    // the path is empty, which means there is no place for the file.
    for (const EnvCase& c : {EnvCase{"/cfg", "/home/p", "/cfg/zarvo/zarvo.conf"},
                             EnvCase{"/cfg//", "/home/p", "/cfg/zarvo/zarvo.conf"},
                             EnvCase{"relative", "/home/p", "/home/p/.config/zarvo/zarvo.conf"},
                             EnvCase{"", "/home/p/", "/home/p/.config/zarvo/zarvo.conf"},
                             EnvCase{nullptr, "/home/p", "/home/p/.config/zarvo/zarvo.conf"},
                             EnvCase{nullptr, "relative", ""}, EnvCase{nullptr, nullptr, ""}}) {
        if (c.xdg)
            setenv("XDG_CONFIG_HOME", c.xdg, 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        if (c.home)
            setenv("HOME", c.home, 1);
        else
            unsetenv("HOME");
        EXPECT_EQ(SettingsPath(), c.expect)
            << (c.xdg ? c.xdg : "unset") << " " << (c.home ? c.home : "unset");
    }
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", savedHome.c_str(), 1);
}

// Counts what is in a folder apart from \".\" and \"..\", or gives -1 if it cannot be opened. A
// hidden name such as \".tmp\" counts, because its second character sorts after the dot, so a
// temporary file left under such a name is noticed.
int EntriesIn(const std::string& folder) {
    int entries = 0;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return -1;
    while (dirent* e = readdir(dir)) entries += e->d_name[0] != '.' || e->d_name[1] > '.';
    closedir(dir);
    return entries;
}

TEST(SettingsTest, WriteMakesTheFolderReplacesTheFileAndLeavesNothingElse) {
    test::TempFolder home;
    const std::string path = home.Path() + "config/zarvo/zarvo.conf";
    // Neither config nor zarvo exists yet, so this write has to make both levels of folder.
    ASSERT_EQ(WriteSettings(path, Make(kWin, 2)), "");
    // Changes the file between the two writes. The second write must begin from the text now on
    // disk, or the player's comment would be lost.
    home.WriteFile("config/zarvo/zarvo.conf", "# edited by hand\nscale = 1\n");
    ASSERT_EQ(WriteSettings(path, Make(kWin, 3)), "");
    EXPECT_EQ(ReadSettings(path), Make(kWin, 3));
    EXPECT_EQ(home.ReadFile("config/zarvo/zarvo.conf"),
              "# edited by hand\nscale = 3\ndisplay = window\nvolume = 100\nmute = off\nlanguage = auto\n");
    EXPECT_EQ(EntriesIn(home.Path() + "config/zarvo/"), 1);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask keeps the permission bits alone; st_mode also holds the file type.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST(SettingsTest, AFailedWriteSaysWhyAndLeavesNoTemporaryFile) {
    test::TempFolder home;
    // The file's name is taken by a folder: the rename cannot replace it.
    ASSERT_EQ(mkdir((home.Path() + "zarvo.conf").c_str(), 0755), 0);
    const std::string problem = WriteSettings(home.Path() + "zarvo.conf", Make(kWin, 2));
    EXPECT_NE(problem.find("cannot write " + home.Path() + "zarvo.conf"), std::string::npos) << problem;
    // The one entry is the folder made above, so the temporary file was removed after the failed
    // rename.
    EXPECT_EQ(EntriesIn(home.Path()), 1);
    // /dev/null is a device, so no folder can be made beneath it, not even by root. An empty path
    // is a failure too, and not a quiet success.
    EXPECT_NE(WriteSettings("/dev/null/zarvo/zarvo.conf", Make(kWin, 2)), "");
    EXPECT_NE(WriteSettings("", Make(kWin, 2)), "");
}

TEST(SettingsTest, ReadingIsQuietForAMissingFileAndSaysOneLineForADamagedOne) {
    test::TempFolder home;
    {
        // Kept in its own block so that this capture ends before the next one begins.
        test::StderrLines err;
        EXPECT_EQ(ReadSettings(home.Path() + "none/zarvo.conf"), Settings{});
        EXPECT_EQ(ReadSettings(""), Settings{});
        EXPECT_TRUE(err.Take().empty());
    }
    home.WriteFile("zarvo.conf", "display = window\nscale = huge\nvolume\n");
    test::StderrLines err;
    EXPECT_EQ(ReadSettings(home.Path() + "zarvo.conf"), Make(kWin, 0));
    const auto lines = err.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(
        lines[0],
        "zarvo: " + home.Path() +
            "zarvo.conf, line 2: \"huge\" is not a value scale can take (and 1 more bad line); ignored");
}

TEST(SettingsTest, SomethingElseInTheFilesPlaceGivesTheDefaultsWithOneLineAndNoWait) {
    test::TempFolder home;
    ASSERT_EQ(mkdir((home.Path() + "folder.conf").c_str(), 0755), 0);
    // Opening a pipe for reading normally blocks until a writer comes. A plain open in
    // ReadSettings would hang this test instead of failing it.
    ASSERT_EQ(mkfifo((home.Path() + "fifo.conf").c_str(), 0644), 0);  // nobody writes to it
    for (const char* name : {"folder.conf", "fifo.conf"}) {
        test::StderrLines err;
        EXPECT_EQ(ReadSettings(home.Path() + name), Settings{});
        EXPECT_EQ(err.Take().size(), 1u) << name;
    }
}

TEST(SettingsTest, ALinkedFileIsReplacedWhereItIsAndTheLinkStays) {
    test::TempFolder home;
    ASSERT_EQ(mkdir((home.Path() + "dotfiles").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((home.Path() + "zarvo").c_str(), 0755), 0);
    home.WriteFile("dotfiles/zarvo.conf", "display = window\n");
    // A relative link is resolved from the folder it lies in, so this leads from zarvo/ to
    // dotfiles/.
    ASSERT_EQ(symlink("../dotfiles/zarvo.conf", (home.Path() + "zarvo/zarvo.conf").c_str()), 0);
    ASSERT_EQ(WriteSettings(home.Path() + "zarvo/zarvo.conf", Make(kWin, 4)), "");
    struct stat info {};
    // lstat describes the link itself; stat would follow it and report a regular file whether or
    // not the link was still there.
    ASSERT_EQ(lstat((home.Path() + "zarvo/zarvo.conf").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(ReadSettings(home.Path() + "dotfiles/zarvo.conf"), Make(kWin, 4));
    // The folder of the real file must also be free of leftovers, since that is where the
    // replacing happens.
    EXPECT_EQ(EntriesIn(home.Path() + "dotfiles/"), 1);
}

// The running game: the file, the options over it, and what a change in play keeps.
TEST(GameSettingsTest, OptionsWinForThisRunAndAChangeInPlayKeepsOnlyItself) {
    test::TestGame t;
    t.game.settingsPath = t.folder.Path() + "config/zarvo.conf";
    ASSERT_EQ(WriteSettings(t.game.settingsPath, Make(kFull, 2)), "");
    const char* argv[] = {"zarvo", "--window"};
    t.game.commandLine = ParseCommandLine(2, argv);
    t.Start();
    // Two sets are kept: settings, with the options laid over the file, and storedSettings,
    // without --window. The file said full screen at scale 2, so they differ in the display alone.
    EXPECT_EQ(t.game.settings, Make(kWin, 2));
    EXPECT_EQ(t.game.storedSettings, Make(kFull, 2));

    // The change is passed as a function so that it can be applied to each set. Copying the whole
    // of the settings in force into the file would also store the window choice.
    ChangeSettings(t.game, [](Settings& s) { s.scale = 3; });
    EXPECT_EQ(t.game.settings, Make(kWin, 3));
    EXPECT_EQ(ReadSettings(t.game.settingsPath), Make(kFull, 3));  // --window stays out of the file
}

TEST(GameSettingsTest, AChangeThatCannotBeKeptIsSaidOnceAndStillApplies) {
    test::TestGame t;
    t.game.settingsPath = "/dev/null/zarvo/zarvo.conf";
    t.Start();
    // The capture begins after Start, so the one line counted below comes from the two changes and
    // not from start-up.
    test::StderrLines err;
    ChangeSettings(t.game, [](Settings& s) { s.display = DisplayChoice::Window; });
    ChangeSettings(t.game, [](Settings& s) { s.scale = 2; });
    EXPECT_EQ(t.game.settings, Make(kWin, 2));
    EXPECT_EQ(err.Take().size(), 1u);
}

TEST(GameSettingsTest, AGameWithoutASettingsFileStartsOnTheDefaultsAndWritesNothing) {
    test::TestGame t;
    t.Start();
    EXPECT_EQ(t.game.settings, Settings{});
    // With no settingsPath set, the change still holds for this run but no file appears.
    ChangeSettings(t.game, [](Settings& s) { s.scale = 2; });
    EXPECT_EQ(t.game.settings.scale, 2);
    EXPECT_FALSE(t.folder.Exists("zarvo.conf"));
}

// M: the sound off and on, on any screen, kept in the file.
TEST(GameSettingsTest, MSwitchesTheSoundOffAndOnAndTheFileKeepsIt) {
    test::TestGame t;
    t.game.settingsPath = t.folder.Path() + "config/zarvo.conf";
    t.Start();
    EXPECT_EQ(t.platform.soundLevel, 100);
    // A copy to compare with later: muting must not stop, close or reopen the piece, or it would
    // lose its position.
    const auto music = t.platform.music.commands;
    t.platform.QueueKeyRelease(platform::kKeyM);
    t.RunFor(10);
    EXPECT_EQ(t.platform.soundLevel, 0);
    EXPECT_TRUE(ReadSettings(t.game.settingsPath).muted);
    EXPECT_EQ(t.platform.music.commands, music) << "muting is the level's business, not the music's";
    EXPECT_EQ(t.game.state.ScreenMode, ScreenMode::Title);
    t.platform.QueueKeyRelease(platform::kKeyM, platform::kCtrlBit);  // not M alone
    t.RunFor(10);
    EXPECT_EQ(t.platform.soundLevel, 0);
    // Shift does not change the meaning of M, while Ctrl does, so this press turns the sound back
    // on.
    t.platform.QueueKeyRelease(platform::kKeyM, platform::kShiftBit);
    t.RunFor(10);
    EXPECT_EQ(t.platform.soundLevel, 100);
    EXPECT_FALSE(ReadSettings(t.game.settingsPath).muted);
}

TEST(GameSettingsTest, VolumeAndMuteFromTheCommandLineAreKeptForLaterRuns) {
    test::TestGame t;
    t.game.settingsPath = t.folder.Path() + "config/zarvo.conf";
    ASSERT_EQ(WriteSettings(t.game.settingsPath, Make(kFull, 2)), "");
    const char* argv[] = {"zarvo", "--volume", "40", "--mute", "--window"};
    t.game.commandLine = ParseCommandLine(5, argv);
    t.Start();
    EXPECT_EQ(t.platform.soundLevel, 0);
    Settings kept = Make(kFull, 2);  // --window is for this run only
    kept.volume = 40;
    kept.muted = true;
    // Start-up itself writes the file: volume and mute are stored at once, with no change in play
    // needed.
    EXPECT_EQ(ReadSettings(t.game.settingsPath), kept);
    t.platform.QueueKeyRelease(platform::kKeyM);
    t.RunFor(10);
    // Muting brings the level to 0 but leaves the volume of 40 alone, so M can bring it back.
    EXPECT_EQ(t.platform.soundLevel, 40);
}

// A file the game could not read whole is the player's to mend: one line says so, the game
// plays on the defaults, and neither M nor F11 nor an option replaces it.
struct UnreadFile {
    const char* name;
    // Puts the unreadable thing at the given path; the folder above it already exists when this
    // runs.
    std::function<void(const std::string& path)> make;
    bool needsNonRoot;  // root reads any mode
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// UnreadFile. Without it a failure would print the raw bytes of the struct.
void PrintTo(const UnreadFile& u, std::ostream* os) {
    *os << u.name;
}

class UnreadSettings : public ::testing::TestWithParam<UnreadFile> {};

TEST_P(UnreadSettings, StayByteForByteWhateverChangesInPlay) {
    // Root is not held back by a file's mode, so the file would be read and the test would check
    // nothing.
    if (GetParam().needsNonRoot && geteuid() == 0) GTEST_SKIP() << "root reads any file";
    test::TestGame t;
    t.game.settingsPath = t.folder.Path() + "config/zarvo.conf";
    ASSERT_EQ(mkdir((t.folder.Path() + "config").c_str(), 0700), 0);
    GetParam().make(t.game.settingsPath);
    // The file as it stands: the same inode, mode, size, time, link and bytes.
    const auto bytes = [&] {
        struct stat info {};
        // lstat, so that a link pointing to itself can still be described; stat would fail on it.
        lstat(t.game.settingsPath.c_str(), &info);
        std::string link(256, '\0');
        const ssize_t n = readlink(t.game.settingsPath.c_str(), link.data(), link.size());
        // readlink gives -1 for anything that is not a link, which leaves this part empty.
        link.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        std::string text;
        // Only a regular file is opened, as opening the pipe would block. A file of mode 0 gives
        // no text to a normal user, so there the inode, mode, size and time carry the comparison.
        if (S_ISREG(info.st_mode)) {
            std::ifstream in(t.game.settingsPath, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // The inode shows a replacement even when the new file has the same bytes, because a
        // rename over the path brings in another inode.
        return std::to_string(info.st_ino) + "|" + std::to_string(info.st_mode) + "|" +
               std::to_string(info.st_size) + "|" + std::to_string(info.st_mtim.tv_nsec) + "|" + link + "|" +
               text;
    };
    // Taken before Start, since the --volume option alone would make start-up write to a file it
    // could read.
    const std::string before = bytes();
    const char* argv[] = {"zarvo", "--volume", "40"};
    t.game.commandLine = ParseCommandLine(3, argv);
    test::StderrLines err;
    t.Start();
    EXPECT_EQ(t.game.settings.volume, 40);
    t.platform.QueueKeyRelease(platform::kKeyM);
    t.RunFor(10);
    ChangeSettings(t.game, [](Settings& s) { s.display = DisplayChoice::Window; });
    EXPECT_EQ(t.platform.soundLevel, 0) << "the change still applies to this run";
    const auto lines = err.Take();
    // Three things ask for a write: the option, the M key and the change of display. The player is
    // still told just once.
    ASSERT_EQ(lines.size(), 1u) << err.Text();
    // rfind with position 0 can match only at the start, so this asks whether the line begins with
    // the text.
    EXPECT_EQ(lines[0].rfind("zarvo: cannot read the settings in " + t.game.settingsPath, 0), 0u) << lines[0];
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(EntriesIn(t.folder.Path() + "config/"), 1) << "a temporary file was left";
}

// 3,003 lines, the volume on the last: past the 64 KiB a settings file may have.
void WriteLargeFile(const std::string& path) {
    std::string text;
    for (int k = 0; k < 3002; ++k)
        text += "# a long comment line of the player's own, number " + std::to_string(k) + "\n";
    text += "volume = 40\n";
    // Each comment line has at least 52 bytes, so 3,002 of them pass 156,000, well over the limit
    // of 65,536. The assertion keeps the case meaningful if the text is ever shortened.
    ASSERT_GT(text.size(), 64u * 1024u);
    std::FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadSettings,
    ::testing::Values(
        UnreadFile{"LargerThan64KiB", WriteLargeFile, false},
        UnreadFile{"ModeZero",
                   [](const std::string& p) {
                       WriteLargeFile(p);
                       // Cut to 100 bytes so that the size is no longer a reason to refuse the
                       // file and the mode alone is. The chmod must come last, because truncate
                       // needs write permission.
                       ASSERT_EQ(truncate(p.c_str(), 100), 0);
                       ASSERT_EQ(chmod(p.c_str(), 0), 0);
                   },
                   true},
        UnreadFile{"LinkToItself", [](const std::string& p) { ASSERT_EQ(symlink(p.c_str(), p.c_str()), 0); },
                   false},
        UnreadFile{"NamedPipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, false}),
    [](const testing::TestParamInfo<UnreadFile>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zarvo
