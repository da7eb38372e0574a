// The epilogue: captions and six replays of historic races, then the credits.
#include "epilogue/epilogue.hpp"

#include <string>

#include "core/game.hpp"
#include "core/race_field.hpp"
#include "core/switchboard.hpp"
#include "epilogue/epilogue_steps.hpp"
#include "epilogue/historic_races.hpp"
#include "epilogue/replay.hpp"
#include "prep/runner_sprites.hpp"
#include "present/art/frame_table.hpp"
#include "present/music.hpp"
#include "present/primitives.hpp"
#include "screens/screens.hpp"

namespace zarvo {
namespace epilogue {
namespace {

using present::art::kCellHeight;
using present::art::kCellWidth;
constexpr int kBandTop = 180;

// The historic runners are the epilogue's own: the race's field stays as the last race left it.
void SetUpEpisode(Game& game, const Episode& episode) {
    race::PerRunner<data::HorseRecord> runners{};
    for (int r = 0; r < episode.RunnerCount; ++r) data::ParseHorseRecord(runners[r], episode.Records[r]);
    // The caps follow the historic field's own size: fields of up to four runners are all white.
    prep::ComposeRunnerSprites(game, runners, episode.RunnerCount - 1);
}

// The replay's runners are read from the episode's table as it is drawn.
void SetUpReplay(EpilogueCounters& c, int episode) {
    c.ReplayEpisode = episode;
}

void PrintCaption(Game& game, std::string_view japanese, int grey) {
    present::Window& w = game.window;
    const std::string_view caption = Tr(game, japanese);
    const int x = CaptionLeft(present::MeasureCaption(w, caption));
    present::PrintAt(w, caption, 24, present::MakeRgb(grey, grey, grey), x, kCaptionTop);
}

// One tick of a caption phase; true when the phase is over.
bool CaptionTick(Game& game, std::string_view caption, int t) {
    if (t == kCaptionTicks - 1) return true;
    const int grey = CaptionGrey(t);
    if (grey >= 0) PrintCaption(game, caption, grey);
    return false;
}

void DrawReplayFrame(Game& game, int t) {
    GameState& s = game.state;
    present::Window& w = game.window;
    // The turf does not scroll: the same 320 x 120 piece twice side by side.
    present::Blit(w.image, 0, kBandTop, 320, 120, s.BackSurface, 0, 30);
    present::Blit(w.image, 320, kBandTop, 320, 120, s.BackSurface, 0, 30);
    const Episode& episode = HistoricEpisode(EpilogueCountersOf(game).ReplayEpisode);
    const std::string_view order = episode.ReplayOrder;
    for (std::size_t k = 0; k + 1 < order.size(); k += 2) {
        const int slot = (order[k] - '0') * 10 + (order[k + 1] - '0');
        const ReplayRunner& r = episode.Replay[static_cast<std::size_t>(slot)];
        const int x = ReplayX(r.StartX, r.EndX, t);
        const int row = ReplayPoseRow(r.Action, (t + static_cast<int>(k / 2)) % 4);
        present::MaskedDraw(w.image, x, r.Top, kCellWidth, kCellHeight, s.SheetSurface,
                            kCellWidth * (slot + 1), kCellHeight * row, s.SheetSurface, 0, kCellHeight * row);
    }
    if (t < 20) {
        // The curtain opens from the middle of the band.
        present::FillBox(w.image, 0, kBandTop, 639, 240 - 3 * t, present::kBlack);
        present::FillBox(w.image, 0, 299, 639, 242 + 3 * t, present::kBlack);
    }
    w.Refresh();
}

// One tick of a replay phase; true when the phase is over.
bool ReplayTick(Game& game, int t) {
    present::Window& w = game.window;
    if (t >= 1 && t <= kReplayMotionTicks) {
        DrawReplayFrame(game, t);
    } else if (t >= 80 && t <= 99) {
        // The curtain closes from the middle outwards.
        present::FillBox(w.image, 0, 477 - 3 * t, 639, 3 * t + 2, present::kBlack);
        w.Refresh();
    } else if (t == kReplayTicks - 1) {
        return true;
    }
    return false;
}

void NextStep(EpilogueCounters& c) {
    ++c.EpilogueStep;
    c.StepTicks = 0;
}

}  // namespace

StepKind KindOfStep(int step) {
    if (step == kCreditsStep) return StepKind::Credits;
    if (step >= kIdleStep) return StepKind::Idle;
    if (step >= 2 && step <= 25) {
        switch ((step - 2) % 4) {
            case 0:
                return StepKind::EpisodeSetUp;
            case 1:
                return StepKind::Caption;
            case 2:
                return StepKind::ReplaySetUp;
            default:
                return StepKind::Replay;
        }
    }
    // 0, 26, 28, 30 choose a caption; 1, 27, 29, 31 show it.
    return step % 2 == 0 ? StepKind::SetUp : StepKind::Caption;
}

int EpisodeOfStep(int step) {
    return (step - 2) / 4;
}

std::string_view CaptionOfStep(int step) {
    switch (step) {
        case 1:
            return Mark("いくつもの人知を超えた名勝負");
        case 27:
            return Mark("主役の唯一のパートナーであり、");
        case 29:
            return Mark("真実を知る唯一の歴史の証人。");
        case 31:
            return Mark("それが、ジョッキー。");
        default:
            return HistoricEpisode(EpisodeOfStep(step)).Caption;
    }
}

}  // namespace epilogue

void EpilogueScreen(Game& game) {
    BeginScreen(game);
    game.window.Refresh();
    present::PlayMusic(game.music, game.Now(), "Bgm_01.dat");
    game.window.Refresh();
    EndScreen(game, ScreenMode::Epilogue);
    // The replayed race is chosen afresh before each replay.
    epilogue::EpilogueCounters& c = epilogue::EpilogueCountersOf(game);
    c.EpilogueStep = 0;
    c.StepTicks = 0;
}

void EpilogueTick(Game& game) {
    using namespace epilogue;
    EpilogueCounters& c = EpilogueCountersOf(game);
    const int step = c.EpilogueStep;
    const int t = c.StepTicks;
    switch (KindOfStep(step)) {
        case StepKind::SetUp:
            game.window.Clear();
            NextStep(c);
            break;
        case StepKind::EpisodeSetUp:
            game.window.Clear();
            SetUpEpisode(game, HistoricEpisode(EpisodeOfStep(step)));
            NextStep(c);
            break;
        case StepKind::ReplaySetUp:
            game.window.Clear();
            SetUpReplay(c, EpisodeOfStep(step));
            NextStep(c);
            break;
        case StepKind::Caption:
            if (CaptionTick(game, CaptionOfStep(step), t)) {
                NextStep(c);
            } else {
                c.StepTicks = t + 1;
            }
            break;
        case StepKind::Replay:
            if (ReplayTick(game, t)) {
                NextStep(c);
            } else {
                c.StepTicks = t + 1;
            }
            break;
        case StepKind::Credits:
            ShowCredits(game);
            break;
        case StepKind::Idle:
            break;
    }
}

void EpilogueButton(Game& game, int index) {
    if (index == 0) RequestScreen(game, ScreenMode::Title);
}

}  // namespace zarvo
