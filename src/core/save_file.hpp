// The save file "Zarvo_01.Dat": six lines, one progress value per scenario, each " n " + CR LF.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zarvo {

inline constexpr const char* kSaveFileName = "Zarvo_01.Dat";
// Left in the program folder by the install: that folder is not the player's to write in.
inline constexpr const char* kInstalledMarker = "installed";

using Progress = std::array<std::uint8_t, 6>;

// The file's text for six values.
std::string FormatSaveFile(const Progress& progress);
// Reads leniently: blanks around the numbers, LF or CR LF, leading zeros; a missing line, a
// non-number, a negative value or one above 255 reads as 0.
Progress ParseSaveFile(std::string_view text);
// True when each of the first six lines holds one number 0..255, blanks around it allowed: a
// file as the game writes it. Anything else was damaged, and ParseSaveFile made the best of it.
bool SaveFileIntact(std::string_view text);

// Per scenario the higher value: a scenario cleared in either stays cleared.
Progress MergeProgress(const Progress& a, const Progress& b);

// The folder the save file lives in: the program folder when it is writable and not an
// installed copy's, otherwise $XDG_DATA_HOME/zarvo/ (~/.local/share/zarvo/ when that is unset
// or unusable), created when needed. Empty when nothing is writable. Ends with "/".
std::string ChooseSaveFolder(const std::string& appPath, bool installed = false);

bool SaveFileExists(const std::string& folder);

struct SaveFileRead {
    enum class State {
        Absent,      // no file: a first run
        Intact,      // as the game writes it
        Damaged,     // read, but not as the game writes it (or not a regular file, or too long)
        Unreadable,  // there, but it cannot be opened or read: never to be overwritten
    };
    State state = State::Absent;
    Progress progress{};  // the best reading of it; zeros unless Intact or Damaged
    std::string problem;  // why it is Damaged or Unreadable, for a message
};
// Never blocks: a named pipe or a device in the file's place reads as Damaged.
SaveFileRead InspectSaveFile(const std::string& folder);

// `damaged`, when given, tells whether the file was not SaveFileIntact.
std::optional<Progress> ReadSaveFile(const std::string& folder, bool* damaged = nullptr);

// Replaces the file atomically (temporary file created exclusively without following links,
// sync, rename): a crash leaves the old file or the new one, never a torn one, and a link
// planted at the temporary name is replaced, not written through. False when it could not be
// written.
bool WriteSaveFile(const std::string& folder, const Progress& progress);

// Keeps the current save file beside itself as "Zarvo_01.Dat.bak" (".bak.2", ".bak.3", ... when
// that name is taken) without touching it; the name of the copy, or empty when none was made.
std::string KeepSaveFileCopy(const std::string& folder);

struct Game;
// Start-up's reading: the save file's progress, and a copy's in the program folder when the save
// lives elsewhere, per scenario the higher. Says what is wrong with the file, once.
Progress LoadProgress(Game& game);
// Writes ScenarioProgress to the save file, keeping what the file on disk records and a copy of
// a damaged one; never replaces a file it cannot read. Says once on stderr when it cannot.
void SaveProgress(Game& game);

}  // namespace zarvo
