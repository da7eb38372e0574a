/*
 * Tests the command line from raw words to settings, refusals and the printed help and version
 * texts. Most cases sit in two tables: accepted lines are parsed and laid over a base of window
 * and scale 2, refused lines must give an exact message. Both go through the same small helper
 * that builds an argument array, as does the separate test for replay files. The help and version
 * tests call their text functions directly and look for fragments, so wording around those
 * fragments can change freely.
 */
#include "core/command_line.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace zarvo {
namespace {

using Action = CommandLine::Action;

// Takes the words by value because it puts the program's name in front of them; the tables keep
// theirs unchanged.
CommandLine Parse(std::vector<const char*> words) {
    // By C convention the first argument is the program's name, so the cases list only what
    // follows it. {"--scale", "3"} is passed with a count of 3.
    words.insert(words.begin(), "zarvo");
    return ParseCommandLine(static_cast<int>(words.size()), words.data());
}

// Fields other than these two keep the defaults of Settings, in the expected value as well as in
// the base it is compared with.
Settings Make(DisplayChoice display, int scale) {
    Settings s;
    s.display = display;
    s.scale = scale;
    return s;
}

// The file's settings with a volume and mute state over them.
Settings Sound(int volume, bool muted) {
    // Starts from the same base as GoodLines, so a case that only touches the sound still expects
    // window and scale 2.
    Settings s = Make(DisplayChoice::Window, 2);
    s.volume = volume;
    s.muted = muted;
    return s;
}

struct LineCase {
    // Becomes the end of the test's name, so it must be unique in its table and use only letters,
    // digits and underscores.
    const char* name;
    std::vector<const char*> words;
    Action action;
    Settings expect;  // the file's settings (window, scale 2) with the options over them
};

class GoodLines : public ::testing::TestWithParam<LineCase> {};

// Options are applied for help and version lines too; their cases expect the base settings back.
TEST_P(GoodLines, WinOverTheFile) {
    const CommandLine line = Parse(GetParam().words);
    // Prints the refusal on a mismatch, which tells why a line that should pass was turned down.
    EXPECT_EQ(line.action, GetParam().action) << line.refusal;
    Settings settings = Make(DisplayChoice::Window, 2);
    ApplyOptions(line, settings);
    EXPECT_EQ(settings, GetParam().expect);
}

constexpr auto kFull = DisplayChoice::Fullscreen;
constexpr auto kWin = DisplayChoice::Window;

// Both spellings of a value are covered, as are the limits: scale 9, volume 0 and volume 100. In
// last_wins the display goes from fullscreen to window and the scale from 1 to 4, leaving window
// and 4. Help wins even when version was asked for first.
INSTANTIATE_TEST_SUITE_P(
    Options, GoodLines,
    ::testing::Values(LineCase{"none", {}, Action::Start, Make(kWin, 2)},
                      LineCase{"fullscreen", {"--fullscreen"}, Action::Start, Make(kFull, 2)},
                      LineCase{"window", {"--window"}, Action::Start, Make(kWin, 2)},
                      LineCase{"scale", {"--scale", "3"}, Action::Start, Make(kWin, 3)},
                      LineCase{"scale_equals", {"--fullscreen", "--scale=9"}, Action::Start, Make(kFull, 9)},
                      LineCase{"last_wins",
                               {"--fullscreen", "--scale", "1", "--window", "--scale", "4"},
                               Action::Start,
                               Make(kWin, 4)},
                      LineCase{"volume_and_mute", {"--volume", "0", "--mute"}, Action::Start, Sound(0, true)},
                      LineCase{"volume_equals", {"--volume=100"}, Action::Start, Sound(100, false)},
                      LineCase{"help", {"--help"}, Action::Help, Make(kWin, 2)},
                      LineCase{"help_short", {"--window", "-h"}, Action::Help, Make(kWin, 2)},
                      LineCase{"version", {"--version"}, Action::Version, Make(kWin, 2)},
                      LineCase{"help_before_version", {"--version", "--help"}, Action::Help, Make(kWin, 2)}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    std::vector<const char*> words;
    // The whole message, not a fragment: rewording a refusal in the parser means editing this
    // table.
    const char* refusal;
};

class BadLines : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadLines, AreRefusedWithTheReason) {
    const CommandLine line = Parse(GetParam().words);
    EXPECT_EQ(line.action, Action::Refuse);
    EXPECT_EQ(line.refusal, GetParam().refusal);
}

// The numbers lie just outside the ranges, such as 0 and 10 for a scale of 1 to 9. An unknown
// option is quoted without its value, so --fast=1 is reported as --fast. A word after --scale is
// taken as its value even if it looks like an option, and a bad word is refused even after --help.
INSTANTIATE_TEST_SUITE_P(
    Options, BadLines,
    ::testing::Values(
        BadCase{"unknown", {"--fast"}, "unknown option \"--fast\""},
        BadCase{"unknown_with_value", {"--fast=1"}, "unknown option \"--fast\""},
        BadCase{"short_unknown", {"-w"}, "unknown option \"-w\""},
        BadCase{"one_dash_long", {"-window"}, "unknown option \"-window\""},
        BadCase{"stray_word", {"--window", "big"}, "unexpected argument \"big\""},
        BadCase{"flag_with_value", {"--window=yes"}, "--window takes no value"},
        BadCase{"scale_missing", {"--scale"}, "--scale needs N"},
        BadCase{"scale_empty", {"--scale="}, "--scale takes a whole number from 1 to 9, not \"\""},
        BadCase{"scale_zero", {"--scale", "0"}, "--scale takes a whole number from 1 to 9, not \"0\""},
        BadCase{"scale_too_big", {"--scale", "10"}, "--scale takes a whole number from 1 to 9, not \"10\""},
        BadCase{"scale_word", {"--scale", "big"}, "--scale takes a whole number from 1 to 9, not \"big\""},
        BadCase{"scale_eats_no_option",
                {"--scale", "--window"},
                "--scale takes a whole number from 1 to 9, not \"--window\""},
        BadCase{"volume_too_loud",
                {"--volume", "101"},
                "--volume takes a whole number from 0 to 100, not \"101\""},
        BadCase{
            "volume_negative", {"--volume=-5"}, "--volume takes a whole number from 0 to 100, not \"-5\""},
        BadCase{
            "volume_word", {"--volume", "loud"}, "--volume takes a whole number from 0 to 100, not \"loud\""},
        BadCase{"mute_with_value", {"--mute=off"}, "--mute takes no value"},
        BadCase{"bad_after_help", {"--help", "--fast"}, "unknown option \"--fast\""},
        BadCase{"bad_after_good", {"--window", "--scale", "2", "--fast"}, "unknown option \"--fast\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineTest, HelpNamesEveryOptionTheControlsAndTheFiles) {
    // Both folders end in a slash, and the paths expected below continue straight after it.
    const std::string help =
        HelpText("/opt/zarvo/", "/home/p/.local/share/zarvo/", "/home/p/.config/zarvo/zarvo.conf");
    // The spaces after the one-letter keys are part of the search, so a capital inside a word does
    // not pass for the key.
    for (const char* part : {"--window",
                             "--fullscreen",
                             "--scale N",
                             "--volume N",
                             "--mute",
                             "--help",
                             "--version",
                             "--replay FILE",
                             "--language ja|en",
                             "L  ",
                             "Esc",
                             "Alt+F4",
                             "M ",
                             "F11",
                             "whip",
                             "Space",
                             "Pause",
                             "Tab",
                             "the kept rides",
                             "ghost",
                             "five seconds back",
                             "the ride analysis",
                             "/home/p/.local/share/zarvo/replays/",
                             "/opt/zarvo/Zarvo_01.Dat when that folder is writable",
                             "otherwise /home/p/.local/share/zarvo/Zarvo_01.Dat",
                             "/home/p/.config/zarvo/zarvo.conf"}) {
        // Names the missing fragment and carries on, so one run lists all that are absent.
        EXPECT_NE(help.find(part), std::string::npos) << part;
    }
    // Every line fits a terminal of 80 columns.
    for (std::size_t start = 0, end; start < help.size(); start = end + 1) {
        end = help.find('\n', start);
        // The newline is not counted: 80 bytes pass, 81 fail. Letters outside ASCII would count
        // for more than one.
        EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
    }
}

TEST(CommandLineTest, ReplayTakesAFileAndStartsTheGame) {
    // The first list spells out its type so that the second can be a bare pair of braces.
    for (const std::vector<const char*>& words :
         {std::vector<const char*>{"--replay", "race.zrp"}, {"--window", "--replay=race.zrp"}}) {
        const CommandLine line = Parse(words);
        EXPECT_EQ(line.action, Action::Start) << line.refusal;
        EXPECT_EQ(line.replayFile, "race.zrp");
    }
    // A missing value and an empty one after the equals sign get different messages.
    EXPECT_EQ(Parse({"--replay"}).refusal, "--replay needs FILE");
    EXPECT_EQ(Parse({"--replay="}).refusal, "--replay needs a file");
    EXPECT_EQ(Parse({}).replayFile, "");
}

TEST(CommandLineTest, VersionIsTheProgramAndItsNumber) {
    // Fixes only the program's name and the major number: any 1.x passes, while a move to 2 must
    // change this line.
    EXPECT_TRUE(VersionText().starts_with("zarvo 1.")) << VersionText();
}

}  // namespace
}  // namespace zarvo
