// The player's settings: a small "key = value" text file, $XDG_CONFIG_HOME/zarvo/zarvo.conf.
#pragma once

#include <string>
#include <string_view>

namespace zarvo {

enum class DisplayChoice { Fullscreen, Window };

inline constexpr int kMaxScale = 9;  // 5760 x 4320: more than any desktop we know

// Adding a setting: a member here with its default, and one line in the key table of
// settings.cpp.
struct Settings {
    DisplayChoice display = DisplayChoice::Fullscreen;
    int scale = 0;                  // whole factor the 640 x 480 image is shown at; 0: the largest that fits
    int volume = 100;               // of the music and the effects together, 0 to 100
    bool muted = false;             // M switches it
    std::string language = "auto";  // "auto" (from the environment) or a language code; L switches it

    bool operator==(const Settings&) const = default;
};

// "<$variable>/zarvo/", or "$HOME/<underHome>/zarvo/" when the variable is not an absolute path;
// empty when HOME is not one either. Nothing is created.
std::string XdgFolder(const char* variable, const char* underHome);

// $XDG_CONFIG_HOME/zarvo/zarvo.conf, or ~/.config/zarvo/zarvo.conf when XDG_CONFIG_HOME is not
// an absolute path. Empty when HOME is not one either: the settings are then not kept.
std::string SettingsPath();

// Lays the lines of a settings file over `settings`. Blank lines and "#" comments are skipped; a
// later line for the same key wins. A line that is not "key = value" with a known key and a
// valid value changes nothing. Returns what was wrong (the first bad line, and how many others),
// or empty when every line was good.
std::string ParseSettings(std::string_view text, Settings& settings);

// The file's text: every key with its value, laid over the `previous` text of the file so that
// the player's comments and keys unknown here stay; damaged lines and repeats of a key go.
std::string FormatSettings(const Settings& settings, std::string_view previous = {});

// The settings in the file at `path`. A missing file gives the defaults, quietly; a damaged or
// unknown line is skipped with one message on stderr for the whole file. A file that cannot be
// read whole (unreadable, not a plain file, over 64 KiB) gives the defaults with one message,
// and `keepable` (when given) false: it is never to be replaced.
Settings ReadSettings(const std::string& path, bool* keepable = nullptr);

// Replaces the file atomically (a new file created exclusively beside it, synced, renamed over
// it), making its folder when needed: a crash leaves the old settings or the new, never a torn
// file. A symbolic link is followed, and the file it leads to replaced. What the player wrote
// in the file besides our keys is kept (see FormatSettings); a file that cannot be read whole
// is left as it is. Returns empty on success, otherwise why it failed.
std::string WriteSettings(const std::string& path, const Settings& settings);

}  // namespace zarvo
