// A race kept for watching again: what the field was built from, the generator at the start,
// and the player's command on every tick. Small, versioned and checked, so a file from
// somewhere else or cut short is refused with a reason instead of replaying nonsense.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/ride_command.hpp"

namespace zarvo::race {

// 2 adds how the race ended (the finishing order), checked when the replay ends; files of
// version 1 are still read, and their replay checked by the player's place alone.
inline constexpr std::uint32_t kReplayVersion = 2;
// Longer than any race can last at the slowest pace the tick allows (3 m a tick).
inline constexpr std::uint32_t kMaxReplayTicks = 4000;

// One tick's command in a byte: bit 0 the urge, bits 1-2 the steer, bits 3-5 the whip.
std::uint8_t PackCommand(const RideCommand& command);
std::optional<RideCommand> UnpackCommand(std::uint8_t byte);

using GeneratorWords = std::array<std::uint32_t, 4>;

struct ReplayData {
    std::uint16_t version = kReplayVersion;  // the file's; written back as it was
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
    std::vector<std::uint8_t> commands;  // packed RideCommands, one per race tick: the last
                                         // is the tick the last runner finished on
    // Version 2 on: how many ran, and their slots by finishing place, the winner first.
    std::uint8_t runners = 0;
    std::array<std::uint8_t, 16> finishOrder{};

    bool operator==(const ReplayData&) const = default;
};

std::vector<std::uint8_t> EncodeReplay(const ReplayData& replay);

// The replay, or nullopt with `error` saying in a few words what is wrong with the bytes.
std::optional<ReplayData> DecodeReplay(std::span<const std::uint8_t> bytes, std::string& error);

// Reads a whole file without blocking (a pipe or a device is refused, and so is a file far
// too large to be a replay, once its first bytes said whether it is one).
std::optional<ReplayData> ReadReplayFile(const std::string& path, std::string& error);

// Writes `folder/name` atomically: a temporary file created exclusively, synced, then linked
// into place, so a reader sees the whole file or none and an existing file is never
// overwritten. 0, or the errno of what failed.
int WriteReplayFile(const std::string& folder, const std::string& name, const ReplayData& replay);

// True for a name SaveReplay makes ("20260101-120000-01-s1r01.zrp", "...-won.zrp" for a won
// final); `won` tells which.
bool GameReplayName(std::string_view name, bool& won);

// Keeps the `keep` replays written last (by modification time, whatever their names say) in
// `folder`, `justWritten` in any case, and every won final race; the rest of the files
// GameReplayName recognises go. Other files are left alone, and the work is bounded however
// many files the folder holds.
void PruneReplays(const std::string& folder, std::size_t keep, const std::string& justWritten = {});

// Saves under a fresh name made of the wall-clock time and the race, in a folder of the
// player's own (made when needed); the file's name, or empty with `problem` saying why. `keep`
// > 0 prunes afterwards.
std::string SaveReplay(const std::string& folder, const ReplayData& replay, std::size_t keep,
                       std::string* problem = nullptr);

}  // namespace zarvo::race
