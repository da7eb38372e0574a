// The replay shelf: every ride the game kept, read from the replays folder when it opens.
#include "race/replay_shelf.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/game.hpp"
#include "core/switchboard.hpp"
#include "core/texts.hpp"
#include "data/calendar.hpp"
#include "data/horse_record.hpp"
#include "present/primitives.hpp"
#include "race/race_replay.hpp"
#include "race/replay_export.hpp"

namespace zarvo::race {

namespace {

// However many files the folder holds, the shelf reads no more than these.
constexpr std::size_t kMostShelved = 500;
constexpr int kRowTop = 48;
constexpr int kRowHeight = 26;
constexpr present::Rgb kCompareBlue = present::MakeRgb(120, 200, 255);
constexpr std::string_view kDifficulty[] = {Mark("難易度低"), Mark("難易度中"), Mark("難易度高")};

// "...-kept.zrp" is shelved as the name it was saved under.
bool ShelfName(std::string_view name, bool& won, bool& kept) {
    // `kept` is cleared first, so a plain name or a rejected one leaves it false. A kept name
    // loses its suffix and gets ".zrp" back, so "X-kept.zrp" is tested as "X.zrp", and `won` is
    // judged from that plain name too.
    kept = false;
    if (GameReplayName(name, won)) return true;
    if (!name.ends_with(kKeptSuffix)) return false;
    const std::string plain = std::string(name.substr(0, name.size() - kKeptSuffix.size())) + ".zrp";
    kept = GameReplayName(plain, won);
    return kept;
}

// Ends the folder in one slash so a file name can be appended directly. An empty folder stays
// empty; adding a slash would turn it into the root directory.
std::string Folder(Game& game) {
    const std::string& folder = Keeper(game).folder;
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

void DrawShelf(Game& game) {
    present::Window& w = game.window;
    Shelf& shelf = Keeper(game).shelf;
    // Only the page shown is read: opening the shelf costs the same however many rides it holds.
    const int unreadBefore = shelf.unread;
    // Has to come before the rows are drawn, since they use `data` and `unreadable`, which stay at
    // their defaults until the page is read.
    ReadPage(shelf, Keeper(game).folder);
    // Only failures from this draw are reported. A page already read adds none, so a redraw leaves
    // the status set by the last key in place.
    if (shelf.unread > unreadBefore)
        shelf.status = TrFormat(game.texts, "%d件のファイルは読めませんでした", shelf.unread - unreadBefore);
    const present::Rgb white = present::kWhite;
    const present::Rgb grey = present::kLightGrey;
    present::WindowFilledBox(w, 0, 0, present::kWindowWidth - 1, present::kWindowHeight - 1,
                             present::MakeRgb(8, 12, 20));
    present::PrintOutlined(w, Tr(game, "リプレイ一覧"), 20, white, 8, 6);
    // Rounded up, and at least one: 14 rides give 27 / 14 = 1 page, 15 give 28 / 14 = 2, and an
    // empty shelf still shows page 1 of 1.
    const std::size_t pages = std::max<std::size_t>(1, (shelf.rides.size() + kShelfRows - 1) / kShelfRows);
    const std::size_t page = shelf.selected / kShelfRows;
    present::PrintOutlined(w, TrFormat(game.texts, "%d件　%d/%dページ", shelf.rides.size(), page + 1, pages),
                           12, grey, 400, 14);
    char text[96];
    if (shelf.rides.empty())
        present::PrintOutlined(w, Tr(game, "残っているレースはありません"), 14, white, 40, kRowTop + 8);
    for (std::size_t k = 0; k < kShelfRows; ++k) {
        // Position in the whole shelf, not on the page: row 3 of page 1 (counted from 0) is ride
        // 17. The last page may be short, so the loop stops at the end of the list.
        const std::size_t i = page * kShelfRows + k;
        if (i >= shelf.rides.size()) break;
        const ShelfEntry& e = shelf.rides[i];
        const ReplayData& d = e.data;
        const int top = kRowTop + static_cast<int>(k) * kRowHeight;
        if (i == shelf.selected)
            present::WindowFilledBox(w, 4, top, present::kWindowWidth - 5, top + kRowHeight - 3,
                                     present::MakeRgb(40, 60, 120));
        // The ride the analysis compares with: a bar in the blue of its traces.
        if (e.name == Keeper(game).compareWith)
            present::WindowFilledBox(w, 4, top, 7, top + kRowHeight - 3, kCompareBlue);
        // "20260101-120000-...": the month, day and time it was saved.
        const std::string& n = e.name;
        std::snprintf(text, sizeof text, "%.2s/%.2s %.2s:%.2s", n.c_str() + 4, n.c_str() + 6, n.c_str() + 9,
                      n.c_str() + 11);
        const int y = top + 4;
        // English race names run longer than the Japanese: the horse and the difficulty move right.
        const int horseX = game.texts.Latin() ? 282 : 262;
        const int difficultyX = game.texts.Latin() ? 430 : 420;
        present::PrintOutlined(w, text, 12, grey, 10, y);
        // The order matters: an unreadable entry holds only default data, which must not be looked
        // up as a race. `known` also guards the table lookups below, which index by scenario and
        // race.
        const bool known = !e.unreadable && ReplayRaceProblem(game.tables, d).empty();
        present::PrintOutlined(w,
                               known
                                   ? std::string(TrName(game, game.tables.Race(d.scenario, d.raceIndex).Name))
                                   : std::string(Tr(game, "（不明なレース）")),
                               12, white, 104, y);
        // The horse number comes from the file, so it is bounded before it is used to look up a
        // name; a row with a higher number leaves the column blank.
        if (known && d.horse < 5)
            present::PrintOutlined(
                w, std::string(TrName(game, data::HorseNameOf(game.tables.Rideable(d.scenario, d.horse)))),
                12, white, horseX, y);
        // Difficulties above 2 are shown as the highest, which keeps the index inside the three
        // labels.
        if (!e.unreadable)
            present::PrintOutlined(w, Tr(game, kDifficulty[std::min<int>(d.difficulty, 2)]), 12, grey,
                                   difficultyX, y);
        if (!e.unreadable)
            present::PrintOutlined(w, TrFormat(game.texts, "%d着", int{d.place}), 12, white, 494, y);
        if (e.won) present::PrintOutlined(w, Tr(game, "★優勝"), 12, present::kYellow, 540, y);
        if (e.kept) present::PrintOutlined(w, Tr(game, "保存"), 12, grey, 596, y);
    }
    // Just under the last possible row, 48 + 14 * 26 + 6 = 418, so the help and status lines stay
    // put on a short page.
    const int bottom = kRowTop + static_cast<int>(kShelfRows) * kRowHeight + 6;
    present::PrintOutlined(w, Tr(game, "↑↓：選ぶ　←→：ページ　Enter：見る　K：保存　D：削除　Esc：戻る"),
                           10.5, grey, 8, bottom);
    present::PrintOutlined(w, Tr(game, "G：GIFに書き出す"), 10.5, grey, 8, bottom + 40);
    // The compare mark's key beside it, in the blue the mark and the analysis draw it in.
    present::PrintOutlined(
        w,
        Keeper(game).compareWith.empty() ? Tr(game, "C：レース分析で比べる騎乗に選ぶ")
                                         : Tr(game, "C：比べる騎乗を選び直す（青の印）"),
        10.5, kCompareBlue,
        8 + w.GothicFont().Measure(Tr(game, "G：GIFに書き出す"), present::PointsToPixels(10.5)) + 24,
        bottom + 40);
    if (!shelf.status.empty()) {
        // A long path is said in smaller letters rather than cut at the window's edge.
        const double points =
            w.GothicFont().Measure(shelf.status, present::PointsToPixels(12)) > present::kWindowWidth - 16
                ? 9
                : 12;
        present::PrintOutlined(w, shelf.status, points, present::kYellow, 8, bottom + 20);
    }
    w.MarkDirty();
    w.Refresh();
}

// Handed to RequestBuild by ShelfKey rather than called there, so it checks the selection itself.
// On failure it also redraws the shelf itself, because ShelfKey has already returned without
// drawing.
void WatchSelected(Game& game) {
    Shelf& shelf = Keeper(game).shelf;
    if (shelf.selected >= shelf.rides.size()) return;
    // A copy, so the replay does not depend on the entry staying in the shelf.
    const ReplayData data = shelf.rides[shelf.selected].data;
    std::string error;
    if (!PlayReplayFile(game, data, error)) {
        shelf.status = std::string(Tr(game, "このレースは見られません：")) + error;
        DrawShelf(game);
    }
}

// "/home/me/..." as "~/...".
std::string ShownPath(const std::string& path) {
    const char* home = std::getenv("HOME");
    const std::string_view h = home != nullptr ? home : "";
    // The character after the home folder must be a slash, so with a home of "/home/me" the path
    // "/home/mead/a.gif" is left whole. A home of one character, such as "/", is not shortened.
    if (h.size() > 1 && path.starts_with(h) && path.size() > h.size() && path[h.size()] == '/')
        return "~" + path.substr(h.size());
    return path;
}

// G: the ride as a GIF beside it in the replays' folder, under its name; the status line says
// where. The window waits meanwhile (a second or two), told so first.
void ExportSelected(Game& game) {
    Shelf& shelf = Keeper(game).shelf;
    // Needs a non-empty shelf, as do the other key actions below; ShelfKey calls them only when
    // there are rides. The reference survives the DrawShelf call further down, which fills entries
    // in but never adds or removes any.
    const ShelfEntry& e = shelf.rides[shelf.selected];
    if (e.unreadable) {
        shelf.status = std::string(Tr(game, "このレースは書き出せません：")) + "the file cannot be read";
        return;
    }
    const std::string out = Folder(game) + e.name.substr(0, e.name.rfind('.')) + ".gif";
    shelf.status = Tr(game, "GIFを書き出しています…");
    DrawShelf(game);
    // An empty string means success. Either way only the status is set here; ShelfKey draws it
    // afterwards.
    if (const std::string error = ExportReplayBeside(game, e.data, out); !error.empty()) {
        shelf.status = std::string(Tr(game, "このレースは書き出せません：")) + error;
        return;
    }
    shelf.status = std::string(Tr(game, "GIFを書き出しました：")) + ShownPath(out);
}

void KeepSelected(Game& game) {
    Shelf& shelf = Keeper(game).shelf;
    ShelfEntry& e = shelf.rides[shelf.selected];
    if (e.kept || e.won) {
        shelf.status = Tr(game, "このレースは消えずに残ります");
        return;
    }
    const std::string folder = Folder(game);
    // Swaps the four characters of ".zrp" for the suffix: "X.zrp" becomes "X-kept.zrp", which
    // ShelfName reads back as kept.
    const std::string name = e.name.substr(0, e.name.size() - 4) + std::string(kKeptSuffix);
    // RENAME_NOREPLACE makes the rename fail when the new name is already taken, where a plain
    // rename would overwrite that file. The entry is changed only after the rename succeeds.
    if (renameat2(AT_FDCWD, (folder + e.name).c_str(), AT_FDCWD, (folder + name).c_str(), RENAME_NOREPLACE) !=
        0) {
        shelf.status = Tr(game, "保存できませんでした");
        return;
    }
    // The compare mark is a file name, so it has to follow the rename or it would point at a file
    // that is gone. It is compared before `e.name` changes.
    if (Keeper(game).compareWith == e.name) Keeper(game).compareWith = name;
    e.name = name;
    e.kept = true;
    shelf.status = Tr(game, "保存しました：消えずに残ります");
}

// C: the selected ride becomes the one the analysis of a ride of its race compares with; C on it
// again takes the mark off.
void MarkSelected(Game& game) {
    ReplayKeeper& r = Keeper(game);
    Shelf& shelf = r.shelf;
    const ShelfEntry& e = shelf.rides[shelf.selected];
    // Tested before readability, so a mark can be taken off whatever state its ride is in.
    if (r.compareWith == e.name) {
        r.compareWith.clear();
        shelf.status = Tr(game, "比べる騎乗の印を外しました");
    } else if (e.unreadable || !ReplayRaceProblem(game.tables, e.data).empty()) {
        shelf.status = Tr(game, "このレースとは比べられません");
    } else {
        r.compareWith = e.name;
        shelf.status = Tr(game, "このレースの分析で比べます");
    }
}

// Takes two presses: the first only arms `confirmDelete` and asks, the second removes the file.
// ShelfKey disarms it when another key it handles here comes between.
void DeleteSelected(Game& game) {
    Shelf& shelf = Keeper(game).shelf;
    if (!shelf.confirmDelete) {
        shelf.confirmDelete = true;
        shelf.status = Tr(game, "もう一度Dで削除します");
        return;
    }
    // Disarmed before the attempt, so a failed delete has to be confirmed afresh.
    shelf.confirmDelete = false;
    if (unlink((Folder(game) + shelf.rides[shelf.selected].name).c_str()) != 0) {
        shelf.status = Tr(game, "削除できませんでした");
        return;
    }
    // Done before the erase, after which `selected` refers to the following ride.
    if (Keeper(game).compareWith == shelf.rides[shelf.selected].name) Keeper(game).compareWith.clear();
    shelf.rides.erase(shelf.rides.begin() + static_cast<std::ptrdiff_t>(shelf.selected));
    // The next ride slides into the gap and stays selected. Deleting the last one steps back: with
    // 15 rides and 14 selected, 14 remain and 13 is selected. An emptied shelf keeps 0.
    if (shelf.selected >= shelf.rides.size() && shelf.selected > 0) --shelf.selected;
    shelf.status = Tr(game, "削除しました");
}

}  // namespace

// Goes by file names alone and opens no ride; ReadPage fills in the data later. An empty folder
// name or one that cannot be opened gives an empty shelf.
Shelf ReadShelf(const std::string& folder) {
    Shelf shelf;
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    DIR* dir = base.empty() ? nullptr : opendir(base.c_str());
    if (dir == nullptr) return shelf;
    std::vector<ShelfEntry> found;
    while (const dirent* entry = readdir(dir)) {
        ShelfEntry e;
        if (!ShelfName(entry->d_name, e.won, e.kept)) continue;
        // Copied into the entry because the next readdir may overwrite the buffer.
        e.name = entry->d_name;
        found.push_back(std::move(e));
        if (found.size() >= kMostShelved) break;
    }
    closedir(dir);
    // Names begin with date and time in fixed-width digits, so descending text order is newest
    // first.
    std::sort(found.begin(), found.end(),
              [](const ShelfEntry& a, const ShelfEntry& b) { return a.name > b.name; });
    shelf.rides = std::move(found);
    return shelf;
}

void ReadPage(Shelf& shelf, const std::string& folder) {
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    // Integer division drops the row within the page: with 20 selected, 20 / 14 * 14 = 14, so
    // rides 14 to 27 are read, or fewer at the end of the list.
    const std::size_t first = shelf.selected / kShelfRows * kShelfRows;
    for (std::size_t i = first; i < std::min(shelf.rides.size(), first + kShelfRows); ++i) {
        ShelfEntry& e = shelf.rides[i];
        if (e.read) continue;
        // Set before the attempt, so a broken file is tried and counted once rather than at each
        // redraw.
        e.read = true;
        std::string error;
        if (std::optional<ReplayData> data = ReadReplayFile(base + e.name, error)) {
            e.data = std::move(*data);
        } else {
            e.unreadable = true;
            ++shelf.unread;
        }
    }
}

bool TitleKey(Game& game, int key) {
    // Without a replays folder the key is left untaken.
    if (key != 'R' || Keeper(game).folder.empty()) return false;
    RequestScreen(game, ScreenMode::Shelf);
    return true;
}

void ShowShelf(Game& game) {
    BeginScreen(game);
    Shelf& shelf = Keeper(game).shelf;
    // Replaces the whole shelf, so selection, status, delete confirmation and read pages start
    // afresh at each opening. The compare mark lives in the keeper, outside the shelf, and
    // survives.
    shelf = ReadShelf(Keeper(game).folder);
    DrawShelf(game);
    EndScreen(game, ScreenMode::Shelf);
}

bool ShelfKey(Game& game, int key) {
    Shelf& shelf = Keeper(game).shelf;
    const std::size_t count = shelf.rides.size();
    if (key == platform::kKeyEscape) {
        RequestScreen(game, ScreenMode::Title);
        return true;
    }
    // Remembered here because only a D directly following the first D may delete; the D branch
    // below puts it back.
    const bool confirming = shelf.confirmDelete;
    // A message lasts until the next key; the actions below may set a new one.
    shelf.status.clear();
    if (count > 0) {
        // Wraps at both ends. Adding `count` before subtracting keeps the unsigned value from
        // going below zero: from 0 of 30, up gives 29 % 30 = 29.
        if (key == platform::kKeyDown) shelf.selected = (shelf.selected + 1) % count;
        if (key == platform::kKeyUp) shelf.selected = (shelf.selected + count - 1) % count;
        // Goes to the first ride of the next page, or to the last ride when there is none: with 30
        // rides, 5 goes to 14, 20 to 28, and 28 to 29.
        if (key == platform::kKeyRight)
            shelf.selected = std::min(count - 1, (shelf.selected / kShelfRows + 1) * kShelfRows);
        // Goes to the first ride of the previous page, so 30 goes to 14; anywhere on the first
        // page it goes to 0.
        if (key == platform::kKeyLeft)
            shelf.selected =
                shelf.selected >= kShelfRows ? (shelf.selected / kShelfRows - 1) * kShelfRows : 0;
        if (key == platform::kKeyReturn || key == ' ') {
            RequestBuild(game, WatchSelected);
            return true;
        }
        if (key == 'K') KeepSelected(game);
        if (key == 'G') ExportSelected(game);
        if (key == 'C') MarkSelected(game);
        if (key == 'D') {
            shelf.confirmDelete = confirming;
            DeleteSelected(game);
        } else {
            shelf.confirmDelete = false;
        }
    }
    DrawShelf(game);
    return true;
}

}  // namespace zarvo::race
