#include "race/ghost.hpp"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "core/game.hpp"
#include "core/texts.hpp"
#include "data/rosters.hpp"
#include "model/field_draw.hpp"
#include "present/art/frame_table.hpp"
#include "present/primitives.hpp"
#include "race/race_replay.hpp"
#include "race/race_tick.hpp"
#include "race/race_view.hpp"

namespace zarvo::race {

namespace {

constexpr std::string_view kOffLine = Mark("G：自己ベストのゴーストと走る");
constexpr std::string_view kOnLine = Mark("ゴースト：オン　G：消す");
constexpr std::string_view kNoBest = Mark("ゴースト：このレースの自己ベストはまだありません");
constexpr std::string_view kMissing = Mark("ゴースト：自己ベストのリプレイが残っていません");
constexpr std::string_view kDamaged = Mark("ゴースト：自己ベストのリプレイが壊れています");

// The card's band between the tallest table and the start button.
constexpr present::Rect kLineBand{0, 384, present::kWindowWidth, 436};
constexpr double kLinePoints = 12;
constexpr int kLineTop = 400;

// As many files as the records' rebuild reads at most.
constexpr int kMostReplaysRead = 2000;

// The view panel on the window, and where a runner's cell sits in it.
constexpr present::Rect kView{80, 123, 80 + 480, 123 + 200};
constexpr int kPlayerColumn = 219;
constexpr int kFinishColumn = 418;

// "s1r01" as the game's replay names carry it.
std::string RaceTag(int scenario, int race) {
    char tag[32];
    std::snprintf(tag, sizeof tag, "s%dr%02d", scenario + 1, race + 1);
    return tag;
}

// Half way to white: what lies under the ghost stays readable through it.
present::Rgb Faint(present::Rgb under, present::Rgb ink) {
    return ((under & 0xFEFEFEu) >> 1) + ((ink & 0xFEFEFEu) >> 1);
}

void FaintDot(present::Surface& s, int x, int y, const present::Rect& clip, present::Rgb ink) {
    if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) return;
    s.SetPixel(x, y, Faint(s.Pixel(x, y), ink));
}

const Ghost* Shown(Game& game) {
    const Ghost& g = GhostOf(game);
    return g.running && game.state.ScreenMode == ScreenMode::Race ? &g : nullptr;
}

void ShowLine(Game& game, std::string_view msgid, present::Rgb colour) {
    Ghost& g = GhostOf(game);
    present::Window& w = game.window;
    if (g.under.Width() == kLineBand.Width()) {
        present::Blit(w.image, kLineBand.left, kLineBand.top, kLineBand.Width(), kLineBand.Height(), g.under,
                      0, 0);
    }
    const std::string_view text = Tr(game, msgid);
    const int width = w.GothicFont().Measure(text, present::PointsToPixels(kLinePoints));
    present::PrintOutlined(w, text, kLinePoints, colour, (present::kWindowWidth - width) / 2, kLineTop);
    w.MarkDirty(kLineBand);
}

}  // namespace

bool PrepareRun(const Game& game, const ReplayData& replay, KeptRun& run) {
    if (!ReplayRaceProblem(game.tables, replay).empty() || replay.horse >= data::kRideablePerScenario ||
        replay.commands.empty())
        return false;
    RaceModel m;
    Field& f = m.field;
    if (!m.random.SetWords(replay.fieldGenerator)) return false;
    DrawRunners(f, m.random, game.tables, replay.scenario, replay.raceIndex, replay.horse);
    for (std::size_t i = 0; i < replay.stepCarry.size(); ++i) f.StepCarry[i] = replay.stepCarry[i];
    if (!m.random.SetWords(replay.raceGenerator)) return false;
    // The race screen draws its background before the gate opens.
    m.random.Draw(present::kBackgroundCount);
    m.difficulty = replay.difficulty;
    run.start = f;
    run.firstTick = m.random.Words();
    run.difficulty = replay.difficulty;
    run.commands = replay.commands;
    run.playerTicks = 0;
    std::size_t ticks = 0;
    for (const std::uint8_t packed : replay.commands) {
        m.Step(game.tables, UnpackCommand(packed).value_or(RideCommand{}));
        ++ticks;
        if (run.playerTicks == 0 && f.Place[f.PlayerSlot] != 0)
            run.playerTicks = static_cast<std::uint16_t>(ticks);
        if (f.FinishedCount > f.LastRunner) break;
    }
    return OutcomeDifference(replay, ticks, f).empty();
}

GhostChoice ChooseGhost(const Game& game, const Records& records, const std::string& folder, int scenario,
                        int race, int horse) {
    GhostChoice choice;
    const bool sameHorse = records.With(scenario, race, horse).place != 0;
    const BestRide best = sameHorse ? records.With(scenario, race, horse) : records.Overall(scenario, race);
    if (best.place == 0 || folder.empty()) {
        choice.problem = kNoBest;
        return choice;
    }
    // The rides of the best place kept, then the quickest of them.
    bool damaged = false;
    std::vector<std::pair<std::string, ReplayData>> candidates;
    const std::string tag = RaceTag(scenario, race);
    if (DIR* dir = opendir(folder.c_str())) {
        int read = 0;
        while (const dirent* entry = readdir(dir)) {
            bool won = false;
            const std::string_view name = entry->d_name;
            if (!GameReplayName(name, won) || name.substr(19, tag.size()) != tag) continue;
            if (++read > kMostReplaysRead) break;
            std::string error;
            const std::string path = folder + (folder.back() == '/' ? "" : "/") + entry->d_name;
            std::optional<ReplayData> replay = ReadReplayFile(path, error);
            if (!replay) {
                damaged = true;
                continue;
            }
            if (replay->scenario != scenario || replay->raceIndex != race || replay->place == 0 ||
                (sameHorse && replay->horse != horse))
                continue;
            if (!candidates.empty() && replay->place > candidates.front().second.place) continue;
            if (!candidates.empty() && replay->place < candidates.front().second.place) candidates.clear();
            candidates.emplace_back(path, std::move(*replay));
        }
        closedir(dir);
    }
    bool found = false;
    for (const auto& [path, replay] : candidates) {
        KeptRun run;
        if (!PrepareRun(game, replay, run)) {
            damaged = true;
            continue;
        }
        if (!found || run.playerTicks < choice.run.playerTicks) {
            choice.run = std::move(run);
            choice.file = path;
            found = true;
        }
    }
    // The records know a better ride than any kept: that one's replay is gone.
    if (!found || Better(best, BestRide{candidates.front().second.place, choice.run.playerTicks})) {
        choice.problem = damaged ? kDamaged : kMissing;
        choice.run = {};
        choice.file.clear();
    }
    return choice;
}

Ghost& GhostOf(Game& game) {
    return game.owned.Of<Ghost>();
}

void PrintGhostLine(Game& game) {
    Ghost& g = GhostOf(game);
    g.on = false;
    g.running = false;
    g.run = {};
    g.file.clear();
    // What lies under the line, for the key's messages on a card that shows none yet.
    g.under.Resize(kLineBand.Width(), kLineBand.Height());
    present::Blit(g.under, 0, 0, kLineBand.Width(), kLineBand.Height(), game.window.image, kLineBand.left,
                  kLineBand.top);
    const RecordsKeeper& k = LoadRecords(game);
    if (k.off || k.path.empty()) return;
    const GameState& s = game.state;
    if (k.records.Overall(s.SelectedScenario, s.RaceIndex).place == 0) return;
    ShowLine(game, kOffLine, present::kLightGrey);
}

bool GhostKey(Game& game, int key) {
    if (key != kGhostKey || game.state.ScreenMode != ScreenMode::RaceCard) return false;
    Ghost& g = GhostOf(game);
    present::Window& w = game.window;
    if (g.on) {
        g.on = false;
        g.run = {};
        g.file.clear();
        ShowLine(game, kOffLine, present::kLightGrey);
    } else {
        const RecordsKeeper& k = LoadRecords(game);
        const GameState& s = game.state;
        GhostChoice choice = k.off ? GhostChoice{{}, {}, kNoBest}
                                   : ChooseGhost(game, k.records, Keeper(game).folder, s.SelectedScenario,
                                                 s.RaceIndex, s.SelectedHorse);
        if (choice.problem.empty()) {
            g.on = true;
            g.run = std::move(choice.run);
            g.file = std::move(choice.file);
            ShowLine(game, kOnLine, present::kWhite);
        } else {
            ShowLine(game, choice.problem, present::kYellow);
        }
    }
    w.Refresh();
    return true;
}

void StartGhost(Game& game) {
    Ghost& g = GhostOf(game);
    g.running = g.on && !g.run.commands.empty();
    if (!g.running) return;
    g.race.field = g.run.start;
    g.race.random.SetWords(g.run.firstTick);
    g.race.difficulty = g.run.difficulty;
    g.next = 0;
}

void StepGhost(Game& game) {
    Ghost& g = GhostOf(game);
    if (!g.running || g.next >= g.run.commands.size()) return;
    // The map's spot as the race's own marker finds its own: from the section before the tick.
    const MapSpot spot =
        g.race.Step(game.tables, UnpackCommand(g.run.commands[g.next++]).value_or(RideCommand{})).spot;
    g.mapX = spot.x;
    g.mapY = spot.y;
}

void StopGhost(Game& game) {
    GhostOf(game).running = false;
}

void DrawGhostInView(Game& game, const Field& live, bool finishView) {
    const Ghost* g = Shown(game);
    if (g == nullptr || g->next == 0) return;
    const Field& f = g->race.field;
    const int ghost = f.DistanceRun[f.PlayerSlot];
    const int column = finishView ? ghost - live.RaceDistance + kFinishColumn
                                  : ghost - live.DistanceRun[live.PlayerSlot] + kPlayerColumn;
    const int left = kView.left + column;
    const int top = 131 + f.Lane[f.PlayerSlot];
    const int right = left + present::art::kCellWidth;
    const int bottom = top + present::art::kCellHeight;
    // A dotted frame the size of a runner's cell, every other pixel half lit.
    present::Surface& image = game.window.image;
    for (int x = left; x <= right; x += 2) {
        FaintDot(image, x, top, kView, present::kWhite);
        FaintDot(image, x, bottom, kView, present::kWhite);
    }
    for (int y = top + 2; y < bottom; y += 2) {
        FaintDot(image, left, y, kView, present::kWhite);
        FaintDot(image, right, y, kView, present::kWhite);
    }
}

present::Rect DrawGhostOnMap(Game& game, present::Surface& map) {
    const Ghost* g = Shown(game);
    if (g == nullptr || g->next == 0) return {};
    const present::Rect clip{0, 0, map.Width(), map.Height()};
    constexpr int kRadius = 5;
    for (int dy = -kRadius; dy <= kRadius; ++dy) {
        for (int dx = -kRadius; dx <= kRadius; ++dx) {
            if (dx * dx + dy * dy <= kRadius * kRadius)
                FaintDot(map, g->mapX + dx, g->mapY + dy, clip, present::kBlue);
        }
    }
    return {g->mapX - kRadius, g->mapY - kRadius, g->mapX + kRadius + 1, g->mapY + kRadius + 1};
}

}  // namespace zarvo::race
