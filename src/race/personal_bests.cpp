/*
 * Keeps the best place and time for each race and horse in memory, and rewrites a small text file
 * when a new ride improves one. LoadRecords is the way in: its first call parses the file or,
 * failing that, rebuilds the table from the saved replays, and later calls return the same keeper,
 * which lives inside the replay keeper. NoteRecordedRide and PrintBests both go through it, so
 * neither needs the other to have run. Outside parsing, a ride enters the table through
 * Records::Note and the ordering in Better.
 */
#include "race/personal_bests.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "core/game.hpp"
#include "core/texts.hpp"
#include "platform/safe_file.hpp"
#include "present/primitives.hpp"
#include "race/ghost.hpp"
#include "race/race_replay.hpp"

namespace zarvo::race {

namespace {

// ParseRecords compares this exactly, so changing it makes LoadRecords treat each existing file as
// damaged, set it aside and rebuild from replays.
constexpr std::string_view kFirstLine = "zarvo records 1";
// 300 lines of at most 20 characters, and room to spare.
constexpr std::size_t kRecordsLimit = 64 * 1024;
// Bounds the rebuild however many files the folder holds.
constexpr int kMostReplaysRead = 2000;

// Takes one number off the front of `text`, which then begins at the character after it. On
// failure `text` may have lost its leading spaces and `value` may hold a number above the limit,
// so the caller must drop the whole line.
bool ReadNumber(std::string_view& text, unsigned limit, unsigned& value) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    // For an unsigned type from_chars takes neither a sign nor leading space, so "-1" fails here,
    // and so does a number too big for the type.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end == text.data() || value > limit) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

// The replay folder's parent: ".../zarvo/replays/" gives ".../zarvo/records".
std::string RecordsPathFor(const std::string& replayFolder) {
    if (replayFolder.empty()) return {};
    std::filesystem::path folder(replayFolder);
    // With a trailing slash the path has no file name and its parent is the replay folder itself.
    // One step up first keeps the records beside that folder instead of inside it.
    if (!folder.has_filename()) folder = folder.parent_path();
    return (folder.parent_path() / kRecordsFileName).string();
}

// A second name for the damaged file, never over an older copy.
void KeepAside(const std::string& path) {
    // Tries ".bak", then ".bak.2" up to ".bak.99". RENAME_NOREPLACE makes the test for an existing
    // copy and the rename one step; an error other than EEXIST would not go away with another
    // name, so it ends the search.
    for (int number = 1; number < 100; ++number) {
        const std::string copy = path + ".bak" + (number == 1 ? "" : "." + std::to_string(number));
        if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, copy.c_str(), RENAME_NOREPLACE) == 0) return;
        if (errno != EEXIST) return;
    }
}

// What the kept replays know: each ride's place from its file, and its time from running it
// again undrawn, as the ghost does. Only the rides that could be a best are run; one that no
// longer ends as it was recorded keeps its place without a time.
Records FromReplays(const Game& game, const std::string& folder) {
    Records records;
    DIR* dir = folder.empty() ? nullptr : opendir(folder.c_str());
    if (dir == nullptr) return records;
    struct Kept {
        std::string path;
        int scenario, race, horse, place;
    };
    // Two passes: the first notes places alone, the second runs only rides whose place equals the
    // best found. With replays placed 3, 2 and 2 for one horse, the table holds place 2 without a
    // time, the third place is skipped, and the two others compete on ticks.
    std::vector<Kept> kept;
    int read = 0;
    while (const dirent* entry = readdir(dir)) {
        bool won = false;
        if (!GameReplayName(entry->d_name, won)) continue;
        // Counts files whose name fits, readable or not. Past the limit the rest are ignored, in
        // whatever order readdir gives them.
        if (++read > kMostReplaysRead) break;
        std::string error;
        const std::string path = folder + "/" + entry->d_name;
        const std::optional<ReplayData> replay = ReadReplayFile(path, error);
        // ReplayRaceProblem bounds the scenario and the race but not the horse, so the horse is
        // checked here. Place 0 means no finish and cannot be a best.
        if (!replay || replay->place == 0 || replay->horse >= 5 ||
            !ReplayRaceProblem(game.tables, *replay).empty())
            continue;
        records.Note(replay->scenario, replay->raceIndex, replay->horse, BestRide{replay->place, 0});
        kept.push_back({path, replay->scenario, replay->raceIndex, replay->horse, replay->place});
    }
    closedir(dir);
    for (const Kept& ride : kept) {
        // The second pass only notes rides with the place already held, so the best place stays
        // fixed during it and the order of `kept` does not matter.
        if (records.With(ride.scenario, ride.race, ride.horse).place != ride.place) continue;
        std::string error;
        const std::optional<ReplayData> replay = ReadReplayFile(ride.path, error);
        KeptRun run;
        if (!replay || !PrepareRun(game, *replay, run) || run.playerTicks == 0) continue;
        records.Note(ride.scenario, ride.race, ride.horse,
                     BestRide{static_cast<std::uint8_t>(ride.place), run.playerTicks});
    }
    return records;
}

// Writes the whole table each time. A failure leaves the table in memory intact, and the next
// improvement tries again; `warned` limits the message to one.
void Write(RecordsKeeper& k) {
    if (k.path.empty() || k.off) return;
    // The game's data folder may not be there before its first replay is saved.
    const bool folder = platform::MakeFolders(std::filesystem::path(k.path).parent_path().string(), 0700);
    if ((!folder || platform::WriteFileAtomically(k.path, FormatRecords(k.records)) != 0) && !k.warned) {
        std::fprintf(stderr, "zarvo: cannot write the personal bests to %s\n", k.path.c_str());
        k.warned = true;
    }
}

}  // namespace

// A strict order: equal rides give false both ways, so a repeat of the best neither replaces it
// nor causes a write. Place outranks time: {1, 0} beats {2, 700}. At the same place a known time
// beats an unknown one, so {2, 720} beats {2, 0}.
bool Better(const BestRide& a, const BestRide& b) {
    if (a.place == 0) return false;
    if (b.place == 0 || a.place != b.place) return b.place == 0 || a.place < b.place;
    return a.ticks != 0 && (b.ticks == 0 || a.ticks < b.ticks);
}

bool Records::Note(int scenario, int race, int horse, const BestRide& ride) {
    // The bounds are those of the `rides` array; indices outside it are refused, not clamped.
    if (scenario < 0 || scenario >= 6 || race < 0 || race >= 10 || horse < 0 || horse >= 5) return false;
    BestRide& best = rides[static_cast<std::size_t>(scenario)][static_cast<std::size_t>(race)]
                          [static_cast<std::size_t>(horse)];
    if (!Better(ride, best)) return false;
    best = ride;
    return true;
}

BestRide Records::With(int scenario, int race, int horse) const {
    if (scenario < 0 || scenario >= 6 || race < 0 || race >= 10 || horse < 0 || horse >= 5) return {};
    return rides[static_cast<std::size_t>(scenario)][static_cast<std::size_t>(race)]
                [static_cast<std::size_t>(horse)];
}

// On a tie the lower horse index stays, because Better needs a real improvement. Place 0 comes
// back when no horse has a ride.
BestRide Records::Overall(int scenario, int race) const {
    BestRide best;
    for (int horse = 0; horse < 5; ++horse) {
        if (const BestRide ride = With(scenario, race, horse); Better(ride, best)) best = ride;
    }
    return best;
}

std::string FormatRecords(const Records& records) {
    std::string text(kFirstLine);
    text += '\n';
    for (int s = 0; s < 6; ++s) {
        for (int r = 0; r < 10; ++r) {
            for (int h = 0; h < 5; ++h) {
                const BestRide ride = records.With(s, r, h);
                // Empty slots are left out, and ParseRecords leaves what it does not find at place
                // 0, so the two agree. First place in 723 ticks at [0][3][2] becomes "0 3 2 1
                // 723".
                if (ride.place == 0) continue;
                text += std::to_string(s) + ' ' + std::to_string(r) + ' ' + std::to_string(h) + ' ' +
                        std::to_string(ride.place) + ' ' + std::to_string(ride.ticks) + '\n';
            }
        }
    }
    return text;
}

// All or nothing: one bad line rejects the whole text, so LoadRecords never mixes half a file with
// rebuilt rides. A first line with nothing after it is a valid empty table.
std::optional<Records> ParseRecords(std::string_view text) {
    const std::size_t first = text.find('\n');
    if (first == std::string_view::npos || text.substr(0, first) != kFirstLine) return std::nullopt;
    text.remove_prefix(first + 1);
    Records records;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) return std::nullopt;  // cut short
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        unsigned s = 0, r = 0, h = 0, place = 0, ticks = 0;
        // The limits 5, 9 and 4 are the last indices of `rides`, which is what makes the unchecked
        // indexing below valid; the other two limits keep the narrowing casts exact. Anything left
        // on the line, even a space, rejects it.
        if (!ReadNumber(line, 5, s) || !ReadNumber(line, 9, r) || !ReadNumber(line, 4, h) ||
            !ReadNumber(line, 16, place) || place == 0 || !ReadNumber(line, 65535, ticks) || !line.empty())
            return std::nullopt;
        BestRide& best = records.rides[s][r][h];
        if (best.place != 0) return std::nullopt;  // the same ride twice
        best = BestRide{static_cast<std::uint8_t>(place), static_cast<std::uint16_t>(ticks)};
    }
    return records;
}

// Reads ticks as tenths of a second: 723 gives 723 / 600 = 1 minute, 72 % 60 = 12 seconds and 3
// tenths, so " 1:12.3".
std::string BestTime(const BestRide& ride) {
    if (ride.ticks == 0) return {};
    char time[24];
    std::snprintf(time, sizeof time, " %u:%02u.%u", ride.ticks / 600u, ride.ticks / 10u % 60u,
                  ride.ticks % 10u);
    return time;
}

RecordsKeeper& LoadRecords(Game& game) {
    ReplayKeeper& r = Keeper(game);
    RecordsKeeper& k = r.bests;
    if (k.loaded) return k;
    // Set before the work, so each early return below counts as loaded too. A replay folder set
    // after this call would not be picked up.
    k.loaded = true;
    k.path = RecordsPathFor(r.folder);
    if (k.path.empty()) return k;
    std::vector<std::uint8_t> bytes;
    int error = 0;
    const platform::FileRead read = platform::ReadRegularFile(k.path, kRecordsLimit, bytes, &error);
    // Only ENOENT means there is no file yet. With another error a file may exist, and rebuilding
    // would overwrite it.
    if (read == platform::FileRead::Missing && error != ENOENT) {
        // There but unreadable: never replaced, and nothing shown.
        std::fprintf(stderr, "zarvo: cannot read the personal bests in %s; they are not kept this time\n",
                     k.path.c_str());
        k.off = true;
        return k;
    }
    if (read == platform::FileRead::Ok) {
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (std::optional<Records> records = ParseRecords(text)) {
            k.records = *records;
            return k;
        }
    }
    // Damaged, or not there yet: what the kept replays know.
    if (read != platform::FileRead::Missing) {
        std::fprintf(stderr,
                     "zarvo: the personal bests in %s were damaged; kept as %s.bak and rebuilt from the "
                     "kept replays\n",
                     k.path.c_str(), kRecordsFileName);
        // Must come before the Write below, which puts a new file at the same path.
        KeepAside(k.path);
    }
    k.records = FromReplays(game, r.folder);
    // With no usable replays no file is made, and the next start looks through the folder again.
    if (k.records != Records{}) Write(k);
    return k;
}

// Takes the race and place from the keeper's replay data, so FinishRecording must have filled in
// the place first.
void NoteRecordedRide(Game& game, std::uint16_t playerTicks) {
    RecordsKeeper& k = LoadRecords(game);
    const ReplayData& d = Keeper(game).data;
    if (k.off || k.path.empty() || d.place == 0) return;
    if (k.records.Note(d.scenario, d.raceIndex, d.horse, BestRide{d.place, playerTicks})) Write(k);
}

void PrintBests(Game& game) {
    const RecordsKeeper& k = LoadRecords(game);
    if (k.off || k.path.empty()) return;
    const GameState& s = game.state;
    present::Window& w = game.window;
    // Prints right-aligned, 8 pixels from the window's edge; the text is measured at the size it
    // is printed in.
    const auto right = [&](const std::string& text, int y) {
        const int width = w.GothicFont().Measure(text, present::PointsToPixels(14));
        present::PrintOutlined(w, text, 14, present::kWhite, present::kWindowWidth - 8 - width, y);
    };
    const BestRide overall = k.records.Overall(s.SelectedScenario, s.RaceIndex);
    // No ride by any horse means none by this one either, so both lines are left out.
    if (overall.place == 0) return;
    right(TrFormat(game.texts, "自己ベスト %d着", int{overall.place}) + BestTime(overall), 4);
    const BestRide mine = k.records.With(s.SelectedScenario, s.RaceIndex, s.SelectedHorse);
    right(mine.place == 0 ? std::string(Tr(game, "この馬では初めて"))
                          : TrFormat(game.texts, "この馬で %d着", int{mine.place}) + BestTime(mine),
          30);
}

}  // namespace zarvo::race
