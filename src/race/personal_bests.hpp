// The player's best rides: per race of every calendar, the best place and time with each horse,
// kept in a small text file beside the replays.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zarvo {
struct Game;
}

namespace zarvo::race {

inline constexpr const char* kRecordsFileName = "records";

struct BestRide {
    std::uint8_t place = 0;   // 0: not ridden
    std::uint16_t ticks = 0;  // race ticks to the line; 0: not known (rebuilt from a replay)

    bool operator==(const BestRide&) const = default;
};

// A lower place, then a known and shorter time.
bool Better(const BestRide& a, const BestRide& b);

struct Records {
    // [scenario][race][horse]
    std::array<std::array<std::array<BestRide, 5>, 10>, 6> rides{};

    // Keeps `ride` where it beats the best so far; true when it did.
    bool Note(int scenario, int race, int horse, const BestRide& ride);
    BestRide With(int scenario, int race, int horse) const;
    BestRide Overall(int scenario, int race) const;

    bool operator==(const Records&) const = default;
};

// One line per ride kept: "scenario race horse place ticks", after a first line naming the file.
std::string FormatRecords(const Records& records);
// Nothing when the text is not one FormatRecords could have written.
std::optional<Records> ParseRecords(std::string_view text);

// " 1:12.3" after the place, or nothing when the time is not known.
std::string BestTime(const BestRide& ride);

struct RecordsKeeper {
    std::string path;  // empty: kept in memory only
    Records records;
    bool loaded = false;
    bool off = false;  // the file could not be read or rebuilt: nothing is shown or written
    bool warned = false;
};

// Reads the file once (the replay folder must be set): a damaged one is kept aside as
// "records.bak" and rebuilt from the kept replays, with one message.
RecordsKeeper& LoadRecords(Game& game);
// The race just recorded: kept (and the file written) where it is a new best.
void NoteRecordedRide(Game& game, std::uint16_t playerTicks);
// On the race card, right of its title and of its condition: the best ride of this race, and
// with this horse. Nothing while no ride of it is kept, or in a game that keeps no files.
void PrintBests(Game& game);

}  // namespace zarvo::race
