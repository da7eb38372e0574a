// A translation of the game's texts: a compiled gettext catalogue (.mo) read by ourselves, so
// that the game, not the process locale, decides the language. The Japanese texts are the keys.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zarvo::present {

class Catalogue {
  public:
    Catalogue() = default;
    // The entries point into the file's bytes: a copy would point into the original's, while a
    // move takes the bytes' buffer along (a catalogue is never short enough to be kept inside
    // the string itself).
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;
    Catalogue(Catalogue&&) = default;
    Catalogue& operator=(Catalogue&&) = default;

    // Takes the bytes of a .mo file. False, with `why` set and the catalogue left empty, when
    // they are not a whole, well-formed UTF-8 catalogue: a damaged file is refused as a whole.
    bool Load(std::string bytes, std::string& why);
    void Clear();

    // The translation of `msgid` (with msgctxt `context` when given); empty when the catalogue
    // has none or an empty one.
    std::string_view Find(std::string_view msgid) const;
    std::string_view Find(std::string_view context, std::string_view msgid) const;
    std::size_t Size() const { return entries_.size(); }

  private:
    std::string bytes_;
    std::unordered_map<std::string_view, std::string_view> entries_;  // views into bytes_
};

// Fills in a format with %s or %d (the next argument), %N$s or %N$d (argument N, from 1) and
// %% (a per cent sign); every argument is already a text. Empty when the format asks for an
// argument it was not given or has a directive it does not know, so that a bad translation
// can be told from a good one.
std::string FormatText(std::string_view format, std::initializer_list<std::string_view> arguments);

}  // namespace zarvo::present
