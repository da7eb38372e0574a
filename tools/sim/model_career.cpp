#include "sim/model_career.hpp"

#include "model/career_rules.hpp"
#include "model/field_draw.hpp"
#include "model/race_step.hpp"
#include "model/random.hpp"
#include "rider/riding_strategy.hpp"

namespace zarvo::sim {
namespace {

// The draws of the game's generator from a career's seed to its end, as the screens take them
// (a screen's background is one draw, drawn or not):
//   the scenario selection's background; the horse selection's;
//   for every race: the race card's field (DrawRunners) and its background; the race screen's
//   background, then every tick of the race (StepField); the result's background.
// The title's background comes before the seed and the career end's after the last race, so
// neither reaches the tallies. Between the races the screens keep one field: what a runner
// carries from one race to the next (StepCarry) goes on with it.
constexpr int kMaxTicks = 6000;  // a race longer than this did not end

void DrawBackground(Random& random) {
    random.Draw(career::kBackgroundPictures);
}

struct Career {
    const data::GameTables& tables;
    const Settings& settings;
    int horse = 0;
    race::Field field{};
    Random random;
    career::CareerPlace place;

    Career(const data::GameTables& t, const Settings& s, long k)
        : tables(t), settings(s), horse(CareerHorse(s, k)), random(CareerSeed(s, k)) {
        DrawBackground(random);  // the scenario selection
        // The horse selection reads the scenario's horses into the first slots.
        for (int i = 0; i < data::kRideablePerScenario; ++i)
            data::ParseHorseRecord(field.Runners[static_cast<std::size_t>(i)],
                                   tables.Rideable(s.scenario, i));
        DrawBackground(random);
    }

    // The race card of the race the career is at.
    void Card() {
        race::DrawRunners(field, random, tables, settings.scenario, place.RaceIndex, horse);
        DrawBackground(random);
    }

    // The race start and the scripted rider to the line; false when the race did not end.
    bool Ride() {
        DrawBackground(random);
        race::FollowCourseSection(field, field.DistanceRun[field.PlayerSlot]);
        field.RideInput = race::Ride::OwnPace;
        field.UrgeCount = 0;
        test::RidingStrategy strategy;
        test::WhipTiming timing;
        for (int tick = 0; tick < kMaxTicks; ++tick) {
            race::StepField(tables, field, random, settings.difficulty, timing.Pass(strategy.Next(field)));
            if (race::RaceOver(field)) return true;
        }
        return false;
    }

    // The result screen: the race counted and judged, the career moved on.
    RaceVerdict Result(Tally& tally, std::vector<RaceRecord>* log) {
        const int race = place.RaceIndex;
        const int p = field.Place[field.PlayerSlot];
        CountRace(tally, race, p, field.LastRunner + 1);
        DrawBackground(random);
        const RaceVerdict verdict = career::FinishRace(tables, settings.scenario, p, place);
        if (log != nullptr) log->push_back({race, p, verdict, field, random.Words()});
        return verdict;
    }
};

}  // namespace

void ModelCareers::PlayCareer(const Settings& settings, long k, Tally& tally, std::vector<RaceRecord>* log) {
    Career c(tables_, settings, k);
    ++tally.careers;
    for (;;) {
        const int race = c.place.RaceIndex;
        const bool final = career::IsFinalRace(tables_, settings.scenario, race);
        c.Card();
        if (!c.Ride()) {
            ++tally.stuck;
            return;
        }
        const RaceVerdict verdict = c.Result(tally, log);
        CountVerdict(tally, race, verdict, final, true);
        if (verdict != RaceVerdict::Cleared) return;
    }
}

void ModelCareers::PlayRace(const Settings& settings, int race, long k, Tally& tally,
                            std::vector<RaceRecord>* log) {
    Career c(tables_, settings, k);
    c.Card();  // the first race's card, left at once for the chosen race's
    c.place = {static_cast<std::uint8_t>(race), false};
    c.Card();
    ++tally.careers;
    if (!c.Ride()) {
        ++tally.stuck;
        return;
    }
    const RaceVerdict verdict = c.Result(tally, log);
    CountVerdict(tally, race, verdict, career::IsFinalRace(tables_, settings.scenario, race), false);
}

}  // namespace zarvo::sim
