// How a race's runners are told apart on screen: brackets, cap and row colours, silk colours.
#pragma once

#include <string>
#include <string_view>

#include "core/race_field.hpp"
#include "present/surface.hpp"

namespace zarvo::prep {

// One bracket digit per slot for a field whose last slot is `lastSlot` (4..15); empty otherwise.
std::string_view BracketTable(int lastSlot);
// Bracket of `slot` in such a field; an empty or missing digit reads as 0.
int BracketOf(int slot, int lastSlot);
present::Rgb BracketColour(int bracket);
present::Rgb BracketTextColour(int bracket);
present::Rgb SilkColour(int index);

// 1..19 in full-width digits, as the card and the result print gates, places and ranks; empty
// for anything else.
std::string FullWidthNumber(int n);
// "１着" and "１番人気" for 1..16, whole, for a language that words them its own way ("1st");
// empty beyond.
std::string_view PlaceText(int n);
std::string_view PopularityText(int n);

// 1 for the favourite: the place of `slot` in the field's PopularityOrder, 0 when it is not in it.
int PopularityRank(const race::Field& f, int slot);

}  // namespace zarvo::prep
