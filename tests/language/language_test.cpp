// Which language the game speaks: the environment, the settings file, the option, L on the
// title, and what happens when a catalogue cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/command_line.hpp"
#include "core/game_settings.hpp"
#include "core/settings.hpp"
#include "core/texts.hpp"
#include "robust/stderr_lines.hpp"
#include "support/test_game.hpp"

namespace zarvo {
namespace {

struct EnvironmentCase {
    // Becomes part of the gtest name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    // A variable missing from the map is unset, while one with an empty value is set but empty;
    // the cases need both.
    std::map<std::string, std::string> variables;
    const char* expect;
};

class LanguageFromEnvironmentTest : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(LanguageFromEnvironmentTest, PicksTheFirstVariableSet) {
    const EnvironmentCase& c = GetParam();
    // Stands in for the process's environment and, like getenv, answers null for an unset
    // variable. The pointers reach into the test parameter's own map, which outlives the call.
    const auto lookup = [&](const char* name) -> const char* {
        const auto it = c.variables.find(name);
        return it == c.variables.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(LanguageFromEnvironment(lookup), c.expect);
}

// The cases fix the order LANGUAGE, LC_ALL, LC_MESSAGES, LANG: the first one that is not empty
// decides alone. With LANGUAGE "ja:en" and LANG "en_US.UTF-8", the list's first entry gives ja and
// LANG is not consulted. Japanese, C, POSIX and no variable at all give ja, and the other
// languages tried give en. "ca_ES" guards against taking a leading c for the C locale.
INSTANTIATE_TEST_SUITE_P(
    Environments, LanguageFromEnvironmentTest,
    ::testing::Values(
        EnvironmentCase{"nothing_set", {}, "ja"},
        EnvironmentCase{"japanese", {{"LANG", "ja_JP.UTF-8"}}, "ja"},
        EnvironmentCase{"english", {{"LANG", "en_GB.UTF-8"}}, "en"},
        EnvironmentCase{"another_language_is_english", {{"LANG", "de_DE.UTF-8"}}, "en"},
        EnvironmentCase{"c_locale", {{"LANG", "C"}}, "ja"},
        EnvironmentCase{"c_utf8", {{"LANG", "C.UTF-8"}}, "ja"},
        EnvironmentCase{"posix", {{"LC_ALL", "POSIX"}}, "ja"},
        EnvironmentCase{"catalan_is_not_c", {{"LANG", "ca_ES.UTF-8"}}, "en"},
        EnvironmentCase{"language_before_all", {{"LANGUAGE", "en_US:ja"}, {"LC_ALL", "ja_JP.UTF-8"}}, "en"},
        EnvironmentCase{"first_of_the_language_list", {{"LANGUAGE", "ja:en"}, {"LANG", "en_US.UTF-8"}}, "ja"},
        EnvironmentCase{
            "all_before_messages", {{"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, "en"},
        EnvironmentCase{
            "messages_before_lang", {{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "ja"},
        EnvironmentCase{"empty_ones_are_unset", {{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LANG", "en_US"}}, "en"},
        EnvironmentCase{"bare_language_code", {{"LANG", "en"}}, "en"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LanguageSettingTest, TheFileTakesAKnownLanguageOrAutoAndRefusesTheRest) {
    Settings s;
    EXPECT_EQ(s.language, "auto");
    // An empty answer means that the text was accepted; otherwise it is the message, with the
    // number of the line.
    EXPECT_EQ(ParseSettings("language = en\n", s), "");
    EXPECT_EQ(s.language, "en");
    EXPECT_EQ(ParseSettings("language = ja\n", s), "");
    EXPECT_EQ(s.language, "ja");
    // A fresh object, so that the check below can tell that a refused value leaves the default in
    // place.
    Settings unknown;
    EXPECT_EQ(ParseSettings("language = klingon\n", unknown),
              "line 1: \"klingon\" is not a value language can take");
    EXPECT_EQ(unknown.language, "auto");
    // What was read is written back as the same line, so the choice survives being saved and
    // loaded again.
    EXPECT_NE(FormatSettings(s).find("language = ja\n"), std::string::npos);
}

TEST(LanguageOptionTest, TakesAKnownLanguageAndRefusesAnyOther) {
    const char* good[] = {"zarvo", "--language", "en"};
    CommandLine line = ParseCommandLine(3, good);
    EXPECT_EQ(line.action, CommandLine::Action::Start);
    Settings s;
    ApplyOptions(line, s);
    EXPECT_EQ(s.language, "en");
    // The option's second form, with its value in the same argument. The settings are reused, so
    // this also shows that an option replaces a language set before.
    const char* inline_[] = {"zarvo", "--language=ja"};
    line = ParseCommandLine(2, inline_);
    ApplyOptions(line, s);
    EXPECT_EQ(s.language, "ja");
    // The option is narrower than the setting: "auto" is the setting's default but is refused
    // here. Capitals are not folded, and an empty value is an error rather than the same as no
    // option.
    for (const char* bad : {"fr", "auto", "", "EN"}) {
        const char* argv[] = {"zarvo", "--language", bad};
        line = ParseCommandLine(3, argv);
        EXPECT_EQ(line.action, CommandLine::Action::Refuse) << bad;
        EXPECT_EQ(line.refusal, "--language takes ja, en, not \"" + std::string(bad) + "\"");
    }
}

TEST(LanguageStartTest, EnglishComesFromTheBuiltCatalogue) {
    test::TestGame t{{.language = "en"}};
    if (test::GeneratedDataFolder().empty()) GTEST_SKIP() << "the generated data files are not built";
    // Has to exist before the start to catch what the start prints; a clean start says nothing.
    test::StderrLines err;
    t.Start();
    EXPECT_TRUE(err.Take().empty());
    EXPECT_EQ(t.game.texts.code, "en");
    EXPECT_EQ(Tr(t.game, "終了"), "Quit");
    // The full-width spaces that pad the name must neither hinder the lookup nor reach the
    // English.
    EXPECT_EQ(TrName(t.game, "ソニックブーム　　"), "Sonic Boom");
    // The arguments go in as they are given. The space before the bracket comes from the English
    // format, as the Japanese one has none.
    EXPECT_EQ(TrFormat(t.game, "%s(%dm)", {"Derby", "2400"}), "Derby (2400m)");
    EXPECT_EQ(t.game.window.buttons[4].caption, "Quit");
}

// Without the catalogue, or with a damaged one: Japanese, said once, never an empty text.
TEST(LanguageStartTest, AMissingOrDamagedCatalogueLeavesTheGameInJapanese) {
    // The cast gives both entries the type const char*, without which the braced list would not
    // compile. Null stands for a missing file.
    for (const char* contents : {static_cast<const char*>(nullptr), "not a catalogue at all, just words"}) {
        // Started without the game data, so the file written below, or its absence, decides what
        // the game finds.
        test::TestGame t{{.withGameData = false, .language = "en"}};
        if (contents != nullptr) {
            std::filesystem::create_directories(t.folder.Path() + "Data/locale");
            t.folder.WriteFile("Data/locale/en.mo", contents);
        }
        test::StderrLines err;
        t.Start();
        // L on the title tries the catalogue again, and says nothing more.
        t.platform.QueueKeyRelease(platform::kKeyL);
        t.platform.QueueKeyRelease(platform::kKeyL);
        t.RunFor(10);
        std::vector<std::string> said = err.Take();
        // Other things may be missing in this folder too and be reported, so only lines about the
        // language are kept for the count.
        std::erase_if(said,
                      [](const std::string& line) { return line.find("language") == std::string::npos; });
        // One line in all, although the catalogue was tried at the start and again after the key.
        ASSERT_EQ(said.size(), 1u) << (contents ? "damaged" : "missing");
        EXPECT_NE(said[0].find("playing in Japanese"), std::string::npos) << said[0];
        EXPECT_EQ(t.game.texts.code, "ja");
        EXPECT_EQ(Tr(t.game, "終了"), "終了");
        // The button keeps its Japanese caption instead of going blank.
        EXPECT_EQ(t.game.window.buttons[4].caption, "終了");
    }
}

// L on the title: the buttons change at once, the choice is kept, and L again goes back.
TEST(LanguageSwitchTest, LOnTheTitleSwitchesAtOnceAndIsKept) {
    test::TestGame t{{.language = nullptr}};
    if (test::GeneratedDataFolder().empty()) GTEST_SKIP() << "the generated data files are not built";
    // Set before the start and inside the test's own folder, so that the choice is saved there and
    // no real settings are touched.
    t.game.settingsPath = t.folder.Path() + "config/zarvo.conf";
    t.Start();
    ASSERT_EQ(t.game.texts.code, "ja");
    // Taken before the key is pressed, to be compared with the generator's state after the switch.
    const auto draws = t.game.random.Words();
    t.platform.QueueKeyRelease(platform::kKeyL);
    t.RunFor(10);
    EXPECT_EQ(t.game.state.ScreenMode, ScreenMode::Title);
    EXPECT_EQ(t.game.texts.code, "en");
    EXPECT_EQ(t.game.window.buttons[3].caption, "Tutorial (How to Ride)");
    EXPECT_EQ(t.Frame().Pixels(), t.platform.lastFrame) << "the new captions are shown, not only set";
    EXPECT_EQ(t.game.random.Words(), draws) << "switching draws nothing: play stays as it was";
    EXPECT_EQ(ReadSettings(t.game.settingsPath).language, "en");

    // A later run starts in English from the file.
    test::TestGame later{{.language = nullptr}};
    // The second game reads the file that the first has just written, while the first stays open
    // and is switched back further down.
    later.game.settingsPath = t.game.settingsPath;
    later.Start();
    EXPECT_EQ(later.game.texts.code, "en");

    t.platform.QueueKeyRelease(platform::kKeyL);
    t.RunFor(10);
    EXPECT_EQ(t.game.texts.code, "ja");
    EXPECT_EQ(t.game.window.buttons[3].caption, "チュートリアル（操作説明）");
    EXPECT_EQ(ReadSettings(t.game.settingsPath).language, "ja");
}

TEST(LanguageSwitchTest, LElsewhereDoesNothing) {
    test::TestGame t{{.language = "ja"}};
    t.Start();
    // The title has to be left first, since L would switch the language there.
    t.ClickButton(0);
    ASSERT_EQ(t.game.state.ScreenMode, ScreenMode::ScenarioSelect);
    t.platform.QueueKeyRelease(platform::kKeyL);
    t.RunFor(10);
    EXPECT_EQ(t.game.texts.code, "ja");
}

}  // namespace
}  // namespace zarvo
