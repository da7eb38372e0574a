/*
 * Chooses the game's language, loads its catalogue and looks up each Japanese text in it. The
 * lookups share game.texts: in Japanese they hand the text straight back, otherwise they search
 * the catalogue and fall back to the Japanese. UseLanguage is where the code and the catalogue
 * change, and it changes them together, only after a load has succeeded. StartLanguage must
 * therefore run before texts are shown in another language, and SwitchLanguage moves on from
 * whatever is loaded.
 */
#include "core/texts.hpp"

#include <cstdio>
#include <vector>

#include "core/game.hpp"
#include "core/game_settings.hpp"
#include "platform/safe_file.hpp"
#include "present/font.hpp"
#include "present/primitives.hpp"
#include "text/utf8.hpp"

// The codes of po/*.po, separated by spaces: the build compiles each into Data/locale/.
#ifndef ZARVO_CATALOGUES
#define ZARVO_CATALOGUES ""
#endif

namespace zarvo {
namespace {

constexpr std::string_view kPadding = "\u3000";
// 4 MiB, or 4,194,304 bytes; a larger catalogue file is refused.
constexpr std::size_t kCatalogueLimit = 4 << 20;
constexpr std::size_t kNameColumns = 18;

// Removes whole U+3000 characters, three bytes each in UTF-8, so no character is cut in half.
std::string_view Unpadded(std::string_view name) {
    while (name.ends_with(kPadding)) name.remove_suffix(kPadding.size());
    return name;
}

// The catalogue for a locale name: "pt_BR.UTF-8" is pt_BR when there is one, else pt when there
// is one, else English.
std::string CatalogueFor(std::string_view locale) {
    const std::string_view full = locale.substr(0, locale.find_first_of(".@"));
    if (IsKnownLanguage(full)) return std::string(full);
    const std::string_view language = full.substr(0, full.find('_'));
    if (IsKnownLanguage(language)) return std::string(language);
    // Not checked against the known languages: if English has no readable catalogue, UseLanguage
    // fails and StartLanguage falls back to Japanese.
    return "en";
}

}  // namespace

// The result points into the caller's text or into the catalogue, so it must not be kept across a
// change of language, which replaces the catalogue.
std::string_view Tr(const Texts& texts, std::string_view japanese) {
    if (!texts.Latin()) return japanese;
    const std::string_view found = texts.catalogue.Find(japanese);
    return found.empty() ? japanese : found;
}

std::string_view Tr(const Game& game, std::string_view japanese) {
    return Tr(game.texts, japanese);
}

std::string_view TrContext(const Game& game, std::string_view context, std::string_view japanese) {
    if (!game.texts.Latin()) return japanese;
    const std::string_view found = game.texts.catalogue.Find(context, japanese);
    // Without an entry for this context the plain translation serves, and failing that the
    // Japanese.
    return found.empty() ? Tr(game, japanese) : found;
}

std::string_view TrName(const Texts& texts, std::string_view paddedName) {
    if (!texts.Latin()) return paddedName;
    const std::string_view found = texts.catalogue.Find(Unpadded(paddedName));
    // An untranslated name comes back with its padding still on.
    return found.empty() ? paddedName : found;
}

std::string_view TrName(const Game& game, std::string_view paddedName) {
    return TrName(game.texts, paddedName);
}

std::string ColumnName(const Game& game, std::string_view paddedName) {
    std::string name(TrName(game, paddedName));
    // Counts characters, not bytes, since an accented letter takes several bytes but one column. A
    // translation of 7 characters gets 11 spaces; one of 18 or more is left as it is, not cut.
    const std::size_t columns = text::CharacterCount(name);
    if (game.texts.Latin() && columns < kNameColumns) name.append(kNameColumns - columns, ' ');
    return name;
}

std::string TrFormat(const Game& game, std::string_view japaneseFormat,
                     std::initializer_list<std::string_view> arguments) {
    return TrFormat(game.texts, japaneseFormat, arguments);
}

std::string TrFormat(const Texts& texts, std::string_view japaneseFormat,
                     std::initializer_list<std::string_view> arguments) {
    const std::string_view format = Tr(texts, japaneseFormat);
    // An empty result means the arguments did not fit, unless the format was empty to begin with;
    // only a misfit goes on to the Japanese format.
    if (std::string text = present::FormatText(format, arguments); !text.empty() || format.empty())
        return text;
    return present::FormatText(japaneseFormat, arguments);
}

void PrintColumnText(Game& game, std::string_view text, present::Rgb colour, int x, int y,
                     double latinPoints) {
    if (!game.texts.Latin()) {
        present::PrintSpaced(game.window, text, colour, x, y);
        return;
    }
    // Half the difference in height: if 12 points were 16 pixels and latinPoints 12 pixels, the
    // text would go down by 2. At 12 points it is 0.
    const int lower = (present::PointsToPixels(12.0) - present::PointsToPixels(latinPoints)) / 2;
    present::PrintAt(game.window, text, latinPoints, colour, x, y + lower);
}

const std::vector<std::string>& KnownLanguages() {
    // Built once, on the first call, and not changed afterwards, so references to its strings stay
    // valid.
    static const std::vector<std::string> known = [] {
        std::vector<std::string> codes{std::string(kJapanese)};
        const std::string_view list = ZARVO_CATALOGUES;
        for (std::size_t at = 0; at < list.size();) {
            // The last code has no space after it, so the end is capped at the list's length. Two
            // spaces in a row give end equal to at, and no empty code is added.
            const std::size_t end = std::min(list.find(' ', at), list.size());
            if (end > at) codes.emplace_back(list.substr(at, end - at));
            at = end + 1;
        }
        return codes;
    }();
    return known;
}

bool IsKnownLanguage(std::string_view code) {
    for (const std::string& known : KnownLanguages()) {
        if (known == code) return true;
    }
    return false;
}

std::string LanguageFromEnvironment(const std::function<const char*(const char*)>& getenv) {
    std::string_view locale;
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(name);
        if (value == nullptr || *value == '\0') continue;
        locale = value;
        // LANGUAGE is a list of preferences; the first is taken.
        if (std::string_view(name) == "LANGUAGE") locale = locale.substr(0, locale.find(':'));
        // A LANGUAGE such as ":fr" has an empty first entry, so the search goes on to LC_ALL
        // instead of stopping there.
        if (!locale.empty()) break;
    }
    if (locale.empty() || locale.starts_with("ja") || locale == "POSIX" || locale == "C" ||
        locale.starts_with("C.") || locale.starts_with("C@"))
        return std::string(kJapanese);
    return CatalogueFor(locale);
}

namespace {

// Loads the catalogue of `code`; false (the game stays as it was) with one message when it
// cannot be read.
bool UseLanguage(Game& game, const std::string& code) {
    if (code == kJapanese) {
        game.texts.code = code;
        game.texts.catalogue.Clear();
        return true;
    }
    // AppPath is joined as it stands, so it has to end with its own slash.
    const std::string path = game.state.AppPath + "Data/locale/" + code + ".mo";
    std::vector<std::uint8_t> bytes;
    std::string why;
    switch (platform::ReadRegularFile(path, kCatalogueLimit, bytes)) {
        case platform::FileRead::Ok:
            break;
        case platform::FileRead::Missing:
            why = "missing or unreadable";
            break;
        case platform::FileRead::NotAFile:
            why = "not a plain file";
            break;
        case platform::FileRead::TooLarge:
            why = "too large";
            break;
    }
    // Loaded into a local catalogue first and moved into the game only when good, so a failure
    // leaves the texts in use untouched.
    present::Catalogue catalogue;
    if (why.empty() && catalogue.Load(std::string(bytes.begin(), bytes.end()), why) && catalogue.Size() == 0)
        why = "it translates nothing";
    if (!why.empty()) {
        // The flag is shared by all languages: after one failed catalogue has been reported, a
        // different one fails silently.
        if (game.texts.warned) return false;
        game.texts.warned = true;
        std::fprintf(stderr,
                     "zarvo: cannot read the texts of language \"%s\" (%s: %s); playing in Japanese\n",
                     code.c_str(), path.c_str(), why.c_str());
        return false;
    }
    game.texts.code = code;
    game.texts.catalogue = std::move(catalogue);
    return true;
}

}  // namespace

void StartLanguage(Game& game) {
    const std::string& chosen = game.settings.language;
    // Japanese needs no file, so the second call cannot fail. The setting itself is not changed,
    // so the player's choice is tried again at the next start.
    if (!UseLanguage(game, chosen == "auto" ? LanguageFromEnvironment() : chosen)) UseLanguage(game, "ja");
}

void SwitchLanguage(Game& game) {
    const std::vector<std::string>& known = KnownLanguages();
    std::size_t at = 0;
    while (at < known.size() && known[at] != game.texts.code) ++at;
    // Tries each language after the current one, wrapping round and passing over those that do not
    // load. With ja, de, fr and de in use the order is fr, ja, de; Japanese always loads, so the
    // search ends there at the latest.
    for (std::size_t step = 1; step <= known.size(); ++step) {
        const std::string& next = known[(at + step) % known.size()];
        if (UseLanguage(game, next)) {
            // Stores the code itself, so a setting of "auto" stops following the environment from
            // here on.
            ChangeSettings(game, [&](Settings& s) { s.language = next; });
            return;
        }
    }
}

}  // namespace zarvo
