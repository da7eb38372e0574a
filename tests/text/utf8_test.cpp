/*
 * Checks the UTF-8 reader against valid, malformed and cut-off texts. One table drives decoding,
 * counting and walking together, so the three must agree on where characters begin and what they
 * are. A round trip through the test encoder covers the code points outside the surrogate range,
 * and a second table covers slicing. The rule behind the expectations is that a byte starting no
 * valid sequence counts as one replacement character, and reading resumes at the very next byte.
 */
#include "text/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/utf8_encode.hpp"

namespace zarvo::text {
namespace {

constexpr char32_t kBad = kReplacementCharacter;

struct WalkCase {
    const char* name;
    // Carries its own length, so a NUL can stand inside; the row that has one passes the length 3,
    // as a bare literal would end at the NUL.
    std::string text;
    std::u32string codes;
};

// clang-format off
const std::vector<WalkCase> kWalks = {
    {"Empty",                     "",                                      U""},
    {"Ascii",                     "Az/0",                                  U"Az/0"},
    {"TwoByte",                   "\xC3\xA9",                              U"\u00E9"},
    {"ThreeByte",                 "馬ａ",                                  U"\u99AC\uFF41"},
    {"FourByte",                  "\xF0\x9F\x98\x80!",                     U"\U0001F600!"},
    {"HighestValue",              "\xF4\x8F\xBF\xBF",                      U"\U0010FFFF"},
    {"ReplacementItself",         "\xEF\xBF\xBD",                          U"\uFFFD"},
    {"NulInside",                 std::string("a\0b", 3),                  std::u32string(U"a\0b", 3)},
    {"StrayContinuation",         "\x80" "A\xBF",                          {kBad, U'A', kBad}},
    {"CutShortAtTheEnd",          "A\xE9\xA6",                             {U'A', kBad, kBad}},
    {"CutShortBeforeAscii",       "\xE9\xA6" "B",                          {kBad, kBad, U'B'}},
    {"LeadFollowedByLead",        "\xC3\xC3\xA9",                          {kBad, U'\u00E9'}},
    {"FourByteCutShort",          "\xF0\x9F\x98",                          {kBad, kBad, kBad}},
    {"OverlongSlash",             "\xC0\xAF",                              {kBad, kBad}},
    {"OverlongNulOfThree",        "\xE0\x80\x80",                          {kBad, kBad, kBad}},
    {"OverlongOfFour",            "\xF0\x8F\xBF\xBF",                      {kBad, kBad, kBad, kBad}},
    {"Surrogate",                 "\xED\xA0\x80",                          {kBad, kBad, kBad}},
    {"BeyondTheLastValue",        "\xF4\x90\x80\x80",                      {kBad, kBad, kBad, kBad}},
    {"NoSuchLead",                "\xF8\x88\x80\x80\x80" "\xFF",           {kBad, kBad, kBad, kBad, kBad, kBad}},
};
// clang-format on

class Walk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(Walk, GivesEachCharacterAndSkipsNoByte) {
    const WalkCase& c = GetParam();
    EXPECT_EQ(DecodeUtf8(c.text), c.codes);
    EXPECT_EQ(CharacterCount(c.text), c.codes.size());
    // The characters' bytes laid end to end are the text again.
    std::string joined;
    // Comparing codes alone would miss a wrong byte span, and comparing bytes alone a wrong value,
    // so the walk collects both.
    std::u32string codes;
    ForEachCharacter(c.text, [&](char32_t code, std::string_view bytes) {
        joined += bytes;
        codes += code;
    });
    EXPECT_EQ(joined, c.text);
    EXPECT_EQ(codes, c.codes);
}

INSTANTIATE_TEST_SUITE_P(Utf8, Walk, ::testing::ValuesIn(kWalks),
                         [](const ::testing::TestParamInfo<WalkCase>& info) { return info.param.name; });

TEST(Utf8, EveryValueComesBackFromItsBytes) {
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        // Surrogates have no valid UTF-8 form: the encoder writes their bytes, but the reader
        // turns each byte into a replacement character, so they cannot come back.
        if (code >= 0xD800 && code <= 0xDFFF) continue;
        const std::string bytes = test::EncodeUtf8(code);
        const Utf8Char c = CharacterAt(bytes, 0);
        ASSERT_EQ(c.code, code);
        // For U+FFFD the code check cannot tell success from a failed read; the length of 3 bytes
        // can.
        ASSERT_EQ(c.bytes, bytes.size()) << static_cast<unsigned>(code);
    }
}

struct SliceCase {
    std::string_view text;
    // In characters, as is the count. A count past the end is clipped: from 6, five characters of
    // an eight-character text give the last two.
    std::size_t first;
    std::size_t count;
    std::string_view slice;
};

TEST(Utf8, SliceCountsCharactersNotBytes) {
    // clang-format off
    const SliceCase cases[] = {
        {"１２３４５６７８",   0, 1, "１"},
        {"１２３４５６７８",   7, 1, "８"},
        {"１２３４５６７８",   8, 1, ""},
        {"逃げ先行差し追込",   2, 2, "先行"},
        {"逃げ先行差し追込",   6, 5, "追込"},
        {"カイザー　　　　　/0/5/", 0, 9, "カイザー　　　　　"},
        {"ab",                0, 9, "ab"},
        {"abc",               1, 0, ""},
        {"",                  0, 3, ""},
        {"a\xE9z",            1, 2, "\xE9z"},
    };
    // clang-format on
    for (const SliceCase& c : cases) {
        EXPECT_EQ(CharacterSlice(c.text, c.first, c.count), c.slice)
            << c.text << " " << c.first << "+" << c.count;
    }
}

// Evaluated by the compiler, so both functions must stay constexpr. The text has 5 bytes but 3
// characters: one of three bytes, one letter and a lone lead byte.
static_assert(CharacterCount("馬a\xE9") == 3 && CharacterAt("馬", 0).code == U'\u99AC');

}  // namespace
}  // namespace zarvo::text
