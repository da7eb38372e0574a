// A race kept for watching again: what the field was built from, the generator at the start,
// and the player's command on every tick. Small, versioned and checked, so a file from
// somewhere else or cut short is refused with a reason instead of replaying nonsense.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/ride_command.hpp"

namespace zarvo::race {

inline constexpr std::uint32_t kReplayVersion = 1;
// Longer than any race can last at the slowest pace the tick allows (3 m a tick).
inline constexpr std::uint32_t kMaxReplayTicks = 4000;

// One tick's command in a byte: bit 0 the urge, bits 1-2 the steer, bits 3-5 the whip.
std::uint8_t PackCommand(const RideCommand& command);
std::optional<RideCommand> UnpackCommand(std::uint8_t byte);

using GeneratorWords = std::array<std::uint32_t, 4>;

struct ReplayData {
    std::uint8_t scenario = 0;
    std::uint8_t raceIndex = 0;
    std::uint8_t horse = 0;
    std::uint8_t difficulty = 0;
    std::uint16_t distance = 0;  // the race's distance, to notice a file from another calendar
    std::uint8_t place = 0;      // the player's finishing place, 0 when not finished
    bool finalRace = false;
    GeneratorWords fieldGenerator{};     // before the field was assembled
    GeneratorWords raceGenerator{};      // as the race screen was built
    std::array<double, 16> stepCarry{};  // the fractions of a metre each slot carries in
    std::vector<std::uint8_t> commands;  // packed RideCommands, one per race tick

    bool operator==(const ReplayData&) const = default;
};

std::vector<std::uint8_t> EncodeReplay(const ReplayData& replay);

// The replay, or nullopt with `error` saying in a few words what is wrong with the bytes.
std::optional<ReplayData> DecodeReplay(std::span<const std::uint8_t> bytes, std::string& error);

// Reads a whole file (refusing one far too large to be a replay).
std::optional<ReplayData> ReadReplayFile(const std::string& path, std::string& error);

// Writes `folder/name` atomically: a temporary file, synced, then linked into place, so a
// reader sees the whole file or none and an existing file is never overwritten.
bool WriteReplayFile(const std::string& folder, const std::string& name, const ReplayData& replay);

// Keeps the newest `keep` replays in `folder` and every won final race (names ending
// "-won.zrp"); the rest, oldest first by name, go.
void PruneReplays(const std::string& folder, std::size_t keep);

// Saves under a fresh name made of the wall-clock time and the race; the file's name, or empty
// when it could not be written. `keep` > 0 prunes afterwards.
std::string SaveReplay(const std::string& folder, const ReplayData& replay, std::size_t keep);

}  // namespace zarvo::race
