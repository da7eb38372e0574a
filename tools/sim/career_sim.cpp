#include "sim/career_sim.hpp"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/shutdown.hpp"
#include "core/event_loop.hpp"
#include "core/game.hpp"
#include "core/race_field.hpp"
#include "core/save_file.hpp"
#include "core/switchboard.hpp"
#include "data/calendar.hpp"
#include "platform/fake_platform.hpp"
#include "race/race_replay.hpp"
#include "rider/scripted_rider.hpp"
#include "screens/screens.hpp"

namespace zarvo::sim {
namespace {

std::string MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zarvo-sim-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    return pattern + "/";
}

}  // namespace

struct HeadlessGame::Impl {
    std::string folder;
    platform::FakePlatform platform;
    Game game{platform};
    // What a freshly started game holds at its title, put back before each career so that
    // nothing of one (the progress it made, the fractions of a metre its runners carried)
    // reaches the next, without starting the game again.
    GameState stateAtTitle;
    race::Field fieldAtTitle;

    void KeepStateAtTitle() {
        stateAtTitle = game.state;
        fieldAtTitle = race::FieldOf(game);
    }

    void BackToStartedGame() {
        game.state = stateAtTitle;
        race::FieldOf(game) = fieldAtTitle;
        ShowTitle(game);
        Settle();
    }

    GameState& State() { return game.state; }

    // The screen the last press asked for, built as the loop builds it.
    void Settle() {
        ApplyScreenRequests(game);
        FinishBuilding(game);
    }

    // A menu button, as a click on it would press it.
    void Press(int index) {
        ButtonClick(game, index);
        Settle();
    }

    int VisibleResultButton() {
        for (int i = 0; i < 4; ++i) {
            if (game.window.buttons[i].visible) return i;
        }
        return -1;
    }

    void BackToTitle() {
        if (State().ScreenMode != ScreenMode::Title) {
            KeyRelease(game, platform::kKeyEscape, 0);
            Settle();
        }
    }

    // Title → difficulty → scenario → 決定 → horse → 決定: the card of the first race.
    bool ToFirstRaceCard(const Settings& settings, long k) {
        BackToStartedGame();
        game.random.Seed(CareerSeed(settings, k));
        Press(settings.difficulty);
        Press(settings.scenario);
        Press(9);
        Press(CareerHorse(settings, k));
        Press(9);
        return State().ScreenMode == ScreenMode::RaceCard;
    }

    // Race Start, then the scripted rider to the line. The race's place, or 0 when the race did
    // not end.
    int RideThisRace(Tally& tally, std::vector<RaceRecord>* log) {
        GameState& s = State();
        const race::Field& f = race::FieldOf(game);
        const int race = s.RaceIndex;
        Press(0);
        test::RidingStrategy rider;
        test::RideRace(game, rider);
        if (s.ScreenMode != ScreenMode::Result) {
            ++tally.stuck;
            BackToTitle();
            return 0;
        }
        const int place = f.Place[f.PlayerSlot];
        CountRace(tally, race, place, f.LastRunner + 1);
        if (log != nullptr) log->push_back({race, place, s.Verdict, f, game.random.Words()});
        return place;
    }
};

HeadlessGame::HeadlessGame(const std::string& dataFolder, const std::string& replayFolder)
    : impl_(std::make_unique<Impl>()) {
    race::Keeper(impl_->game).folder = replayFolder;
    race::Keeper(impl_->game).keep = 0;  // every race: the folder was asked for
    impl_->folder = MakeTempFolder();
    if (!dataFolder.empty()) {
        std::error_code ignored;
        std::filesystem::create_directory_symlink(std::filesystem::absolute(dataFolder),
                                                  impl_->folder + "Data", ignored);
    }
    // The first five scenarios cleared: the world challenge is offered, and there is no
    // first-run window to answer.
    std::ofstream(impl_->folder + kSaveFileName, std::ios::binary)
        << FormatSaveFile(Progress{1, 1, 1, 1, 1, 0});
    impl_->platform.folder = impl_->folder;
    impl_->game.window.SetHeadless(true);
    int exitCode = 0;
    started_ = StartUp(impl_->game, exitCode);
    FinishBuilding(impl_->game);
    started_ = started_ && impl_->game.state.ScreenMode == ScreenMode::Title;
    // The progress a career makes stays in that career: the file is neither merged back into
    // the next one nor written.
    impl_->game.saveBlocked = true;
    if (started_) impl_->KeepStateAtTitle();
}

HeadlessGame::~HeadlessGame() {
    std::error_code ignored;
    std::filesystem::remove_all(impl_->folder, ignored);  // the Data link goes, not what it points at
}

void HeadlessGame::PlayCareer(const Settings& settings, long k, Tally& tally, std::vector<RaceRecord>* log) {
    Impl& g = *impl_;
    GameState& s = g.State();
    if (!g.ToFirstRaceCard(settings, k)) {
        ++tally.stuck;
        g.BackToTitle();
        return;
    }
    ++tally.careers;
    while (s.ScreenMode == ScreenMode::RaceCard) {
        const int race = s.RaceIndex;
        const bool final = career::IsFinalRace(g.game.tables, settings.scenario, race);
        if (g.RideThisRace(tally, log) == 0) return;
        CountVerdict(tally, race, s.Verdict, final, true);
        g.Press(g.VisibleResultButton());
    }
    // The career end, or the epilogue after the world challenge: back to the title.
    if (s.ScreenMode == ScreenMode::CareerEnd) g.Press(0);
    g.BackToTitle();
}

void HeadlessGame::PlayRace(const Settings& settings, int race, long k, Tally& tally,
                            std::vector<RaceRecord>* log) {
    Impl& g = *impl_;
    GameState& s = g.State();
    if (!g.ToFirstRaceCard(settings, k)) {
        ++tally.stuck;
        g.BackToTitle();
        return;
    }
    // A new card for the chosen race, as the result screen builds it after a won race.
    s.RaceIndex = static_cast<std::uint8_t>(race);
    s.LostARace = false;
    RequestScreen(g.game, ScreenMode::RaceCard);
    g.Settle();
    ++tally.careers;
    const int place = g.RideThisRace(tally, log);
    if (place > 0) {
        const bool final = career::IsFinalRace(g.game.tables, settings.scenario, race);
        CountVerdict(tally, race, s.Verdict, final, false);
    }
    g.BackToTitle();
}

}  // namespace zarvo::sim
