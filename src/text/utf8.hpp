// UTF-8 text read one character at a time: the game's texts, names and tables are UTF-8, and
// what the player sees as one character is one code point.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zarvo::text {

// One character of UTF-8 text: its code point and how many bytes it takes. A byte that does not
// start a well-formed sequence (a stray continuation byte, a sequence cut short, an overlong
// form, a surrogate or a value beyond U+10FFFF) is one character U+FFFD of one byte, so that
// damaged text still shows where it is damaged and nothing is skipped.
struct Utf8Char {
    char32_t code;
    std::size_t bytes;
};

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// The character that starts at byte `at` (< text.size()).
constexpr Utf8Char CharacterAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1};
    std::size_t extra = 0;
    char32_t code = 0;
    char32_t lowest = 0;  // the smallest value a sequence of this length may carry
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1Fu;
        lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0Fu;
        lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07u;
        lowest = 0x10000;
    } else {
        return {kReplacementCharacter, 1};
    }
    if (text.size() - at <= extra) return {kReplacementCharacter, 1};
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return {kReplacementCharacter, 1};
        code = (code << 6) | (next & 0x3Fu);
    }
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {kReplacementCharacter, 1};
    return {code, extra + 1};
}

// Calls visit(code point, the character's bytes) for each character, without allocating.
template <typename Visit>
constexpr void ForEachCharacter(std::string_view text, Visit visit) {
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Char c = CharacterAt(text, at);
        visit(c.code, text.substr(at, c.bytes));
        at += c.bytes;
    }
}

// Calls visit(code point) for each character, without allocating.
template <typename Visit>
constexpr void ForEachCodePoint(std::string_view text, Visit visit) {
    ForEachCharacter(text, [&](char32_t code, std::string_view) { visit(code); });
}

constexpr std::size_t CharacterCount(std::string_view text) {
    std::size_t n = 0;
    ForEachCodePoint(text, [&](char32_t) { ++n; });
    return n;
}

// The bytes of `count` characters from character `first` (both from 0); shorter, or empty, where
// the text runs out.
constexpr std::string_view CharacterSlice(std::string_view text, std::size_t first, std::size_t count) {
    std::size_t begin = text.size();
    std::size_t end = text.size();
    std::size_t index = 0;
    for (std::size_t at = 0; at < text.size(); ++index) {
        if (index == first) begin = at;
        if (index == first + count) {
            end = at;
            break;
        }
        at += CharacterAt(text, at).bytes;
    }
    return text.substr(begin, end - begin);
}

// Every code point of the text.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace zarvo::text
