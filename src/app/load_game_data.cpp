#include "app/load_game_data.hpp"

#include "core/game.hpp"
#include "core/surfaces.hpp"
#include "data/calendar.hpp"
#include "data/rosters.hpp"
#include "present/primitives.hpp"

namespace zarvo::data {

void LoadGameData(Game& game) {
    game.random.Seed(game.Now());
    CreateSurfaces(game.state, game.window);
    FillCalendar(game.state.Calendar);
    FillRideableHorses(game.state.RideableHorses);
    FillRosters(game.state.Rosters);
    FillJockeys(game.state.Jockeys);
}

}  // namespace zarvo::data
