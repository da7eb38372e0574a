/*
 * Encodes one code point as one to four UTF-8 bytes, the number chosen by its range.
 */
#include "support/utf8_encode.hpp"

#include <stdexcept>

namespace zarvo::test {

std::string EncodeUtf8(char32_t code) {
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    const auto continuation = [&](int shift) { return byte(0x80 | ((code >> shift) & 0x3F)); };
    if (code < 0x80) return {byte(code)};
    if (code < 0x800) return {byte(0xC0 | (code >> 6)), continuation(0)};
    // U+3042 gives E3 81 82: the top four bits go into the first byte and six into each of the
    // others.
    if (code < 0x10000) return {byte(0xE0 | (code >> 12)), continuation(6), continuation(0)};
    if (code <= 0x10FFFF)
        return {byte(0xF0 | (code >> 18)), continuation(12), continuation(6), continuation(0)};
    throw std::invalid_argument("no UTF-8 for a value beyond U+10FFFF");
}

}  // namespace zarvo::test
