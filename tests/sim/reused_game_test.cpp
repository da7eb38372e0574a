// zarvo-sim plays many careers on one started game. Each must go as it would on a game started
// afresh for it: the same places, the same races to the last recorded byte.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sim/career_sim.hpp"

namespace {

namespace fs = std::filesystem;
using zarvo::sim::HeadlessGame;
using zarvo::sim::Settings;
using zarvo::sim::Tally;

class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "zarvo-sim-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern + "/";
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// Every replay the games kept, by content: the names carry the time they were written.
std::vector<std::string> Replays(const std::string& folder) {
    std::vector<std::string> contents;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::sort(contents.begin(), contents.end());
    return contents;
}

struct Played {
    std::vector<Tally> careers;
    std::vector<std::string> replays;
};

bool SameTally(const Tally& a, const Tally& b) {
    for (int r = 0; r < zarvo::sim::kMaxRaces; ++r) {
        const auto& x = a.races[r];
        const auto& y = b.races[r];
        if (x.ridden != y.ridden || x.cleared != y.cleared || x.places != y.places || x.runners != y.runners)
            return false;
    }
    return a.careers == b.careers && a.complete == b.complete && a.gameEnd == b.gameEnd &&
           a.gameOver == b.gameOver && a.stuck == b.stuck;
}

constexpr long kCareers = 4;
const std::string kData = std::string(ZARVO_GAME_DIR) + "/Data";

Played OnFreshGames(const Settings& settings, const std::string& replays) {
    Played played;
    for (long k = 0; k < kCareers; ++k) {
        HeadlessGame game(kData, replays);
        EXPECT_TRUE(game.Started());
        played.careers.emplace_back();
        game.PlayCareer(settings, k, played.careers.back());
    }
    played.replays = Replays(replays);
    return played;
}

Played OnOneGame(const Settings& settings, const std::string& replays) {
    Played played;
    HeadlessGame game(kData, replays);
    EXPECT_TRUE(game.Started());
    for (long k = 0; k < kCareers; ++k) {
        played.careers.emplace_back();
        game.PlayCareer(settings, k, played.careers.back());
    }
    played.replays = Replays(replays);
    return played;
}

void ExpectSame(const Played& fresh, const Played& reused) {
    ASSERT_EQ(fresh.careers.size(), reused.careers.size());
    for (std::size_t k = 0; k < fresh.careers.size(); ++k) {
        EXPECT_TRUE(SameTally(fresh.careers[k], reused.careers[k])) << "career " << k;
    }
    EXPECT_FALSE(fresh.replays.empty());
    EXPECT_TRUE(fresh.replays == reused.replays)
        << fresh.replays.size() << " replays against " << reused.replays.size();
}

// A scenario cleared in one career opens nothing in the next; the short one is often won, the
// classic one runs into the world challenge; a fixed horse and the five in turn.
TEST(ReusedGame, CareersGoAsOnFreshGames) {
    if (!fs::exists(kData)) GTEST_SKIP() << "no generated Data folder";
    const Settings cases[] = {{0, 0, -1, 11}, {3, 2, -1, 5}, {4, 1, 2, 3}};
    for (const Settings& s : cases) {
        SCOPED_TRACE("scenario " + std::to_string(s.scenario) + ", difficulty " +
                     std::to_string(s.difficulty));
        ScratchFolder a;
        ScratchFolder b;
        ExpectSame(OnFreshGames(s, a.Path()), OnOneGame(s, b.Path()));
    }
}

// Single races after careers, and careers after single races, on the same game.
TEST(ReusedGame, RacesAloneGoAsOnFreshGames) {
    if (!fs::exists(kData)) GTEST_SKIP() << "no generated Data folder";
    const Settings s{1, 1, -1, 9};
    ScratchFolder a;
    ScratchFolder b;
    Played fresh;
    for (long k = 0; k < kCareers; ++k) {
        HeadlessGame game(kData, a.Path());
        fresh.careers.emplace_back();
        game.PlayRace(s, 2, k, fresh.careers.back());
    }
    fresh.replays = Replays(a.Path());
    HeadlessGame warmed(kData, b.Path());
    Tally ignored;
    warmed.PlayCareer(s, 99, ignored);
    for (const auto& entry : fs::directory_iterator(b.Path())) fs::remove(entry.path());
    Played reused;
    for (long k = 0; k < kCareers; ++k) {
        reused.careers.emplace_back();
        warmed.PlayRace(s, 2, k, reused.careers.back());
    }
    reused.replays = Replays(b.Path());
    ExpectSame(fresh, reused);
}

}  // namespace
