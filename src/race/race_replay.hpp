// Every race is recorded as it is run, so the result screen can show it again tick for tick
// (R) and explain the ride (A), and the replay can be kept as a file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/race_field.hpp"
#include "core/texts.hpp"
#include "data/game_tables.hpp"
#include "model/race_step.hpp"
#include "present/surface.hpp"
#include "present/window.hpp"
#include "race/personal_bests.hpp"
#include "race/replay_file.hpp"
#include "race/replay_shelf.hpp"

namespace zarvo {
struct Game;
}

namespace zarvo::race {

// The replay's tick comes this often; at 1x it steps the race every fourth time.
inline constexpr unsigned kFastReplayTickMs = 25;
// Where a replay says it is one, its speed and its keys: over the background, clear of the race
// view, the panels and the race's name, so that the rest of every frame is the live race's.
inline constexpr present::Rect kReplayMarkBox{440, 6, 636, 88};
inline constexpr std::size_t kKeptReplays = 50;
// How far the arrow keys move a replay: five seconds of race.
inline constexpr std::size_t kSeekTicks = 50;

enum class ReplaySpeed : std::uint8_t { Half, Normal, Fast };

// One tick of the ride as the analysis page draws it.
struct TracePoint {
    std::int32_t distance = 0;  // the player's metres covered after the tick
    float stamina = 0;
    Ride ride = Ride::OwnPace;
    std::int16_t lane = 0;
    std::int32_t gap = 0;    // metres behind the leader (0 when leading)
    bool blocked = false;    // a runner right ahead in the same lane
    bool whip = false;       // a whip that took effect this tick
    std::uint8_t spurt = 0;  // whips taken so far, 0..2
    // The runner the ride is measured against: the winner, or the runner-up when the player won.
    std::int32_t rivalDistance = 0;
    float rivalStamina = 0;
    std::int16_t rivalLane = 0;
    std::int32_t rivalGap = 0;
};

// Another ride of the same race, drawn beside this one instead of the winner or the runner-up.
enum class OtherRide : std::uint8_t { None, Best, Marked };

struct RideAnalysis {
    std::vector<TracePoint> trace;
    int winnerSlot = 0;
    int rivalSlot = 0;  // whose traces the rival's fields hold
    int place = 0;
    int distance = 0;
    int staminaOutAt = -1;            // the player's metres covered when stamina ran out, -1 if never
    int ticks = 0;                    // race ticks until the player's horse crossed the line
    std::vector<std::string> advice;  // two or three lines

    // The player's best kept ride of this race, or the one marked on the shelf: the player's
    // horse in it, tick by tick (its rival fields unused), its place and time.
    OtherRide other = OtherRide::None;
    std::vector<TracePoint> otherTrace;
    int otherPlace = 0;
    int otherTicks = 0;
    int otherStaminaOutAt = -1;
    std::string otherProblem;  // why the ride to compare with could not be, said on the page
};

struct ReplayKeeper {
    // Where finished races are saved; empty: kept in memory only (tests, a game without a home).
    std::string folder;
    std::size_t keep = kKeptReplays;  // 0 keeps every file (the simulator's folder)
    std::string lastSaved;            // the file of the last race, for messages and tests
    bool saveWarned = false;

    ReplayData data;  // the race being recorded or the last one run
    bool recording = false;
    std::uint16_t playerTicks = 0;  // the tick the player's horse crossed the line on, 0 before
    RecordsKeeper bests;
    Shelf shelf;                 // while the shelf is open
    std::string compareWith;     // the shelf's ride (a file in `folder`) the analysis compares with
    bool available = false;      // a whole race is recorded: R and A work on the result screen
    GeneratorWords firstTick{};  // the generator at the race's first tick
    Field start;                 // the field at the race's first tick

    // The result screen as it was left, to come back to. The game's field and generator stay
    // as it left them: a replay and the analysis run races of their own.
    present::Surface resultImage;
    std::array<present::Button, present::kButtonCount> resultButtons{};

    // Playing back: the race shown, from `start` and `firstTick`.
    RaceModel play;
    std::size_t next = 0;
    ReplaySpeed speed = ReplaySpeed::Normal;
    Field seekFrom;         // the field as the replay's first tick finds it, to seek from
    present::Surface gate;  // and the screen then, without the mark
    std::uint32_t lastStep = 0;
    present::Surface markUnder;  // the background under the mark, to redraw it on a change of speed
    bool toTitle = false;        // a replay from a file goes back to the title at its end
    bool offerAtEnd = false;     // and first offers its analysis (`zarvo --replay`)
    std::string source;          // the file played, for messages; empty for the race just run
    // A replay ended otherwise than its race was recorded to (said on stderr when it did):
    // `zarvo --replay` then exits with status 1.
    bool desynchronised = false;
};

// The game's keeper, made on first use.
ReplayKeeper& Keeper(Game& game);

// Race card: the generator before the field is drawn.
void NoteFieldGenerator(Game& game);
// Race start, before its background is drawn, and once the race is about to run.
void BeginRecording(Game& game);
void StartRecording(Game& game);
// Every race tick; allocates nothing.
void RecordTick(Game& game, const RideCommand& command);
// When the last runner is placed: the replay is complete and saved.
void FinishRecording(Game& game);
// The end of the result screen's builder: its hint line, and the screen kept for coming back.
void KeepResultScreen(Game& game);

// Result screen keys: R and A (true when taken).
bool ResultKey(Game& game, int key);
void StartReplay(Game& game);
void ShowRideAnalysis(Game& game);
// The replay's tick and its keys and clicks; the analysis page's keys and clicks.
void ReplayTick(Game& game);
bool ReplayKey(Game& game, int key);
void ReplayRelease(Game& game, int button);
// The mark says whether the player has paused it.
void ReplayPaused(Game& game);
void EndReplay(Game& game);
// A replay asked for on the command line has ended: which key opens its analysis, which goes on
// to the title.
void OfferAfterReplay(Game& game);
// Moves the replay to its tick `tick` (at most the last but one): the race is run again from
// its start without drawing, and the tick reached is drawn as the race drew it.
void SeekReplay(Game& game, std::size_t tick);
void BackToResult(Game& game);

// Whether the game's calendar holds the replay's race: empty, or why not. Asked before any
// window opens.
std::string ReplayRaceProblem(const data::GameTables& tables, const ReplayData& replay);

// What differs between the race's end now (after `ticks` of the replay's commands) and as the
// replay recorded it; empty when it ends the same.
std::string OutcomeDifference(const ReplayData& replay, std::size_t ticks, const Field& field);

// Plays a replay from a file: the field is assembled again from its generator. False (with
// `error`) when the game's calendar does not hold the file's race.
bool PlayReplayFile(Game& game, const ReplayData& replay, std::string& error);

// Runs the recorded race again without drawing it and measures the ride, with the other ride of
// the same race it is compared with where the replays folder holds one; the game's state is
// left as it was.
RideAnalysis AnalyseRide(Game& game);
// A kept ride run again from its field's draw, measured the same way (its rival fields unused).
// False with `problem` when its race is not in the calendar or it no longer ends as recorded.
bool MeasureKeptRide(Game& game, const ReplayData& replay, RideAnalysis& ride, std::string& problem);
// The advice lines for a measured ride.
// In the language of `texts` (Japanese by default).
std::vector<std::string> RideAdvice(const RideAnalysis& analysis, int raceDistance,
                                    const Texts& texts = Texts{});

}  // namespace zarvo::race
