// The ride analysis page: the recorded race run again without drawing, measured tick by tick,
// and drawn along the race's distance with a few lines of advice.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/game.hpp"
#include "core/switchboard.hpp"
#include "model/race_rules.hpp"
#include "present/primitives.hpp"
#include "race/race_replay.hpp"
#include "race/race_tick.hpp"
#include "race/race_view.hpp"

namespace zarvo::race {
namespace {

constexpr int kFinalStretch = 480;  // the finish view, and the crowd, begin this far out

// The graphs' common distance axis.
constexpr int kLeft = 72;
constexpr int kRight = 624;

struct Band {
    int top;
    int bottom;
};
constexpr Band kStaminaBand{52, 172};
constexpr Band kRideBand{180, 192};
constexpr Band kGapBand{204, 284};
constexpr Band kLaneBand{296, 356};

int RoundTo10(int metres) {
    return (metres + 5) / 10 * 10;
}

int AxisX(int metres, int distance) {
    const int d = std::max(distance, 1);
    const int m = std::clamp(metres, 0, d);
    return kLeft + static_cast<int>(std::lround(static_cast<double>(m) * (kRight - kLeft) / d));
}

// Two pixels clear of the band's edges, so a trace at either end does not merge with the frame.
int ScaleY(double value, double top, const Band& band) {
    const double v = std::clamp(value / top, 0.0, 1.0);
    return band.bottom - 2 - static_cast<int>(std::lround(v * (band.bottom - band.top - 4)));
}

void Label(present::Window& w, std::string_view text, double points, present::Rgb colour, int x, int y) {
    present::PrintAt(w, text, points, colour, x, y);
}

// A polyline through (distance, value) per tick; `thick` doubles it one pixel down.
template <typename Value>
void Trace(present::Window& w, const std::vector<TracePoint>& trace, int distance,
           int (*metres)(const TracePoint&), Value value, double top, const Band& band, present::Rgb colour,
           bool thick) {
    int px = AxisX(0, distance);
    int py = ScaleY(value(trace.empty() ? TracePoint{} : trace.front()), top, band);
    for (const TracePoint& t : trace) {
        const int x = AxisX(metres(t), distance);
        const int y = ScaleY(value(t), top, band);
        present::WindowLine(w, px, py, x, y, colour);
        if (thick) present::WindowLine(w, px, py + 1, x, y + 1, colour);
        px = x;
        py = y;
    }
}

int PlayerMetres(const TracePoint& t) {
    return t.distance;
}
int RivalMetres(const TracePoint& t) {
    return t.rivalDistance;
}

void Frame(present::Window& w, const Band& band, std::string_view name) {
    const present::Rgb grey = present::kDarkGrey;
    present::WindowFilledBox(w, kLeft, band.top, kRight, band.bottom, present::MakeRgb(16, 24, 32));
    present::WindowBox(w, kLeft - 1, band.top - 1, kRight + 1, band.bottom + 1, grey);
    Label(w, name, 10.5, present::kWhite, 4, band.top);
}

}  // namespace

RideAnalysis AnalyseRide(Game& game) {
    Field& f = FieldOf(game);
    ReplayKeeper& r = race::Keeper(game);
    RideAnalysis a;
    if (!r.available && !r.toTitle) return a;
    const Field now = f;
    const GeneratorWords words = game.random.Words();

    f = r.start;
    game.random.SetWords(r.firstTick);
    const int p = f.PlayerSlot;
    a.distance = f.RaceDistance;
    a.trace.reserve(r.data.commands.size());
    // Every runner's progress, to pick the winner's out afterwards.
    std::vector<PerRunner<TracePoint>> field;
    field.reserve(r.data.commands.size());
    for (const std::uint8_t packed : r.data.commands) {
        const RideCommand command = UnpackCommand(packed).value_or(RideCommand{});
        const bool decides = f.AnimFrame[p] == 3 || f.DistanceRun[p] == 0;
        RunField(game, command);
        // The course map moves the race into and out of its bends.
        FollowCourseSection(f, f.DistanceRun[p]);
        PlaceFinishers(f);
        PerRunner<TracePoint> all{};
        for (int i = 0; i <= f.LastRunner; ++i) {
            TracePoint& t = all[static_cast<std::size_t>(i)];
            t.distance = f.DistanceRun[i];
            t.stamina = static_cast<float>(f.Stamina[i]);
            t.ride = f.RideState[i];
            t.lane = static_cast<std::int16_t>(f.Lane[i]);
            t.gap = std::max(0, f.DistanceRun[f.Leader] - f.DistanceRun[i]);
        }
        TracePoint t = all[static_cast<std::size_t>(p)];
        t.blocked = CheckMove(f, p, Forward) != p && CheckMove(f, p, Outward) != p;
        t.whip = decides && f.RideState[p] >= Ride::ShoulderWhip;
        t.spurt = static_cast<std::uint8_t>(f.SpurtPhase[p]);
        if (a.staminaOutAt < 0 && f.Stamina[p] == 0)
            a.staminaOutAt = std::min(f.DistanceRun[p], f.RaceDistance);
        a.trace.push_back(t);
        field.push_back(all);
        if (f.FinishedCount > f.LastRunner) break;
    }
    a.place = f.Place[p];
    a.winnerSlot = f.FinishedCount > 0 ? f.FinishOrder[0] : p;
    // A winner learns most from the horse that ran second.
    a.rivalSlot = a.winnerSlot != p || f.FinishedCount < 2 ? a.winnerSlot : f.FinishOrder[1];
    for (std::size_t k = 0; k < a.trace.size(); ++k) {
        const TracePoint& wt = field[k][static_cast<std::size_t>(a.rivalSlot)];
        a.trace[k].rivalDistance = wt.distance;
        a.trace[k].rivalStamina = wt.stamina;
        a.trace[k].rivalLane = wt.lane;
        a.trace[k].rivalGap = wt.gap;
    }
    a.advice = RideAdvice(a, a.distance, game.texts);

    f = now;
    game.random.SetWords(words);
    return a;
}

namespace {

// What the advice is judged on, gathered from the trace once.
struct RideFacts {
    int place = 0;
    int outToGo = -1;           // metres to go when stamina ran out, -1 if it lasted
    bool outByUrging = false;   // urging cost more stamina than the whips' spurt before it ran out
    int staminaAtLine = 0;      // what was left at the end when it lasted
    int earlyWhips = 0;         // whips before the straight
    int firstWhipToGo = -1;     // metres to go at the first whip, -1 if none
    int urgedEarlyPercent = 0;  // share of the ticks before the straight spent urging
    int gapAtStraight = 0;      // metres behind the leader as the straight began
    int boxedTicks = 0;
    int behindWinner = 0;  // metres behind the winner at the end
};

RideFacts GatherFacts(const RideAnalysis& a, int d) {
    RideFacts f;
    f.place = a.place;
    if (a.staminaOutAt >= 0 && a.staminaOutAt < d) f.outToGo = d - a.staminaOutAt;
    int earlyTicks = 0;
    int urgedEarly = 0;
    double urgeCost = 0;
    double spurtCost = 0;
    bool straightSeen = false;
    for (const TracePoint& t : a.trace) {
        const int toGo = d - t.distance;
        if (t.whip && f.firstWhipToGo < 0) f.firstWhipToGo = toGo;
        if (toGo > kFinalStretch) {
            ++earlyTicks;
            if (t.ride == Ride::LightUrge || t.ride == Ride::StrongUrge) ++urgedEarly;
            if (t.whip) ++f.earlyWhips;
        } else if (!straightSeen) {
            straightSeen = true;
            f.gapAtStraight = t.gap;
        }
        if (a.staminaOutAt < 0 || t.distance < a.staminaOutAt) {
            // The costs per tick of the pace rule: urging a quarter or a half, the spurt two a whip.
            urgeCost += t.ride == Ride::LightUrge ? 0.25 : t.ride == Ride::StrongUrge ? 0.5 : 0;
            spurtCost += 2.0 * t.spurt;
        }
        if (t.blocked) ++f.boxedTicks;
    }
    f.outByUrging = urgeCost >= spurtCost;
    if (earlyTicks > 0) f.urgedEarlyPercent = urgedEarly * 100 / earlyTicks;
    if (!a.trace.empty()) {
        const TracePoint& last = a.trace.back();
        f.staminaAtLine = static_cast<int>(std::lround(last.stamina));
        f.behindWinner = std::max(0, last.rivalDistance - last.distance);
    }
    return f;
}

// Running dry in the last 100 metres is stamina well spent.
constexpr int kSpentWell = 100;
// Left over at the line, this much could have gone into an earlier run home.
constexpr int kUnusedStamina = 40;
// This far behind the leader as the straight begins is too far to close on most horses.
constexpr int kTooFarBack = 40;
// A first whip this near the line leaves the spurt no room.
constexpr int kLateRunHome = 200;

// Each rule: whether it speaks of this ride, and what it says. The first three that speak are
// shown, in this order.
struct AdviceRule {
    bool (*applies)(const RideFacts&);
    std::string (*says)(const Texts&, const RideFacts&);
};

constexpr AdviceRule kAdviceRules[] = {
    {[](const RideFacts& f) { return f.outToGo > kSpentWell && f.outByUrging; },
     [](const Texts& t, const RideFacts& f) {
         return TrFormat(t, "スタミナ切れ：残り%dm。道中は追いすぎず温存を", RoundTo10(f.outToGo));
     }},
    {[](const RideFacts& f) { return f.outToGo > kSpentWell && !f.outByUrging; },
     [](const Texts& t, const RideFacts& f) {
         return TrFormat(t, "スタミナ切れ：残り%dm。ムチが早く末脚が持たない", RoundTo10(f.outToGo));
     }},
    {[](const RideFacts& f) { return f.outToGo > kSpentWell && f.outByUrging && f.urgedEarlyPercent > 50; },
     [](const Texts& t, const RideFacts& f) {
         return TrFormat(t, "道中の%d%%で追った：マウスを止めて馬なりに", f.urgedEarlyPercent);
     }},
    {[](const RideFacts& f) { return f.earlyWhips > 0 && (f.outToGo <= kSpentWell || f.outByUrging); },
     [](const Texts& t, const RideFacts& f) {
         return TrFormat(t, "直線（残り%dm）より前にムチ%d回：早すぎ", kFinalStretch, f.earlyWhips);
     }},
    {[](const RideFacts& f) { return f.place != 1 && f.outToGo < 0 && f.staminaAtLine >= kUnusedStamina; },
     [](const Texts& t, const RideFacts& f) {
         return f.firstWhipToGo >= 0 && f.firstWhipToGo < kLateRunHome
                    ? TrFormat(t, "スタミナ%dが残った：残り%dmのムチは遅い", f.staminaAtLine,
                               RoundTo10(f.firstWhipToGo))
                    : TrFormat(t, "スタミナ%dが残った：もっと早く追い出せる", f.staminaAtLine);
     }},
    {[](const RideFacts& f) { return f.place != 1 && f.gapAtStraight >= kTooFarBack; },
     [](const Texts& t, const RideFacts& f) {
         return TrFormat(t, "直線の入口で先頭から%dm：道中はもっと前に", RoundTo10(f.gapAtStraight));
     }},
    {[](const RideFacts& f) { return f.firstWhipToGo < 0; },
     [](const Texts& t, const RideFacts&) {
         return std::string(Tr(t, "ムチなし：直線で左クリック、続けて右クリック"));
     }},
    {[](const RideFacts& f) { return f.boxedTicks >= 20; },
     [](const Texts& t, const RideFacts& f) {
         return TrFormat(t, "前と外をふさがれた時間：%d.%d秒。早めに外へ", f.boxedTicks / 10,
                         f.boxedTicks % 10);
     }},
};

}  // namespace

std::vector<std::string> RideAdvice(const RideAnalysis& a, int d, const Texts& texts) {
    const RideFacts facts = GatherFacts(a, d);
    std::vector<std::string> lines;
    for (const AdviceRule& rule : kAdviceRules) {
        if (lines.size() < 3 && rule.applies(facts)) lines.push_back(rule.says(texts, facts));
    }
    if (facts.place == 1) {
        // Praise stands alone; a win with something to mend says so first.
        if (lines.empty()) return {std::string(Tr(texts, "1着！この乗り方を次のレースでも"))};
        lines.insert(lines.begin(), std::string(Tr(texts, "1着！さらに楽に勝つには：")));
        lines.resize(std::min<std::size_t>(lines.size(), 3));
    } else if (lines.size() < 3 && !a.trace.empty()) {
        lines.push_back(TrFormat(texts, "%d着：勝ち馬との差%dm",
                                 {std::to_string(facts.place), std::to_string(facts.behindWinner)}));
    }
    return lines;
}

void ShowRideAnalysis(Game& game) {
    GameState& s = game.state;
    present::Window& w = game.window;
    // From the result screen, or from a kept ride's replay.
    const ReplayKeeper& r = race::Keeper(game);
    if (!(r.available && s.ScreenMode == ScreenMode::Result) &&
        !(r.toTitle && s.ScreenMode == ScreenMode::Replay))
        return;
    BeginScreen(game);
    const RideAnalysis a = AnalyseRide(game);
    const int d = std::max(a.distance, 1);
    present::WindowFilledBox(w, 0, 0, present::kWindowWidth - 1, present::kWindowHeight - 1,
                             present::MakeRgb(8, 12, 20));

    const present::Rgb white = present::kWhite;
    const present::Rgb grey = present::kLightGrey;
    const present::Rgb dim = present::kDarkGrey;
    const present::Rgb mine = present::MakeRgb(255, 80, 64);
    const present::Rgb winner = present::MakeRgb(120, 200, 255);
    const present::Rgb yellow = present::kYellow;

    const data::RaceEntry& race = game.tables.Race(s.SelectedScenario, race::Keeper(game).data.raceIndex);
    char text[160];
    present::PrintOutlined(
        w, TrFormat(game, "レース分析　%s %dm", {Tr(game, race.Name), std::to_string(a.distance)}), 16, white,
        4, 4);
    const std::string placeLine = TrFormat(game, "あなた %d着", {std::to_string(a.place)});
    Label(w, placeLine, 12, mine, 4, 30);
    const Field& f = FieldOf(game);
    const bool won = a.winnerSlot == f.PlayerSlot;
    const bool rival = a.rivalSlot != f.PlayerSlot;
    int headerEnd = 4 + w.GothicFont().Measure(placeLine, present::PointsToPixels(12));
    if (rival) {
        const std::string_view name = TrName(game, f.Runners[static_cast<std::size_t>(a.rivalSlot)].Name);
        const std::string line =
            won ? TrFormat(game, "2着馬 %s", {name}) : TrFormat(game, "勝ち馬 %s", {name});
        Label(w, line, 12, winner, 120, 30);
        headerEnd = 120 + w.GothicFont().Measure(line, present::PointsToPixels(12));
    }

    // The final stretch, shaded the same in every band.
    const int stretch = AxisX(d - kFinalStretch, d);
    for (const Band& band : {kStaminaBand, kRideBand, kGapBand, kLaneBand}) {
        Frame(w, band, "");
        present::WindowFilledBox(w, stretch, band.top, kRight, band.bottom, present::MakeRgb(32, 40, 24));
    }
    Label(w, Tr(game, "スタミナ"), 10.5, white, 4, kStaminaBand.top);
    Label(w, Tr(game, "騎乗"), 10.5, white, 4, kRideBand.top - 1);
    Label(w, Tr(game, "先頭"), 10.5, white, 4, kGapBand.top);
    Label(w, Tr(game, "との差"), 10.5, white, 4, kGapBand.top + 15);
    Label(w, Tr(game, "進路"), 10.5, white, 4, kLaneBand.top);
    // The lane's ends stand left of the axis: a longer word ends where the Japanese one does.
    for (const auto& [end, y] :
         {std::pair{Tr(game, "内"), kLaneBand.top}, std::pair{Tr(game, "外"), kLaneBand.bottom - 12}}) {
        const int width = w.GothicFont().Measure(end, present::PointsToPixels(9));
        Label(w, end, 9, grey, std::min(kLeft - 14, kLeft - 2 - width), y);
    }
    Label(w, Tr(game, "直線"), 9, grey, stretch + 2, kStaminaBand.top + 1);

    // Stamina can pass 100 after a whip.
    double staminaTop = 100;
    int gapTop = 50;
    for (const TracePoint& t : a.trace) {
        staminaTop =
            std::max({staminaTop, static_cast<double>(t.stamina), static_cast<double>(t.rivalStamina)});
        gapTop = std::max({gapTop, t.gap, t.rivalGap});
    }
    gapTop = (gapTop + 49) / 50 * 50;
    if (staminaTop > 115) {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(std::lround(staminaTop)));
        Label(w, text, 9, grey, kLeft + 3, kStaminaBand.top + 1);
    }
    std::snprintf(text, sizeof text, "%dm", gapTop);
    Label(w, text, 9, grey, kLeft + 3, kGapBand.top + 1);
    Label(w, "0", 9, grey, kLeft + 3, kGapBand.bottom - 12);
    // Above its line, or under it where the line runs along the band's top.
    Label(w, "100", 9, grey, kLeft + 3,
          std::max(kStaminaBand.top + 1, ScaleY(100, staminaTop, kStaminaBand) - 12));
    const int hundred = ScaleY(100, staminaTop, kStaminaBand);
    for (int x = kLeft; x < kRight; x += 6) present::WindowLine(w, x, hundred, x + 2, hundred, dim);

    // The ride state along the way: grey at ease, yellow urged, red driven (the whips).
    int px = kLeft;
    for (const TracePoint& t : a.trace) {
        const int x = AxisX(t.distance, d);
        const present::Rgb c = t.ride >= Ride::ShoulderWhip ? present::kRed
                               : t.ride >= Ride::LightUrge  ? present::kYellow
                                                            : present::kDarkGrey;
        if (x >= px) present::WindowFilledBox(w, px, kRideBand.top + 1, x, kRideBand.bottom - 1, c);
        px = x + 1;
    }
    // Boxed in: a dark red mark under the lane band.
    for (const TracePoint& t : a.trace) {
        if (t.blocked)
            present::WindowLine(w, AxisX(t.distance, d), kLaneBand.bottom - 3, AxisX(t.distance, d),
                                kLaneBand.bottom, present::kDarkRed);
    }

    auto stamina = [](const TracePoint& t) { return static_cast<double>(t.stamina); };
    auto rivalStamina = [](const TracePoint& t) { return static_cast<double>(t.rivalStamina); };
    auto gap = [](const TracePoint& t) { return static_cast<double>(t.gap); };
    auto rivalGap = [](const TracePoint& t) { return static_cast<double>(t.rivalGap); };
    // The rail at the top, as in the race view.
    auto lane = [](const TracePoint& t) { return 160.0 - t.lane; };
    auto rivalLane = [](const TracePoint& t) { return 160.0 - t.rivalLane; };
    Trace(w, a.trace, d, PlayerMetres, stamina, staminaTop, kStaminaBand, mine, true);
    Trace(w, a.trace, d, PlayerMetres, gap, gapTop, kGapBand, mine, true);
    Trace(w, a.trace, d, PlayerMetres, lane, 160, kLaneBand, mine, true);
    // The rival's thin line over the player's thick one: both show where they run together.
    if (rival) {
        Trace(w, a.trace, d, RivalMetres, rivalStamina, staminaTop, kStaminaBand, winner, false);
        Trace(w, a.trace, d, RivalMetres, rivalGap, gapTop, kGapBand, winner, false);
        Trace(w, a.trace, d, RivalMetres, rivalLane, 160, kLaneBand, winner, false);
    }

    // Each whip: a short yellow mark above the stamina band, narrow enough that a run of whips
    // stays a row of marks.
    for (const TracePoint& t : a.trace) {
        if (!t.whip) continue;
        const int x = AxisX(t.distance, d);
        present::WindowFilledBox(w, x - 1, kStaminaBand.top - 5, x + 1, kStaminaBand.top - 2, yellow);
        present::WindowLine(w, x, kStaminaBand.top, x, kStaminaBand.top + 5, yellow);
    }
    if (a.staminaOutAt >= 0) {
        const int x = AxisX(a.staminaOutAt, d);
        for (const Band& band : {kStaminaBand, kGapBand, kLaneBand}) {
            for (int y = band.top; y < band.bottom; y += 4) present::WindowLine(w, x, y, x, y + 2, white);
        }
        // Named in the header row, clear of the traces and the whip marks.
        const std::string out =
            TrFormat(game, "スタミナ切れ：残り%dm", {std::to_string(RoundTo10(d - a.staminaOutAt))});
        const int width = w.GothicFont().Measure(out, present::PointsToPixels(10.5));
        const int lx = std::clamp(x - width / 2, headerEnd + 12, kRight - width);
        Label(w, out, 10.5, white, lx, 32);
    }

    // The distance axis in metres to go, as the race and the advice count them.
    for (int m = 0; m <= d; m += 400) {
        const int x = AxisX(d - m, d);
        present::WindowLine(w, x, kLaneBand.bottom + 1, x, kLaneBand.bottom + 4, grey);
        std::snprintf(text, sizeof text, "%d", m);
        const int width = w.GothicFont().Measure(text, present::PointsToPixels(9));
        Label(w, text, 9, grey, std::clamp(x - width / 2, kLeft, kRight - width), kLaneBand.bottom + 5);
    }
    Label(w, Tr(game, "残り(m)"), 9, grey, 4, kLaneBand.bottom + 5);

    // The advice.
    present::DrawPanel(w, 8, 380, 631, 458);
    int y = 388;
    for (const std::string& line : a.advice) {
        present::PrintAt(w, line, 14, yellow, 20, y);
        y += 22;
    }
    Label(w, Tr(game, "A・Esc・クリック：結果に戻る"), 9, grey, 470, 464);
    Label(w,
          !rival ? Tr(game, "赤線：あなた")
          : won  ? Tr(game, "赤線：あなた　青線：2着馬")
                 : Tr(game, "赤線：あなた　青線：勝ち馬"),
          9, grey, 8, 464);
    // The ride band's colours.
    int x = 190;
    for (const auto& [colour, name] :
         {std::pair{present::kDarkGrey, Tr(game, "馬なり")}, std::pair{present::kYellow, Tr(game, "追う")},
          std::pair{present::kRed, Tr(game, "ムチ")}}) {
        present::WindowFilledBox(w, x, 467, x + 9, 475, colour);
        Label(w, name, 9, grey, x + 12, 464);
        x += 12 + w.GothicFont().Measure(name, present::PointsToPixels(9)) + 10;
    }

    w.SetCursorHidden(false);
    w.Refresh();
    EndScreen(game, ScreenMode::Analysis);
}

}  // namespace zarvo::race
