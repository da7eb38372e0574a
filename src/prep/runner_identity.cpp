/*
 * Turns a slot, a place or a stored colour number into the colour or text that shows it, by lookup
 * in constant tables. The bracket functions form a chain: BracketTable picks the row for the field
 * size, BracketOf reads one slot's digit from that row, and the two colour functions take the
 * digit. PopularityRank searches the field's own order instead. Nothing here keeps state, so calls
 * may come in any order. A number outside its table gives 0, black or empty text.
 */
#include "prep/runner_identity.hpp"

#include <array>

#include "core/race_field.hpp"
#include "core/texts.hpp"
#include "present/primitives.hpp"

namespace zarvo::prep {
namespace {

// The brackets of each field size (by last slot in use, 4..15), one digit per slot.
constexpr int kFirstBracketRow = 4;
// clang-format off
constexpr std::array<std::string_view, 12> kBracketTable = {
    "01234",
    "012345",
    "0123456",
    "01234567",
    "012345677",
    "0123456677",
    "01234556677",
    "012344556677",
    "0123344556677",
    "01223344556677",
    "011223344556677",
    "0011223344556677",
};
// clang-format on

// clang-format off
constexpr std::array<present::Rgb, 8> kBracketColours = {
    present::MakeRgb(255, 255, 255),
    present::MakeRgb(0, 0, 0),
    present::MakeRgb(255, 0, 0),
    present::MakeRgb(0, 0, 255),
    present::MakeRgb(255, 255, 0),
    present::MakeRgb(0, 128, 0),
    present::MakeRgb(255, 165, 0),
    present::MakeRgb(255, 20, 147),
};
// clang-format on

// Palette index, as a hexadecimal digit per bracket, of the text written on its row.
constexpr std::string_view kBracketTextPalette = "0fff0fff";

// clang-format off
constexpr std::array<present::Rgb, 14> kSilkColours = {
    present::MakeRgb(255, 255, 255),
    present::MakeRgb(0, 0, 0),
    present::MakeRgb(255, 0, 0),
    present::MakeRgb(0, 0, 255),
    present::MakeRgb(255, 255, 0),
    present::MakeRgb(0, 160, 0),
    present::MakeRgb(128, 0, 192),
    present::MakeRgb(255, 128, 255),
    present::MakeRgb(0, 255, 255),
    present::MakeRgb(128, 96, 0),
    present::MakeRgb(160, 0, 0),
    present::MakeRgb(192, 128, 255),
    present::MakeRgb(160, 160, 160),
    present::MakeRgb(255, 160, 0),
};
// clang-format on

static_assert(kFirstBracketRow + kBracketTable.size() == 16);

// clang-format off
constexpr std::array<std::string_view, 16> kPlaceTexts = {
    Mark("１着"),
    Mark("２着"),
    Mark("３着"),
    Mark("４着"),
    Mark("５着"),
    Mark("６着"),
    Mark("７着"),
    Mark("８着"),
    Mark("９着"),
    Mark("１０着"),
    Mark("１１着"),
    Mark("１２着"),
    Mark("１３着"),
    Mark("１４着"),
    Mark("１５着"),
    Mark("１６着"),
};
// Row n - 1 words rank n, as in kPlaceTexts, so the order of the rows is the numbering.
constexpr std::array<std::string_view, 16> kPopularityTexts = {
    Mark("１番人気"),
    Mark("２番人気"),
    Mark("３番人気"),
    Mark("４番人気"),
    Mark("５番人気"),
    Mark("６番人気"),
    Mark("７番人気"),
    Mark("８番人気"),
    Mark("９番人気"),
    Mark("１０番人気"),
    Mark("１１番人気"),
    Mark("１２番人気"),
    Mark("１３番人気"),
    Mark("１４番人気"),
    Mark("１５番人気"),
    Mark("１６番人気"),
};
// clang-format on

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // Lower case only: 'f' gives 5 + 10 = 15, while 'F' falls through to 0.
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

}  // namespace

std::string_view BracketTable(int lastSlot) {
    const int row = lastSlot - kFirstBracketRow;
    // The sign is tested before the cast, which would turn a negative row into a huge index. A
    // last slot of 7 gives row 3, whose eight digits cover slots 0..7.
    if (row < 0 || row >= static_cast<int>(kBracketTable.size())) return {};
    return kBracketTable[static_cast<std::size_t>(row)];
}

int BracketOf(int slot, int lastSlot) {
    const std::string_view brackets = BracketTable(lastSlot);
    // An unsupported field size has an empty row, so every slot leaves here with 0, which callers
    // can't tell from a real bracket 0. With last slot 8, slots 7 and 8 both read '7' and share
    // bracket 7.
    if (slot < 0 || slot >= static_cast<int>(brackets.size())) return 0;
    return brackets[static_cast<std::size_t>(slot)] - '0';
}

present::Rgb BracketColour(int bracket) {
    if (bracket < 0 || bracket >= static_cast<int>(kBracketColours.size())) return present::kBlack;
    return kBracketColours[static_cast<std::size_t>(bracket)];
}

present::Rgb BracketTextColour(int bracket) {
    // Beyond the rule's digits there is nothing to read, which counts as palette 0.
    if (bracket < 0 || bracket >= static_cast<int>(kBracketTextPalette.size())) return present::kBlack;
    // Bracket 4 reads '0' and takes palette 0; bracket 5 reads 'f' and takes palette 15.
    return present::PaletteColor(HexDigit(kBracketTextPalette[static_cast<std::size_t>(bracket)]));
}

present::Rgb SilkColour(int index) {
    // Valid indexes are 0..13; the fallback looks the same as entry 1, which is black too.
    if (index < 0 || index >= static_cast<int>(kSilkColours.size())) return present::kBlack;
    return kSilkColours[static_cast<std::size_t>(index)];
}

std::string FullWidthNumber(int n) {
    constexpr std::string_view kDigits = "０１２３４５６７８９";  // three bytes each
    const auto digit = [&](int d) { return std::string(kDigits.substr(static_cast<std::size_t>(3 * d), 3)); };
    if (n >= 1 && n <= 9) return digit(n);
    // The tens digit is fixed at 1, which is why the range ends at 19: 14 joins digit 1 and digit
    // 4.
    if (n >= 10 && n <= 19) return digit(1) + digit(n - 10);
    return {};
}

std::string_view PlaceText(int n) {
    return n >= 1 && n <= 16 ? kPlaceTexts[static_cast<std::size_t>(n - 1)] : std::string_view{};
}

std::string_view PopularityText(int n) {
    return n >= 1 && n <= 16 ? kPopularityTexts[static_cast<std::size_t>(n - 1)] : std::string_view{};
}

int PopularityRank(const race::Field& f, int slot) {
    // LastRunner is itself a slot in use, hence the inclusive bound; entries after it are not
    // searched. If the order begins 2, 0, 1, slot 0 is found at k = 1 and ranks 2.
    for (int k = 0; k <= f.LastRunner; ++k) {
        if (f.PopularityOrder[static_cast<std::size_t>(k)] == slot) return k + 1;
    }
    return 0;
}

}  // namespace zarvo::prep
