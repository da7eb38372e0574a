// The language the game speaks and the texts in it. Every text a player reads is written in
// the code in Japanese and goes through Tr (or TrName, TrFormat) on its way to the screen; in
// Japanese that is the text itself, in another language its translation from the catalogue
// Data/locale/<code>.mo, built from po/<code>.po. A text the catalogue lacks stays Japanese.
#pragma once

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "present/catalogue.hpp"
#include "present/surface.hpp"

namespace zarvo {

struct Game;

inline constexpr std::string_view kJapanese = "ja";

struct Texts {
    std::string code{kJapanese};   // the language in use
    present::Catalogue catalogue;  // empty in Japanese
    bool warned = false;           // a catalogue that cannot be read is said once
    // The Japanese layout (full-width characters at a fixed pitch, names padded to nine of
    // them) or the one for half-width Latin letters.
    bool Latin() const { return code != kJapanese; }
};

// Marks a text in a table for the catalogue; it is looked up where it is shown.
constexpr std::string_view Mark(std::string_view japanese) {
    return japanese;
}

// The text in the game's language.
std::string_view Tr(const Texts& texts, std::string_view japanese);
std::string_view Tr(const Game& game, std::string_view japanese);
// The same for a text that needs another translation in one place (its msgctxt).
std::string_view TrContext(const Game& game, std::string_view context, std::string_view japanese);
// A name as the tables hold it, padded with U+3000 to its column in Japanese: the Japanese
// name unchanged, or its translation (looked up without the padding), unpadded.
std::string_view TrName(const Texts& texts, std::string_view paddedName);
std::string_view TrName(const Game& game, std::string_view paddedName);
// TrName kept at the width of its column: the Japanese name with its padding, or the translation
// padded with spaces to the eighteen half-width characters nine full-width ones take, so that
// names centred on buttons line up on their left as the Japanese ones do.
std::string ColumnName(const Game& game, std::string_view paddedName);
// Tr, then each %s / %d / %N$s filled in with the arguments (see present::FormatText). A
// translation that does not fit its arguments gives the Japanese text instead.
std::string TrFormat(const Texts& texts, std::string_view japaneseFormat,
                     std::initializer_list<std::string_view> arguments);
std::string TrFormat(const Game& game, std::string_view japaneseFormat,
                     std::initializer_list<std::string_view> arguments);
// With numbers only.
template <typename... Numbers>
requires(std::is_arithmetic_v<Numbers>&&...) std::string
    TrFormat(const Texts& texts, std::string_view japaneseFormat, Numbers... numbers) {
    return TrFormat(texts, japaneseFormat, {std::string_view(std::to_string(numbers))...});
}

// A text in a table's column: in Japanese one character every 20 pixels at 12 points, as the
// full-width columns are laid out; in a Latin language the letters at their own width, at
// `latinPoints`, lowered to stay centred on the 12-point line.
void PrintColumnText(Game& game, std::string_view text, present::Rgb colour, int x, int y,
                     double latinPoints = 12);

// The languages this game has: "ja" first, then those with a catalogue built in.
const std::vector<std::string>& KnownLanguages();
bool IsKnownLanguage(std::string_view code);

// What "auto" means: the first of LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and LANG
// that is set and not empty. None, or one starting "ja", or the C or POSIX locale: Japanese; a
// language with a catalogue: that one; anything else: English.
std::string LanguageFromEnvironment(const std::function<const char*(const char*)>& getenv = std::getenv);

// Resolves game.settings.language ("auto" or a code) and loads its catalogue from the Data
// folder. A catalogue that is missing or damaged leaves the game in Japanese, with one message.
void StartLanguage(Game& game);
// The next known language (L on the title); kept in the settings file.
void SwitchLanguage(Game& game);

}  // namespace zarvo
