// Recording every race and playing it back through the race's own tick.
#include "race/race_replay.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/game.hpp"
#include "core/switchboard.hpp"
#include "data/calendar.hpp"
#include "prep/field_assembly.hpp"
#include "present/music.hpp"
#include "present/primitives.hpp"
#include "race/race_layout.hpp"
#include "race/race_tick.hpp"
#include "race/race_view.hpp"
#include "screens/screens.hpp"

namespace zarvo::race {

namespace {

// The result screen's hint, in the empty band between the table and the button.
constexpr std::string_view kHint = Mark("R：リプレイ　A：レース分析");
constexpr int kHintTop = 412;

const data::RaceEntry& CurrentRace(const Game& game) {
    return game.tables.Race(game.state.SelectedScenario, game.state.RaceIndex);
}

// Returns the untranslated text; the caller passes it through Tr.
std::string_view SpeedMark(ReplaySpeed speed) {
    switch (speed) {
        case ReplaySpeed::Half:
            return Mark("リプレイ ½×");
        case ReplaySpeed::Fast:
            return Mark("リプレイ 4×");
        case ReplaySpeed::Normal:
            break;
    }
    return Mark("リプレイ 1×");
}

// Speed changes only the wait between ticks. Each step is still one whole race tick, so the
// outcome is the same at every speed.
std::uint32_t StepMs(ReplaySpeed speed) {
    switch (speed) {
        case ReplaySpeed::Half:
            return 2 * kRaceTickMs;
        case ReplaySpeed::Fast:
            return kFastReplayTickMs;
        case ReplaySpeed::Normal:
            break;
    }
    return kRaceTickMs;
}

// Stops at the ends: Half, Normal, Fast, and then Fast again. Slower mirrors it.
ReplaySpeed Faster(ReplaySpeed speed) {
    return speed == ReplaySpeed::Half ? ReplaySpeed::Normal : ReplaySpeed::Fast;
}

ReplaySpeed Slower(ReplaySpeed speed) {
    return speed == ReplaySpeed::Fast ? ReplaySpeed::Normal : ReplaySpeed::Half;
}

void DrawReplayMark(Game& game) {
    ReplayKeeper& r = race::Keeper(game);
    present::Window& w = game.window;
    const present::Rect& box = kReplayMarkBox;
    // Puts back the clean background first, or a new speed or pause text would be printed over the
    // old one. The screen mode and `paused` are read here, so callers set them before calling.
    present::Blit(w.image, box.left, box.top, box.Width(), box.Height(), r.markUnder, 0, 0);
    w.MarkDirty(box);
    if (game.state.ScreenMode == ScreenMode::ReplayEnd) {
        // Over the mark's place, so the race's last frame stays as it was shown.
        present::DrawPanel(w, box.left, box.top, box.right - 1, box.bottom - 1);
        present::PrintAt(w, Tr(game, "リプレイ終了"), 14, present::kWhite, box.left + 8, box.top + 8);
        present::PrintAt(w, Tr(game, "A：レース分析"), 10.5, present::kYellow, box.left + 8, box.top + 34);
        present::PrintAt(w, Tr(game, "Esc・クリック：タイトルへ"), 10.5, present::kLightGrey, box.left + 8,
                         box.top + 54);
        return;
    }
    present::PrintOutlined(w, Tr(game, SpeedMark(r.speed)), 14, present::kWhite, box.left + 6, box.top + 4);
    if (game.paused) {
        const int x =
            box.left + 12 + w.GothicFont().Measure(Tr(game, SpeedMark(r.speed)), present::PointsToPixels(14));
        present::PrintOutlined(w, Tr(game, "停止中"), 14, present::kYellow, x, box.top + 4);
    }
    present::PrintOutlined(w, Tr(game, "Space：速さ　Esc：戻る"), 10.5, present::kLightGrey, box.left + 6,
                           box.top + 28);
    present::PrintOutlined(w, Tr(game, "↑↓：½×～4×　←→：5秒"), 10.5, present::kLightGrey, box.left + 6,
                           box.top + 46);
    // A kept ride has no result screen to analyse it from.
    present::PrintOutlined(w, r.toTitle ? Tr(game, "P：一時停止　A：レース分析") : Tr(game, "P：一時停止"),
                           10.5, present::kLightGrey, box.left + 6, box.top + 64);
}

// The race screen as it stood at the start, and the generator as the first tick found it. The
// result screen has moved the career on to its next race; the screen shows the recorded one.
void SetUpReplay(Game& game) {
    GameState& s = game.state;
    ReplayKeeper& r = race::Keeper(game);
    RaceModel& m = r.play;
    Field& f = m.field;
    present::SuspendMusic(game.music);
    // The replay runs in the keeper's own model, and `start` stays untouched so that the same race
    // can be played again.
    f = r.start;
    m.random = Random{};
    // DrawRaceScreen is handed this generator, so it has to start from the words saved before the
    // race screen was drawn. The state left afterwards is what the first tick needs, and is saved
    // as `firstTick` for seeking.
    m.random.SetWords(r.data.raceGenerator);
    m.difficulty = r.data.difficulty;
    DrawRaceScreen(game, f, m.random, game.tables.Race(r.data.scenario, r.data.raceIndex));
    r.firstTick = m.random.Words();
    r.seekFrom = f;
    // Both pictures are taken before the mark is drawn. Otherwise the mark would be part of its
    // own background and of the gate picture that a seek to tick 0 restores.
    r.gate = game.window.image;
    const present::Rect& box = kReplayMarkBox;
    r.markUnder.Resize(box.Width(), box.Height());
    present::Blit(r.markUnder, 0, 0, box.Width(), box.Height(), game.window.image, box.left, box.top);
    present::PlayEffect(game.music, present::kStartEffect);
    const std::uint32_t now = game.Now();
    s.LastTick = now;
    // Set after `seekFrom` was copied, so that copy holds an old start time; SeekReplay therefore
    // carries the live one across.
    f.RaceStartTime = now;
    f.RaceSoundStage = RaceSound::None;
    r.next = 0;
    r.speed = ReplaySpeed::Normal;
    r.lastStep = now;
    DrawReplayMark(game);
    // Last, because seeking and the replay keys act only in this mode, and need all of the above
    // in place.
    s.ScreenMode = ScreenMode::Replay;
}

}  // namespace

// Made on first use and kept by the game, so callers need no set-up and all share one keeper.
ReplayKeeper& Keeper(Game& game) {
    if (!game.replay) game.replay = std::make_shared<ReplayKeeper>();
    return *game.replay;
}

// Has to run just before the field is assembled: PlayReplayFile seeds a generator with these words
// and assembles the same field from it.
void NoteFieldGenerator(Game& game) {
    race::Keeper(game).data.fieldGenerator = game.random.Words();
}

// Call before the race screen is drawn, since SetUpReplay restores `raceGenerator` at that same
// point. StartRecording follows once the screen is drawn and before the first tick.
void BeginRecording(Game& game) {
    const GameState& s = game.state;
    const Field& f = FieldOf(game);
    ReplayKeeper& r = race::Keeper(game);
    // The previous race's data is overwritten from here on, so it can no longer be replayed.
    r.available = false;
    r.data.raceGenerator = game.random.Words();
    r.data.scenario = s.SelectedScenario;
    r.data.raceIndex = s.RaceIndex;
    r.data.horse = s.SelectedHorse;
    r.data.difficulty = s.Difficulty;
    r.data.distance = static_cast<std::uint16_t>(f.RaceDistance);
    r.data.finalRace = CurrentRace(game).ClearCondition == data::kFinalRace;
    r.data.place = 0;
    r.data.version = kReplayVersion;
    r.data.runners = 0;
    r.data.finishOrder = {};
    // Saved with the replay because a field assembled anew from the file needs these values put
    // back; PlayKeptReplay does that.
    for (std::size_t i = 0; i < r.data.stepCarry.size(); ++i) r.data.stepCarry[i] = f.StepCarry[i];
    // Reserved once: recording a tick never allocates.
    r.data.commands.reserve(kMaxReplayTicks);
    r.data.commands.clear();
}

// Copies the whole field as the first tick will find it; a replay of the race just run starts from
// this copy instead of assembling the field again.
void StartRecording(Game& game) {
    ReplayKeeper& r = race::Keeper(game);
    r.firstTick = game.random.Words();
    r.start = FieldOf(game);
    r.recording = true;
    r.playerTicks = 0;
}

void RecordTick(Game& game, const RideCommand& command) {
    ReplayKeeper& r = race::Keeper(game);
    if (!r.recording) return;
    if (r.data.commands.size() >= kMaxReplayTicks) {
        r.recording = false;  // a race this long cannot be a real one; keep nothing of it
        return;
    }
    // Looks at the place before adding this tick's command, so the count covers only the ticks
    // already recorded: with 723 commands stored and the place now set, the time is 723. The zero
    // test keeps the first such count.
    const Field& f = FieldOf(game);
    if (r.playerTicks == 0 && f.Place[f.PlayerSlot] != 0)
        r.playerTicks = static_cast<std::uint16_t>(r.data.commands.size());
    r.data.commands.push_back(PackCommand(command));
}

void FinishRecording(Game& game) {
    ReplayKeeper& r = race::Keeper(game);
    // Also the way out for a race that overran the limit: it gets no best, no file and no replay.
    if (!r.recording) return;
    r.recording = false;
    r.available = true;
    const Field& f = FieldOf(game);
    r.data.place = static_cast<std::uint8_t>(f.Place[f.PlayerSlot]);
    r.data.runners = static_cast<std::uint8_t>(f.LastRunner + 1);
    for (int k = 0; k <= f.LastRunner; ++k)
        r.data.finishOrder[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(f.FinishOrder[k]);
    // RecordTick sees a finish only on a later tick. When none follows, as when the player is last
    // over the line, the whole race is the player's time.
    if (r.playerTicks == 0) r.playerTicks = static_cast<std::uint16_t>(r.data.commands.size());
    // After the place is filled in, which it reads, and before the replay is saved, so a first
    // load that rebuilds from the folder does not meet this race there.
    NoteRecordedRide(game, r.playerTicks);
    // Without a folder, or when saving fails, the race can still be replayed from memory, as
    // `available` is already set.
    if (r.folder.empty()) return;
    std::string problem;
    r.lastSaved = SaveReplay(r.folder, r.data, r.keep, &problem);
    if (r.lastSaved.empty() && !r.saveWarned) {
        std::fprintf(stderr, "zarvo: cannot save the race's replay in %s (%s)\n", r.folder.c_str(),
                     problem.c_str());
        r.saveWarned = true;
    }
}

// Call once the result screen is complete: BackToResult restores this picture and these buttons
// instead of building the screen again. The hint is printed first so that it is in the picture.
void KeepResultScreen(Game& game) {
    ReplayKeeper& r = race::Keeper(game);
    present::Window& w = game.window;
    if (r.available) {
        // Small grey text, centred in the band no runner's row reaches; the rim keeps it
        // readable on the snow and the sky.
        const double points = 10.5;
        const std::string_view hint = Tr(game, kHint);
        const int width = w.GothicFont().Measure(hint, present::PointsToPixels(points));
        present::PrintOutlined(w, hint, points, present::kLightGrey, (present::kWindowWidth - width) / 2,
                               kHintTop);
    }
    if (!w.Headless()) r.resultImage = w.image;
    r.resultButtons = w.buttons;
}

// True tells the caller the key was used. Whether there is a race to replay is tested in
// StartReplay.
bool ResultKey(Game& game, int key) {
    if (key == 'R') RequestScreen(game, ScreenMode::Replay);
    if (key == 'A') RequestScreen(game, ScreenMode::Analysis);
    return key == 'R' || key == 'A';
}

void StartReplay(Game& game) {
    ReplayKeeper& r = race::Keeper(game);
    if (!r.available || game.state.ScreenMode != ScreenMode::Result) return;
    // Leaves Result at once, so a second call before the replay is set up fails the test above.
    game.state.ScreenMode = ScreenMode::Building;
    r.toTitle = false;
    r.source.clear();
    SetUpReplay(game);
}

void ReplayTick(Game& game) {
    ReplayKeeper& r = race::Keeper(game);
    const std::uint32_t now = game.Now();
    // Unsigned subtraction stays right when the clock wraps round. Since `lastStep` becomes `now`,
    // a late call runs one tick and does not catch up with a burst.
    if (now - r.lastStep < StepMs(r.speed)) return;
    r.lastStep = now;
    RaceModel& m = r.play;
    // `next` is the number of ticks played: it rises as the command is taken, so it can be
    // compared with the recorded length below. A command that cannot be unpacked is played as a
    // default one.
    const bool finished = r.next < r.data.commands.size() &&
                          StepRace(game, m.field, m.random, m.difficulty,
                                   UnpackCommand(r.data.commands[r.next++]).value_or(RideCommand{}));
    // Ends on whichever comes first, the race being over or the commands running out. A replay
    // without commands ends on its first step.
    if (finished || r.next >= r.data.commands.size()) {
        // Run to its end (not cut short by a key): it must end as it was recorded.
        if (const std::string difference = OutcomeDifference(r.data, r.next, m.field); !difference.empty()) {
            std::fprintf(stderr, "zarvo: the replay%s%s no longer ends as it was recorded: %s\n",
                         r.source.empty() ? " of the last race" : " ", r.source.c_str(), difference.c_str());
            r.desynchronised = true;
        }
        game.window.Refresh();
        if (r.offerAtEnd) {
            OfferAfterReplay(game);
        } else {
            EndReplay(game);
        }
        return;
    }
    game.window.Refresh();
}

namespace {

// Back to the result screen it was asked from, or to the title from a kept ride's.
void LeaveAnalysis(Game& game) {
    ReplayKeeper& r = race::Keeper(game);
    if (!r.toTitle) {
        RequestBuild(game, BackToResult);
        return;
    }
    r.toTitle = false;
    r.offerAtEnd = false;
    // The keeper's data is the file's race, not one just ridden, so a result screen must not offer
    // it as the last race.
    r.available = false;
    RequestScreen(game, ScreenMode::Title);
}

}  // namespace

// Esc here goes back to the result screen, not to the title.
bool ReplayKey(Game& game, int key) {
    // Read once, so a key that ends the replay is not handled again under the mode it leads to.
    const ScreenMode mode = game.state.ScreenMode;
    if (mode == ScreenMode::Replay) {
        ReplayKeeper& r = race::Keeper(game);
        // The keys below work from the speed before this press. Space goes from Half straight to
        // Fast, and then toggles between Fast and Normal.
        const ReplaySpeed speed = r.speed;
        if (key == ' ') r.speed = speed == ReplaySpeed::Fast ? ReplaySpeed::Normal : ReplaySpeed::Fast;
        if (key == platform::kKeyUp) r.speed = Faster(speed);
        if (key == platform::kKeyDown) r.speed = Slower(speed);
        if (r.speed != speed) {
            DrawReplayMark(game);
            game.window.Refresh();
        }
        // The tick just shown is counted from: back five seconds from tick 10 is the gate.
        if (key == platform::kKeyLeft) SeekReplay(game, r.next > kSeekTicks ? r.next - kSeekTicks : 0);
        if (key == platform::kKeyRight) SeekReplay(game, r.next + kSeekTicks);
        if (key == platform::kKeyEscape) EndReplay(game);
        // Only for a kept ride; after a race of the player's own, the result screen offers the
        // analysis. The chime ends the hoofbeats, which OfferAfterReplay has already done in the
        // ReplayEnd case.
        if (key == 'A' && r.toTitle) {
            present::PlayEffect(game.music, present::kChimeEffect);
            CloseCourseMap(game.window);
            RequestScreen(game, ScreenMode::Analysis);
        }
    } else if (mode == ScreenMode::ReplayEnd) {
        if (key == 'A') {
            CloseCourseMap(game.window);
            RequestScreen(game, ScreenMode::Analysis);
        }
        if (key == platform::kKeyEscape || key == platform::kKeyReturn) EndReplay(game);
    } else if (mode == ScreenMode::Analysis) {
        if (key == 'A' || key == platform::kKeyEscape) LeaveAnalysis(game);
    }
    return true;
}

// The mark shows whether the game is paused, and no tick redraws it, so a change of pause has to.
void ReplayPaused(Game& game) {
    if (game.state.ScreenMode != ScreenMode::Replay) return;
    DrawReplayMark(game);
    game.window.Refresh();
}

void ReplayRelease(Game& game, int) {
    if (game.state.ScreenMode == ScreenMode::Replay || game.state.ScreenMode == ScreenMode::ReplayEnd)
        EndReplay(game);
    if (game.state.ScreenMode == ScreenMode::Analysis) LeaveAnalysis(game);
}

void EndReplay(Game& game) {
    GameState& s = game.state;
    // Out of the replay modes first, so ReplayRelease's second test cannot match and no further
    // seek is accepted while the next screen is pending.
    s.ScreenMode = ScreenMode::Building;
    // Ends the hoofbeats' loop.
    present::PlayEffect(game.music, present::kChimeEffect);
    game.window.SetCursorHidden(false);
    CloseCourseMap(game.window);
    if (race::Keeper(game).toTitle) {
        race::Keeper(game).toTitle = false;
        race::Keeper(game).offerAtEnd = false;
        // The data came from a file, so it must not pass for the race of a later result screen.
        race::Keeper(game).available = false;
        RequestScreen(game, ScreenMode::Title);
        return;
    }
    // Undoes the suspension made in SetUpReplay; only the way back to the result screen gets here.
    present::ResumeMusic(game.music, game.Now());
    RequestBuild(game, BackToResult);
}

void OfferAfterReplay(Game& game) {
    // The hoofbeats end with the chime; the pointer is back for the click.
    present::PlayEffect(game.music, present::kChimeEffect);
    game.window.SetCursorHidden(false);
    // Set before drawing, as it is what makes DrawReplayMark show the end panel. The course map
    // stays open until a key or click leaves this mode.
    game.state.ScreenMode = ScreenMode::ReplayEnd;
    DrawReplayMark(game);
    game.window.Refresh();
}

// Ticks cannot be run backwards, so each seek, forward or back, starts again from the gate with
// the field and generator saved there. The ticks in between run without drawing, and only the one
// reached is shown.
void SeekReplay(Game& game, std::size_t tick) {
    ReplayKeeper& r = race::Keeper(game);
    RaceModel& m = r.play;
    Field& f = m.field;
    // An empty list has to be refused here, or the size less one below would wrap to a huge
    // number.
    if (game.state.ScreenMode != ScreenMode::Replay || r.data.commands.empty()) return;
    // The last tick stays for the replay's own step, which ends it and checks its outcome.
    tick = std::min(tick, r.data.commands.size() - 1);
    if (tick == r.next) return;
    // Read before the field is overwritten; the start time and the sound belong to this playback,
    // not to the saved field.
    const std::uint32_t startTime = f.RaceStartTime;
    const bool inStretch = f.RaceSoundStage == RaceSound::FinalStretch;
    const RaceSound sound = f.RaceSoundStage;
    f = r.seekFrom;
    m.random.SetWords(r.firstTick);
    StepResult step;
    for (std::size_t k = 0; k < tick; ++k)
        step = m.Step(game.tables, UnpackCommand(r.data.commands[k]).value_or(RideCommand{}));
    if (tick > 0) {
        DrawRaceTick(game, f, step);
    } else {
        // At tick 0 there is no step result to draw from, so the saved gate picture is used. The
        // course map is a picture of its own and is redrawn separately.
        game.window.image = r.gate;
        game.window.MarkDirty();
        DrawCourseMap(game, f, f.DistanceRun[f.PlayerSlot]);
    }
    r.next = tick;
    f.RaceStartTime = startTime;
    f.RaceSoundStage = sound;
    // The hoofbeats of the part of the race reached.
    const bool stretch = f.DistanceRun[f.PlayerSlot] > f.RaceDistance - 480;
    if (stretch != inStretch && sound != RaceSound::None) {
        f.RaceSoundStage = stretch ? RaceSound::FinalStretch : RaceSound::Gallop;
        present::PlayEffect(game.music, stretch ? present::kStretchEffect : present::kGallopEffect);
    }
    // Gives the tick now shown a full interval before the next.
    r.lastStep = game.Now();
    DrawReplayMark(game);
    game.window.Refresh();
}

void BackToResult(Game& game) {
    ReplayKeeper& r = race::Keeper(game);
    present::Window& w = game.window;
    // Copied, not moved, so the result screen can be restored again after another replay or
    // analysis.
    w.image = r.resultImage;
    w.buttons = r.resultButtons;
    w.SetCursorHidden(false);
    w.MarkDirty();
    w.Refresh();
    game.state.ScreenMode = ScreenMode::Result;
}

// Returns an empty string when the race fits. The indices are tested before the table is read with
// them, and the distance catches a calendar that has another race in the same slot.
std::string ReplayRaceProblem(const data::GameTables& tables, const ReplayData& replay) {
    if (replay.scenario >= 6 || replay.raceIndex >= 10 ||
        tables.Race(replay.scenario, replay.raceIndex).Distance != replay.distance) {
        return "its race is not in this game's calendar";
    }
    return {};
}

// Compares from coarse to fine and names the first difference; empty means the same outcome. A
// race recorded over 720 ticks but over after 700 reads "the race was over after 720 ticks, now
// after 700".
std::string OutcomeDifference(const ReplayData& replay, std::size_t ticks, const Field& f) {
    const auto placeName = [](int place) {
        return place == 0 ? std::string("not finished") : "place " + std::to_string(place);
    };
    const int place = f.Place[f.PlayerSlot];
    // LastRunner is an index: with 12 runners it is 11, and the race is over at the twelfth
    // finish.
    const bool over = f.FinishedCount > f.LastRunner;
    if (!over || ticks != replay.commands.size()) {
        return "the race was over after " + std::to_string(replay.commands.size()) + " ticks, now " +
               (over ? "after " + std::to_string(ticks) : "not after " + std::to_string(ticks));
    }
    if (place != replay.place) return placeName(replay.place) + " then, " + placeName(place) + " now";
    if (replay.runners == 0) return {};  // a version 1 file: the place is all it knows
    // Must precede the order check, which relies on both sides having the same number of runners.
    if (replay.runners != f.LastRunner + 1) {
        return std::to_string(replay.runners) + " runners then, " + std::to_string(f.LastRunner + 1) + " now";
    }
    for (int k = 0; k < replay.runners; ++k) {
        if (replay.finishOrder[static_cast<std::size_t>(k)] != f.FinishOrder[k]) {
            return "another finishing order (from place " + std::to_string(k + 1) + " on)";
        }
    }
    return {};
}

namespace {

// The field of the file's race is drawn, and the input that came meanwhile dropped: the race
// runs again.
void PlayKeptReplay(Game& game) {
    Field& f = FieldOf(game);
    ReplayKeeper& r = race::Keeper(game);
    // The field was assembled afresh, so what the recorded race had carried into its start is put
    // back before `start` is copied from it.
    for (std::size_t i = 0; i < r.data.stepCarry.size(); ++i) f.StepCarry[i] = r.data.stepCarry[i];
    f.RideInput = Ride::OwnPace;
    f.UrgeCount = 0;
    r.start = f;
    r.available = false;
    r.toTitle = true;
    SetUpReplay(game);
}

}  // namespace

bool PlayReplayFile(Game& game, const ReplayData& replay, std::string& error) {
    GameState& s = game.state;
    // Both checks come before any change to the game, so a refused replay leaves the state as it
    // was. On success `error` is left empty.
    if (error = ReplayRaceProblem(game.tables, replay); !error.empty()) return false;
    // Drawn from a generator of its own, as the replay runs: the game's is left as it was.
    Random random;
    if (!random.SetWords(replay.fieldGenerator)) {
        error = "its generator has no state";
        return false;
    }
    s.ScreenMode = ScreenMode::Building;
    // These stay set to the file's race when the replay ends; nothing here restores the earlier
    // choice.
    s.SelectedScenario = replay.scenario;
    s.RaceIndex = replay.raceIndex;
    s.SelectedHorse = replay.horse;
    s.Difficulty = replay.difficulty;
    prep::AssembleField(game, random);
    // PlayKeptReplay reads everything from the keeper, so the data must be in place before it is
    // queued.
    race::Keeper(game).data = replay;
    ContinueAfterEvents(game, PlayKeptReplay);
    return true;
}

}  // namespace zarvo::race
