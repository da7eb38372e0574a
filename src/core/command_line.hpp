// The command line: a few options over the settings file, --help and --version.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/settings.hpp"

namespace zarvo {

struct CommandLine {
    enum class Action { Start, Help, Version, Refuse };
    Action action = Action::Start;
    std::string refusal;     // what was wrong, when refused
    std::string replayFile;  // --replay: play this race, then offer its analysis or the title
    // --export: this race made into an animated GIF at exportOutput, with no window.
    std::string exportFile;
    std::string exportOutput;

    // The options that change a setting, in the order given (option table index, argument),
    // laid over the settings file by ApplyOptions.
    std::vector<std::pair<int, std::string>> settingOptions;
};

// Reads argv[1..]. An unknown option, a missing or malformed argument or a stray word refuses
// the whole line: the game must not start on a guess.
CommandLine ParseCommandLine(int argc, const char* const argv[]);

// Lays the options over settings read from the file: for this run they win.
void ApplyOptions(const CommandLine& commandLine, Settings& settings);

// What --help prints: the options, the controls and where the files are. `gameFolder` is the
// program's folder, `saveFolder` the one the save file goes to when that one is read-only,
// `settingsPath` the settings file (empty when there is none).
std::string HelpText(const std::string& gameFolder, const std::string& saveFolder,
                     const std::string& settingsPath);

// What --version prints.
std::string VersionText();

}  // namespace zarvo
