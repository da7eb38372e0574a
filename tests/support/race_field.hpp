// Race fields set up directly, without the data tables or field assembly, and
// plain test pictures for the runner sheet, the turf and the gate.
#pragma once

#include "core/game_state.hpp"
#include "core/race_field.hpp"
#include "present/surface.hpp"

namespace zarvo::test {

struct FieldOptions {
    int lastRunner = 7;
    int distance = 2000;
    int playerSlot = 0;
    int style = 10;
    double ability = 5.0;
};

// The field as field assembly leaves it, every runner the same horse (range 1000..3200 m),
// riders 0..lastRunner (TestTables::PlainRiders makes them alike).
void SetUpField(race::Field& f, const FieldOptions& options);

// One runner's horse, with the hold distance and fade point field assembly derives for it.
void SetRunner(race::Field& f, int slot, int style, double ability, int minDistance = 1000,
               int maxDistance = 3200);

// Sheet cells fully opaque in a colour per slot and row, a turf strip whose every column has
// its own colour, and a fully opaque gate.
void PaintTestSurfaces(GameState& s);
present::Rgb SheetColour(int slot, int row);
present::Rgb TurfColour(int column);
inline constexpr present::Rgb kGateColour = 0x8040C0;

}  // namespace zarvo::test
