// The save file "Zarvo_01.Dat": six lines, one progress value per scenario, each " n " + CR LF.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zarvo {

inline constexpr const char* kSaveFileName = "Zarvo_01.Dat";

using Progress = std::array<std::uint8_t, 6>;

// The file's text for six values.
std::string FormatSaveFile(const Progress& progress);
// Reads leniently: blanks around the numbers, LF or CR LF; a missing line, a non-number, a
// negative value or one above 255 reads as 0.
Progress ParseSaveFile(std::string_view text);
// True when each of the first six lines holds one number 0..255, blanks around it allowed: a
// file as the game writes it. Anything else was damaged, and ParseSaveFile made the best of it.
bool SaveFileIntact(std::string_view text);

// The folder the save file lives in: the program folder when it is writable, otherwise
// $XDG_DATA_HOME/zarvo/ (~/.local/share/zarvo/), created when needed. Empty when nothing is
// writable. Ends with "/".
std::string ChooseSaveFolder(const std::string& appPath);

bool SaveFileExists(const std::string& folder);
// `damaged`, when given, tells whether the file was not SaveFileIntact.
std::optional<Progress> ReadSaveFile(const std::string& folder, bool* damaged = nullptr);
// Replaces the file atomically (temporary file, sync, rename): a crash leaves the old file or
// the new one, never a torn one. False when it could not be written.
bool WriteSaveFile(const std::string& folder, const Progress& progress);

struct Game;
// Writes ScenarioProgress to the save file; says once on stderr when it cannot.
void SaveProgress(Game& game);

}  // namespace zarvo
