// The shelf of kept rides, reached from the title: newest first, a page at a time, each ride to
// watch, keep for good or delete.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "race/replay_file.hpp"

namespace zarvo {
struct Game;
}

namespace zarvo::race {

inline constexpr std::size_t kShelfRows = 14;
// A ride kept for good: a name pruning does not take ("...-kept.zrp").
inline constexpr std::string_view kKeptSuffix = "-kept.zrp";

struct ShelfEntry {
    std::string name;
    ReplayData data;
    bool won = false;         // a won final: kept whatever pruning does
    bool kept = false;        // kept for good by the player
    bool read = false;        // `data` holds the file: read when its page is first shown
    bool unreadable = false;  // and it could not be
};

struct Shelf {
    std::vector<ShelfEntry> rides;  // newest first
    std::size_t selected = 0;
    bool confirmDelete = false;
    std::string status;  // one line of what happened last
    int unread = 0;      // files that look like rides but could not be read
};

// The rides in `folder`, newest first (their names carry the time they were saved), unread.
Shelf ReadShelf(const std::string& folder);
// Reads the rides of the selected one's page that have not been read.
void ReadPage(Shelf& shelf, const std::string& folder);

// The title's key: R opens the shelf (true when taken).
bool TitleKey(Game& game, int key);
void ShowShelf(Game& game);
bool ShelfKey(Game& game, int key);

}  // namespace zarvo::race
