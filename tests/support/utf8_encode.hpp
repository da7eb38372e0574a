// UTF-8 bytes of a code point, for tests that build texts character by character.
#pragma once

#include <string>

namespace zarvo::test {

// Any value up to U+10FFFF, surrogates included (a test may want them as bytes).
std::string EncodeUtf8(char32_t code);

}  // namespace zarvo::test
