/*
 * Turns the program's arguments into a CommandLine, lays the chosen options over the settings, and
 * writes the help and version texts. One table holds a row for each option: the parser looks words
 * up in it, the help prints it, and accepted options are remembered by their index in it. Parsing
 * runs a row's function on throwaway settings, to check the argument and to note files or actions
 * in the line. ApplyOptions runs the same functions again on the real settings, so parsing has to
 * come first.
 */
#include "core/command_line.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "core/texts.hpp"

#ifndef ZARVO_VERSION
// A build that defines this must give a quoted string literal, because VersionText joins it to its
// neighbours at compile time.
#define ZARVO_VERSION "unknown"
#endif

namespace zarvo {
namespace {

// The languages as the help and the messages list them: "ja, en".
std::string LanguageList(std::string_view separator) {
    std::string list;
    // The separator goes in front of a code only once the list holds something: one language gives
    // "ja", two give "ja|en" when the separator is "|".
    for (const std::string& code : KnownLanguages())
        list += (list.empty() ? "" : std::string(separator)) + code;
    return list;
}

// One row of the option table. An accepted option has its apply function run twice, on scratch
// settings and later on the real ones, so it should write only through its parameters and judge
// the same argument the same way.
struct Option {
    std::string_view name;
    std::string_view alias;     // a short form, or empty
    std::string_view argument;  // its name in the help; empty when the option takes none
    std::string_view help;
    // Lays the option over `settings` (or notes it in `line`); returns what is wrong with the
    // argument, or empty.
    std::string (*apply)(std::string_view argument, Settings& settings, CommandLine& line);
    // The name of a second argument that follows the first (--export's output), or empty.
    std::string_view second = {};
};

std::string ScaleOption(std::string_view argument, Settings& settings, CommandLine&) {
    int value = 0;
    const auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), value);
    // from_chars accepts no leading blank or plus sign and reports an overflow as an error.
    // Comparing end with the end of the text catches leftovers: "3x" stops at the x and is
    // refused, and so is an empty argument.
    if (error != std::errc{} || end != argument.data() + argument.size() || value < 1 || value > kMaxScale) {
        return "--scale takes a whole number from 1 to " + std::to_string(kMaxScale) + ", not \"" +
               std::string(argument) + "\"";
    }
    settings.scale = value;
    return {};
}

std::string VolumeOption(std::string_view argument, Settings& settings, CommandLine&) {
    int value = 0;
    const auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), value);
    // Zero is in range here, unlike for the scale, and it leaves the muted flag alone. "-5" does
    // parse as a number, so the range test is what refuses it.
    if (error != std::errc{} || end != argument.data() + argument.size() || value < 0 || value > 100) {
        return "--volume takes a whole number from 0 to 100, not \"" + std::string(argument) + "\"";
    }
    settings.volume = value;
    return {};
}

std::string LanguageOption(std::string_view argument, Settings& settings, CommandLine&) {
    if (!IsKnownLanguage(argument)) {
        return "--language takes " + LanguageList(", ") + ", not \"" + std::string(argument) + "\"";
    }
    settings.language = argument;
    return {};
}

// Adding an option: one line here (and, for a new setting, its key in settings.cpp).
constexpr std::array<Option, 10> kOptions{{
    {"--fullscreen", "", "", "full screen (the default)",
     [](std::string_view, Settings& s, CommandLine&) {
         // Writes the same field as --window, so the later of the two on the line wins.
         s.display = DisplayChoice::Fullscreen;
         return std::string();
     }},
    {"--window", "", "", "a framed window instead of the full screen",
     [](std::string_view, Settings& s, CommandLine&) {
         s.display = DisplayChoice::Window;
         return std::string();
     }},
    {"--scale", "", "N", "N times 640 x 480, 1 to 9 (by default as large as fits)", ScaleOption},
    {"--volume", "", "N", "music and sounds at N, 0 to 100 (kept for later runs)", VolumeOption},
    {"--mute", "", "", "start without sound (kept; M switches it back on)",
     [](std::string_view, Settings& s, CommandLine&) {
         s.muted = true;
         return std::string();
     }},
    {"--language", "", "LANG", "the language of the texts (kept; L on the title switches)", LanguageOption},
    {"--replay", "", "FILE", "watch a saved race (.zrp), then its analysis or the title",
     [](std::string_view file, Settings&, CommandLine& line) {
         // "--replay=" gets here with an empty name. It must be refused, since an empty replayFile
         // means that no replay was asked for.
         if (file.empty()) return std::string("--replay needs a file");
         line.replayFile = file;
         return std::string();
     }},
    {"--export", "", "FILE", "make the saved race FILE an animated GIF, OUT, and exit",
     [](std::string_view file, Settings&, CommandLine& line) {
         if (file.empty()) return std::string("--export needs a file");
         line.exportFile = file;
         return std::string();
     },
     "OUT"},
    {"--help", "-h", "", "show this help and exit",
     [](std::string_view, Settings&, CommandLine& line) {
         line.action = CommandLine::Action::Help;
         return std::string();
     }},
    {"--version", "", "", "show the version and exit",
     [](std::string_view, Settings&, CommandLine& line) {
         // Help wins over version in either order: --help overwrites the action whatever it was,
         // while --version sets it only when it is still Start.
         if (line.action == CommandLine::Action::Start) line.action = CommandLine::Action::Version;
         return std::string();
     }},
}};

// Builds a fresh CommandLine, so nothing from the options accepted before the bad word reaches the
// caller.
CommandLine Refuse(std::string why) {
    CommandLine line;
    line.action = CommandLine::Action::Refuse;
    line.refusal = std::move(why);
    return line;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const argv[]) {
    CommandLine line;
    // Takes the settings written while arguments are checked, and is then dropped; the settings
    // file may not have been read yet.
    Settings scratch;
    for (int i = 1; i < argc; ++i) {
        std::string_view word = argv[i];
        std::string_view name = word;
        std::string_view argument;
        bool inlineArgument = false;
        // Splits at the first equals sign only, so "--replay=a=b.zrp" names the file "a=b.zrp". A
        // word with a single dash is not split: "-h=1" is looked up whole and ends as an unknown
        // option.
        if (const auto equals = word.find('='); word.starts_with("--") && equals != std::string_view::npos) {
            name = word.substr(0, equals);
            argument = word.substr(equals + 1);
            inlineArgument = true;
        }
        const Option* found = nullptr;
        for (const Option& option : kOptions) {
            if (name == option.name || (!option.alias.empty() && name == option.alias)) found = &option;
        }
        if (found == nullptr) {
            if (!word.starts_with("-")) return Refuse("unexpected argument \"" + std::string(word) + "\"");
            return Refuse("unknown option \"" + std::string(name) + "\"");
        }
        // Asks whether there was an equals sign, not whether text followed it, so "--mute=" is
        // refused too.
        if (found->argument.empty() && inlineArgument) {
            return Refuse(std::string(found->name) + " takes no value");
        }
        if (!found->argument.empty() && !inlineArgument) {
            if (i + 1 >= argc)
                return Refuse(std::string(found->name) + " needs " + std::string(found->argument));
            // The next word is taken whatever it looks like: in "--replay --mute" the file is
            // "--mute". Moving i on keeps the loop from reading it as an option.
            argument = argv[++i];
        }
        if (std::string problem = found->apply(argument, scratch, line); !problem.empty()) {
            return Refuse(std::move(problem));
        }
        // The second argument is a word of its own even when the first was inline, as in
        // "--export=race.zrp out.gif". An empty word counts as none.
        if (!found->second.empty()) {
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty())
                return Refuse(std::string(found->name) + " needs " + std::string(found->argument) + " and " +
                              std::string(found->second));
            line.exportOutput = argv[++i];
        }
        // Each accepted option is stored, even one like --help that changes no setting. The index
        // serves as the link because Option is known only inside this source file, and the
        // argument is kept as a copy of its own.
        line.settingOptions.emplace_back(static_cast<int>(found - kOptions.data()), std::string(argument));
    }
    // Checked after the loop so that the order of the two does not matter. Empty names were
    // refused above, so a filled string means that the option was given.
    if (!line.exportFile.empty() && !line.replayFile.empty())
        return Refuse("--export and --replay cannot be given together");
    return line;
}

// Goes through the options in the order given, so with "--scale 2 --scale 3" the scale ends at 3.
// The returned messages are not looked at, because ParseCommandLine has already accepted these
// arguments; what the functions note in a line goes to one that is thrown away.
void ApplyOptions(const CommandLine& commandLine, Settings& settings) {
    CommandLine ignored;
    for (const auto& [index, argument] : commandLine.settingOptions) {
        kOptions[static_cast<std::size_t>(index)].apply(argument, settings, ignored);
    }
}

std::string HelpText(const std::string& gameFolder, const std::string& saveFolder,
                     const std::string& settingsPath) {
    std::string text =
        "Usage: zarvo [OPTION]...\n"
        "A jockey game: ride a calendar of races against computer-ridden rivals.\n"
        "\n"
        "Options:\n";
    for (const Option& option : kOptions) {
        std::string left = "  " + std::string(option.name);
        // The language row is known by its function and shows the codes themselves instead of the
        // word LANG.
        if (option.apply == LanguageOption) {
            left += " " + LanguageList("|");
        } else if (!option.argument.empty()) {
            left += " " + std::string(option.argument);
        }
        if (!option.second.empty()) left += " " + std::string(option.second);
        if (!option.alias.empty()) left += ", " + std::string(option.alias);
        // The help column starts at 21, or two blanks after a longer left part. "  --export FILE
        // OUT" is 19 characters, so it just fits.
        left.resize(std::max<std::size_t>(left.size() + 2, 21), ' ');
        text += left + std::string(option.help) + "\n";
    }
    text +=
        "The display options are for this run and win over the settings file.\n"
        "\n"
        "Controls:\n"
        "  left button        press the buttons of the menus\n"
        "  Tab, arrows, Enter move a frame over a menu's buttons and press one\n"
        "  mouse up and down  urge the horse on while riding (the more, the harder)\n"
        "  pointer left or right of the centre\n"
        "                     steer towards the inside rail or outwards\n"
        "  left button        the shoulder whip, while riding\n"
        "  right button       the whip, while riding\n"
        "  Alt+Enter, F11     switch between full screen and a window\n"
        "  M                  sound off and on\n"
        "  L                  on the title: the next language (kept for later runs)\n"
        "  P, Pause           hold a race, a replay, the tutorial or the epilogue\n"
        "  G                  on a race card: a ghost of your best ride of that race\n"
        "  R                  on the result screen: the race again, tick for tick;\n"
        "                     on the title: the kept rides (Enter watch, K keep for good,\n"
        "                     D D delete, C compare in the analysis, G save as a GIF)\n"
        "  Space, Up, Down    while a replay plays: 1x or 4x speed, faster or slower\n"
        "                     (down to 1/2x); Left, Right: five seconds back or on;\n"
        "                     Esc or a click ends it\n"
        "  A                  the ride analysis, on the result screen (A or Esc: back)\n"
        "  Esc                back to the title (the career in progress is abandoned)\n"
        "  Alt+F4             quit; your progress is saved\n"
        "\n"
        "Files:\n";
    // The file name is appended directly, so both folders have to end with a slash.
    text += "  the save file      " + gameFolder +
            "Zarvo_01.Dat when that folder is writable\n                     and the game is not an "
            "installed copy,\n";
    text += saveFolder.empty() ? std::string("                     otherwise none\n")
                               : "                     otherwise " + saveFolder + "Zarvo_01.Dat\n";
    if (!saveFolder.empty()) {
        text += "  the replays        " + saveFolder + "replays/\n";
        text += "                     the last 50 races and every won final\n";
    }
    text += "  the settings       " +
            (settingsPath.empty() ? std::string("none (HOME is not set)") : settingsPath) + "\n";
    return text;
}

std::string VersionText() {
    return "zarvo " ZARVO_VERSION "\n";
}

}  // namespace zarvo
