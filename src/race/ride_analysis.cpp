// The ride analysis page: the recorded race run again without drawing, measured tick by tick,
// and drawn along the race's distance with a few lines of advice.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "core/game.hpp"
#include "core/switchboard.hpp"
#include "model/field_draw.hpp"
#include "model/race_step.hpp"
#include "present/primitives.hpp"
#include "race/personal_bests.hpp"
#include "race/race_replay.hpp"
#include "race/race_tick.hpp"
#include "race/race_view.hpp"

namespace zarvo::race {
namespace {

// A race with exactly this much left already counts as in the stretch, since RideAdvice tests for
// more than 480.
constexpr int kFinalStretch = 480;  // the finish view, and the crowd, begin this far out

// The graphs' common distance axis.
constexpr int kLeft = 72;
// Together with kLeft this gives every graph 552 pixels for the whole distance.
constexpr int kRight = 624;

// Window rows, with top the smaller number; ScaleY puts a value of zero on bottom.
struct Band {
    int top;
    int bottom;
};
constexpr Band kStaminaBand{52, 172};
constexpr Band kRideBand{180, 192};
constexpr Band kGapBand{204, 284};
constexpr Band kLaneBand{296, 356};

// Halves go up: 234 becomes 230 and 235 becomes 240. Meant for values of zero or more, as integer
// division cuts towards zero.
int RoundTo10(int metres) {
    return (metres + 5) / 10 * 10;
}

// Metres past the finish are held at the right edge, and a distance of 0 is taken as 1 to avoid
// dividing by zero. Halfway, 1000 of 2000 metres, is column 72 + 276 = 348.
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
    // The line starts at distance 0 with the first tick's value, so it runs level to the first
    // point. An empty trace draws nothing.
    int px = AxisX(0, distance);
    int py = ScaleY(value(trace.empty() ? TracePoint{} : trace.front()), top, band);
    for (const TracePoint& t : trace) {
        // The metres come through a function so that the winner's curve is placed by the winner's
        // own distance and not by the player's on the same tick.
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
    // The outline lies one pixel outside the band, so curves at its edges do not paint over it.
    present::WindowBox(w, kLeft - 1, band.top - 1, kRight + 1, band.bottom + 1, grey);
    Label(w, name, 10.5, present::kWhite, 4, band.top);
}

}  // namespace

namespace {

// Runs `commands` on race `m` and measures the player's horse; `field` gets every runner's point
// of every tick when asked for.
void Measure(const data::GameTables& tables, RaceModel& m, const std::vector<std::uint8_t>& commands,
             RideAnalysis& a, std::vector<PerRunner<TracePoint>>* field) {
    const Field& f = m.field;
    const int p = f.PlayerSlot;
    a.distance = f.RaceDistance;
    a.trace.reserve(commands.size());
    if (field != nullptr) field->reserve(commands.size());
    for (const std::uint8_t packed : commands) {
        const RideCommand command = UnpackCommand(packed).value_or(RideCommand{});
        const bool decides = f.AnimFrame[p] == 3 || f.DistanceRun[p] == 0;
        m.Step(tables, command);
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
        if (a.ticks == 0 && f.Place[p] != 0) a.ticks = static_cast<int>(a.trace.size());
        if (field != nullptr) field->push_back(all);
        if (f.FinishedCount > f.LastRunner) break;
    }
    a.place = f.Place[p];
    a.winnerSlot = f.FinishedCount > 0 ? f.FinishOrder[0] : p;
}

bool SameRace(const ReplayData& a, const ReplayData& b) {
    return a.scenario == b.scenario && a.raceIndex == b.raceIndex && a.distance == b.distance;
}

// A kept ride's name carries its race ("...-s1r01.zrp", "...-s1r01-won.zrp"): only those of
// this race are read.
bool NamedForRace(std::string_view name, const ReplayData& race) {
    char tag[16];
    std::snprintf(tag, sizeof tag, "-s%dr%02d", race.scenario + 1, race.raceIndex + 1);
    const std::size_t at = name.find(tag);
    const std::size_t after = at + std::char_traits<char>::length(tag);
    return at != std::string_view::npos && after < name.size() && (name[after] == '.' || name[after] == '-');
}

void TakeOther(RideAnalysis& a, RideAnalysis&& other, OtherRide which) {
    a.other = which;
    a.otherTrace = std::move(other.trace);
    a.otherPlace = other.place;
    a.otherTicks = other.ticks;
    a.otherStaminaOutAt = other.staminaOutAt;
}

// The ride this one is compared with: the one marked on the shelf when it is of this race, else
// the best other kept ride of it (the best place, then the best time). A marked or best ride
// that cannot be run again leaves the comparison off, with one line saying why.
void FindOtherRide(Game& game, RideAnalysis& a) {
    ReplayKeeper& r = Keeper(game);
    if (r.folder.empty()) return;
    const std::string base = r.folder.back() == '/' ? r.folder : r.folder + "/";
    const auto fail = [&](const ReplayData* replay) {
        a.other = OtherRide::None;
        a.otherProblem = replay != nullptr && !ReplayRaceProblem(game.tables, *replay).empty()
                             ? Tr(game, "比較なし：このゲームにないレース")
                             : Tr(game, "比較なし：ファイルが壊れています");
    };
    std::string error;
    if (!r.compareWith.empty() && NamedForRace(r.compareWith, r.data)) {
        const std::optional<ReplayData> marked = ReadReplayFile(base + r.compareWith, error);
        if (!marked) return fail(nullptr);
        if (*marked != r.data) {
            RideAnalysis other;
            if (!MeasureKeptRide(game, *marked, other, error)) return fail(&*marked);
            if (SameRace(*marked, r.data)) return TakeOther(a, std::move(other), OtherRide::Marked);
        }
    }
    std::vector<ReplayData> best;
    int bestPlace = 0;
    for (const ShelfEntry& e : ReadShelf(r.folder).rides) {
        if (!NamedForRace(e.name, r.data)) continue;
        std::optional<ReplayData> d = ReadReplayFile(base + e.name, error);
        // The shelf tells of files it cannot read; here they are no ride to compare with.
        if (!d || *d == r.data || !SameRace(*d, r.data) || d->place == 0) continue;
        if (bestPlace == 0 || d->place < bestPlace) {
            bestPlace = d->place;
            best.clear();
        }
        if (d->place == bestPlace) best.push_back(std::move(*d));
    }
    std::optional<RideAnalysis> chosen;
    const ReplayData* broken = nullptr;
    for (const ReplayData& d : best) {
        RideAnalysis other;
        if (!MeasureKeptRide(game, d, other, error)) {
            broken = &d;
        } else if (!chosen || (other.ticks > 0 && other.ticks < chosen->ticks)) {
            chosen = std::move(other);
        }
    }
    if (chosen) return TakeOther(a, std::move(*chosen), OtherRide::Best);
    if (broken != nullptr) fail(broken);
}

}  // namespace

bool MeasureKeptRide(Game& game, const ReplayData& replay, RideAnalysis& ride, std::string& problem) {
    if (problem = ReplayRaceProblem(game.tables, replay); !problem.empty()) return false;
    RaceModel m;
    Field& f = m.field;
    if (!m.random.SetWords(replay.fieldGenerator)) {
        problem = "its generator has no state";
        return false;
    }
    DrawRunners(f, m.random, game.tables, replay.scenario, replay.raceIndex, replay.horse);
    for (std::size_t i = 0; i < replay.stepCarry.size(); ++i) f.StepCarry[i] = replay.stepCarry[i];
    f.RideInput = Ride::OwnPace;
    f.UrgeCount = 0;
    if (!m.random.SetWords(replay.raceGenerator)) {
        problem = "its generator has no state";
        return false;
    }
    // The race screen draws its background, and the course map opens on the start's section.
    m.random.Draw(present::kBackgroundCount);
    FollowCourseSection(f, f.DistanceRun[f.PlayerSlot]);
    m.difficulty = replay.difficulty;
    ride = RideAnalysis{};
    Measure(game.tables, m, replay.commands, ride, nullptr);
    problem = OutcomeDifference(replay, ride.trace.size(), f);
    return problem.empty();
}

RideAnalysis AnalyseRide(Game& game) {
    ReplayKeeper& r = race::Keeper(game);
    RideAnalysis a;
    if (!r.available && !r.toTitle) return a;
    std::vector<PerRunner<TracePoint>> field;
    RaceModel m;
    m.field = r.start;
    m.random.SetWords(r.firstTick);
    m.difficulty = r.data.difficulty;
    Measure(game.tables, m, r.data.commands, a, &field);
    const Field& f = m.field;
    // A winner learns most from the horse that ran second.
    a.rivalSlot = a.winnerSlot != f.PlayerSlot || f.FinishedCount < 2 ? a.winnerSlot : f.FinishOrder[1];
    for (std::size_t k = 0; k < a.trace.size(); ++k) {
        const TracePoint& wt = field[k][static_cast<std::size_t>(a.rivalSlot)];
        a.trace[k].rivalDistance = wt.distance;
        a.trace[k].rivalStamina = wt.stamina;
        a.trace[k].rivalLane = wt.lane;
        a.trace[k].rivalGap = wt.gap;
    }
    FindOtherRide(game, a);
    a.advice = RideAdvice(a, a.distance, game.texts);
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

RideFacts GatherFacts(const std::vector<TracePoint>& trace, int place, int staminaOutAt, int d) {
    RideFacts f;
    f.place = place;
    if (staminaOutAt >= 0 && staminaOutAt < d) f.outToGo = d - staminaOutAt;
    int earlyTicks = 0;
    int urgedEarly = 0;
    double urgeCost = 0;
    double spurtCost = 0;
    bool straightSeen = false;
    for (const TracePoint& t : trace) {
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
        if (staminaOutAt < 0 || t.distance < staminaOutAt) {
            // The costs per tick of the pace rule: urging a quarter or a half, the spurt two a whip.
            urgeCost += t.ride == Ride::LightUrge ? 0.25 : t.ride == Ride::StrongUrge ? 0.5 : 0;
            spurtCost += 2.0 * t.spurt;
        }
        if (t.blocked) ++f.boxedTicks;
    }
    f.outByUrging = urgeCost >= spurtCost;
    if (earlyTicks > 0) f.urgedEarlyPercent = urgedEarly * 100 / earlyTicks;
    if (!trace.empty()) {
        const TracePoint& last = trace.back();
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

// Two rides of one race: what this one did against the one it is compared with.
struct TwoRides {
    RideFacts now;
    RideFacts then;
    int placesAhead = 0;  // > 0: this ride finished that many places ahead
    int tenthsAhead = 0;  // the same place, this much sooner (in race ticks, tenths of a second)
};

// A difference smaller than these is no lesson.
constexpr int kCompareMetres = 100;
constexpr int kCompareGap = 20;
constexpr int kCompareStamina = 30;
constexpr int kCompareBoxed = 20;

std::string Tenths(int ticks) {
    return std::to_string(ticks / 10) + "." + std::to_string(ticks % 10);
}

// Why a ride that did worse than the one compared with did: each says what the other ride did
// instead. The first two that speak are shown, in this order.
struct CompareRule {
    bool (*applies)(const TwoRides&);
    std::string (*says)(const Texts&, const TwoRides&);
};

constexpr CompareRule kCompareRules[] = {
    {[](const TwoRides& r) { return r.now.outToGo > kSpentWell && r.then.outToGo <= kSpentWell; },
     [](const Texts& t, const TwoRides& r) {
         return TrFormat(t, "スタミナ切れ：残り%dm、比べた騎乗は最後まで持った", RoundTo10(r.now.outToGo));
     }},
    {[](const TwoRides& r) {
         return r.then.outToGo > kSpentWell && r.now.outToGo >= r.then.outToGo + kCompareMetres;
     },
     [](const Texts& t, const TwoRides& r) {
         return TrFormat(t, "スタミナ切れ：残り%dm、比べた騎乗は残り%dm", RoundTo10(r.now.outToGo),
                         RoundTo10(r.then.outToGo));
     }},
    // Whipped well before the other ride and ran dry for it.
    {[](const TwoRides& r) {
         return r.then.firstWhipToGo >= 0 && r.now.firstWhipToGo >= r.then.firstWhipToGo + kCompareMetres &&
                r.now.outToGo > kSpentWell;
     },
     [](const Texts& t, const TwoRides& r) {
         return TrFormat(t, "ムチが早い：残り%dm、比べた騎乗は残り%dm", RoundTo10(r.now.firstWhipToGo),
                         RoundTo10(r.then.firstWhipToGo));
     }},
    // Whipped well after it, with stamina to spare.
    {[](const TwoRides& r) {
         return r.now.firstWhipToGo >= 0 && r.then.firstWhipToGo >= r.now.firstWhipToGo + kCompareMetres &&
                r.now.outToGo <= kSpentWell;
     },
     [](const Texts& t, const TwoRides& r) {
         return TrFormat(t, "ムチが遅い：残り%dm、比べた騎乗は残り%dm", RoundTo10(r.now.firstWhipToGo),
                         RoundTo10(r.then.firstWhipToGo));
     }},
    {[](const TwoRides& r) { return r.now.firstWhipToGo < 0 && r.then.firstWhipToGo >= 0; },
     [](const Texts& t, const TwoRides& r) {
         return TrFormat(t, "ムチなし：比べた騎乗は残り%dmからムチ", RoundTo10(r.then.firstWhipToGo));
     }},
    {[](const TwoRides& r) { return r.now.gapAtStraight >= r.then.gapAtStraight + kCompareGap; },
     [](const Texts& t, const TwoRides& r) {
         return TrFormat(t, "直線の入口で先頭から%dm、比べた騎乗は%dm", RoundTo10(r.now.gapAtStraight),
                         RoundTo10(r.then.gapAtStraight));
     }},
    {[](const TwoRides& r) {
         return r.now.outToGo < 0 && r.now.staminaAtLine >= r.then.staminaAtLine + kCompareStamina;
     },
     [](const Texts& t, const TwoRides& r) {
         return TrFormat(t, "スタミナ%dが残った、比べた騎乗は%d", r.now.staminaAtLine,
                         std::max(0, r.then.staminaAtLine));
     }},
    {[](const TwoRides& r) { return r.now.boxedTicks >= r.then.boxedTicks + kCompareBoxed; },
     [](const Texts& t, const TwoRides& r) {
         return TrFormat(t, "ふさがれた時間%s秒、比べた騎乗は%s秒",
                         {Tenths(r.now.boxedTicks), Tenths(r.then.boxedTicks)});
     }},
};

// The lines of kAdviceRules that speak of this ride, at most `most`.
std::vector<std::string> Mends(const RideFacts& facts, const Texts& texts, std::size_t most) {
    std::vector<std::string> lines;
    for (const AdviceRule& rule : kAdviceRules) {
        if (lines.size() < most && rule.applies(facts)) lines.push_back(rule.says(texts, facts));
    }
    return lines;
}

// The advice against another ride of the race; empty when the two ended the same, where the
// ride's own advice stands as it is.
std::vector<std::string> CompareAdvice(const TwoRides& r, const Texts& texts) {
    const bool byPlace = r.placesAhead != 0;
    const int ahead = byPlace ? r.placesAhead : r.tenthsAhead;
    if (ahead == 0) return {};
    std::vector<std::string> lines;
    if (ahead > 0) {
        // Praise, and what could still be better only after "to do better still".
        std::vector<std::string> mends = Mends(r.now, texts, 2);
        const std::string by = byPlace ? std::to_string(ahead) : Tenths(ahead);
        if (mends.empty()) {
            return {byPlace ? TrFormat(texts, "比べた騎乗より%d着上：この乗り方を次のレースでも", {by})
                            : TrFormat(texts, "比べた騎乗より%s秒速い：この乗り方を次のレースでも", {by})};
        }
        lines.push_back(byPlace ? TrFormat(texts, "比べた騎乗より%d着上！さらに良くするには：", {by})
                                : TrFormat(texts, "比べた騎乗より%s秒速い！さらに良くするには：", {by}));
        lines.insert(lines.end(), mends.begin(), mends.end());
        return lines;
    }
    const std::string by = byPlace ? std::to_string(-ahead) : Tenths(-ahead);
    lines.push_back(byPlace ? TrFormat(texts, "比べた騎乗より%d着下", {by})
                            : TrFormat(texts, "比べた騎乗より%s秒遅い", {by}));
    for (const CompareRule& rule : kCompareRules) {
        if (lines.size() < 3 && rule.applies(r)) lines.push_back(rule.says(texts, r));
    }
    for (std::string& line : Mends(r.now, texts, 3 - lines.size())) lines.push_back(std::move(line));
    return lines;
}

}  // namespace

std::vector<std::string> RideAdvice(const RideAnalysis& a, int d, const Texts& texts) {
    const RideFacts facts = GatherFacts(a.trace, a.place, a.staminaOutAt, d);
    if (a.other != OtherRide::None && !a.otherTrace.empty()) {
        TwoRides two{facts, GatherFacts(a.otherTrace, a.otherPlace, a.otherStaminaOutAt, d)};
        two.placesAhead = a.otherPlace - a.place;
        // Times are known of both rides, or not compared.
        if (a.ticks > 0 && a.otherTicks > 0) two.tenthsAhead = a.otherTicks - a.ticks;
        if (std::vector<std::string> lines = CompareAdvice(two, texts); !lines.empty()) return lines;
    }
    std::vector<std::string> lines = Mends(facts, texts, 3);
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
        !(r.toTitle && (s.ScreenMode == ScreenMode::Replay || s.ScreenMode == ScreenMode::ReplayEnd)))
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
    const Field& f = race::Keeper(game).start;  // the race analysed
    const bool won = a.winnerSlot == f.PlayerSlot;
    // Another ride of this race takes the rival's place in blue.
    const bool other = a.other != OtherRide::None;
    const bool rival = !other && a.rivalSlot != f.PlayerSlot;
    int headerEnd = 4 + w.GothicFont().Measure(placeLine, present::PointsToPixels(12));
    if (other) {
        const std::string line =
            (a.other == OtherRide::Best ? TrFormat(game, "ベスト %d着", {std::to_string(a.otherPlace)})
                                        : TrFormat(game, "選んだ騎乗 %d着", {std::to_string(a.otherPlace)})) +
            BestTime({static_cast<std::uint8_t>(a.otherPlace), static_cast<std::uint16_t>(a.otherTicks)});
        Label(w, line, 12, winner, 120, 30);
        headerEnd = 120 + w.GothicFont().Measure(line, present::PointsToPixels(12));
    }
    // A ride to compare with that could not be: said once, right of the title.
    if (!a.otherProblem.empty()) {
        const int width = w.GothicFont().Measure(a.otherProblem, present::PointsToPixels(9));
        Label(w, a.otherProblem, 9, yellow, kRight - width, 8);
    }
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
    // Below the whips' ticks, which reach five pixels into the band.
    Label(w, Tr(game, "直線"), 9, grey, stretch + 2, kStaminaBand.top + 7);

    // Stamina can pass 100 after a whip.
    double staminaTop = 100;
    int gapTop = 50;
    for (const TracePoint& t : a.trace) {
        staminaTop = std::max(staminaTop, static_cast<double>(t.stamina));
        gapTop = std::max(gapTop, t.gap);
        if (rival) {
            staminaTop = std::max(staminaTop, static_cast<double>(t.rivalStamina));
            gapTop = std::max(gapTop, t.rivalGap);
        }
    }
    for (const TracePoint& t : a.otherTrace) {
        staminaTop = std::max(staminaTop, static_cast<double>(t.stamina));
        gapTop = std::max(gapTop, t.gap);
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
    if (other) {
        Trace(w, a.otherTrace, d, PlayerMetres, stamina, staminaTop, kStaminaBand, winner, false);
        Trace(w, a.otherTrace, d, PlayerMetres, gap, gapTop, kGapBand, winner, false);
        Trace(w, a.otherTrace, d, PlayerMetres, lane, 160, kLaneBand, winner, false);
        // Its whips, its run home, as blue marks under the ride band.
        for (const TracePoint& t : a.otherTrace) {
            if (!t.whip) continue;
            const int x = AxisX(t.distance, d);
            present::WindowFilledBox(w, x - 1, kRideBand.bottom + 2, x + 1, kRideBand.bottom + 5, winner);
        }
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
    // A kept ride's page has no result screen behind it: it leaves for the title.
    Label(w, r.toTitle ? Tr(game, "A・Esc・クリック：タイトルへ") : Tr(game, "A・Esc・クリック：結果に戻る"),
          9, grey, 470, 464);
    Label(w,
          other    ? (a.other == OtherRide::Best ? Tr(game, "赤線：今回　青線：ベスト")
                                                 : Tr(game, "赤線：今回　青線：選んだ騎乗"))
          : !rival ? Tr(game, "赤線：あなた")
          : won    ? Tr(game, "赤線：あなた　青線：2着馬")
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
