// The catalogue reader and the formatter, on the catalogue the build compiles and on damaged
// copies of it.
#include "present/catalogue.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/safe_file.hpp"
#include "support/test_game.hpp"

namespace zarvo {
namespace {

// A missing folder and an unreadable file both come back as an empty string, on which the tests
// skip.
std::string BuiltCatalogue() {
    const std::string data = test::GeneratedDataFolder();
    std::vector<std::uint8_t> bytes;
    if (data.empty() ||
        platform::ReadRegularFile(data + "locale/en.mo", 1 << 24, bytes) != platform::FileRead::Ok)
        return {};
    return std::string(bytes.begin(), bytes.end());
}

// Writes the low byte first, so 0x10000000 goes in as 00 00 00 10. The four bytes must already
// exist, as the string is not grown.
void PutWord(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k)
        bytes[at + static_cast<std::size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xff);
}

// Reads back what PutWord writes. The cast matters where char is signed, as a byte such as 0xF0
// would be negative there.
std::uint32_t Word(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k)
        v |= std::uint32_t{static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)])} << (8 * k);
    return v;
}

TEST(CatalogueTest, FindsTheTranslationsMsgfmtCompiledAndNothingElse) {
    const std::string bytes = BuiltCatalogue();
    if (bytes.empty()) GTEST_SKIP() << "the catalogue is not built";
    present::Catalogue c;
    std::string why;
    ASSERT_TRUE(c.Load(bytes, why)) << why;
    EXPECT_EQ(c.Find("終了"), "Quit");
    EXPECT_EQ(c.Find("ＹＯＵ"), "YOU");
    EXPECT_EQ(c.Find("race card", "逃げ"), "Lead");  // a context apart from the plain entry
    // The context is part of the key, so a lookup without it must not return the race card's
    // wording.
    EXPECT_NE(c.Find("逃げ"), "Lead");
    // A miss gives an empty string, not the text that was asked for.
    EXPECT_EQ(c.Find("no such text"), "");
    EXPECT_EQ(c.Find(""), "") << "the header is not a text";
}

// Each way of breaking a good file: the whole catalogue is refused, with a reason.
TEST(CatalogueTest, RefusesADamagedFileWhole) {
    const std::string good = BuiltCatalogue();
    if (good.empty()) GTEST_SKIP() << "the catalogue is not built";
    // In a .mo file the word at 8 is the number of strings and the word at 16 the offset of the
    // translations' table. Each entry there is eight bytes, length then offset, so with 100
    // strings the last offset stands 8 * 99 + 4 = 796 bytes into the table. The cases below damage
    // that last entry, so the catalogue must hold at least one.
    const std::uint32_t count = Word(good, 8);
    const std::uint32_t translations = Word(good, 16);
    struct Damage {
        const char* name;
        std::string bytes;
    };
    std::vector<Damage> cases;
    cases.push_back({"empty", ""});
    cases.push_back({"cut_in_the_header", good.substr(0, 20)});
    cases.push_back({"cut_in_the_strings", good.substr(0, good.size() / 2)});
    std::string magic = good;
    // The first byte belongs to the magic number that marks the format.
    magic[0] = 'X';
    cases.push_back({"not_a_catalogue", magic});
    std::string count_ = good;
    // At eight bytes an entry, this count asks for a table of 2 GiB.
    PutWord(count_, 8, 0x10000000u);
    cases.push_back({"count_past_the_end", count_});
    std::string offset = good;
    // The last translation now starts where the file ends, so even its closing NUL lies outside.
    PutWord(offset, translations + 8 * (count - 1) + 4, static_cast<std::uint32_t>(good.size()));
    cases.push_back({"string_past_the_end", offset});
    std::string unterminated = good;
    {
        const std::uint32_t length = Word(good, translations + 8 * (count - 1));
        const std::uint32_t at = Word(good, translations + 8 * (count - 1) + 4);
        // The stored length leaves out the closing NUL, so this index is the NUL itself.
        unterminated[at + length] = 'x';
    }
    cases.push_back({"string_without_its_nul", unterminated});
    std::string utf8 = good;
    {
        const std::uint32_t at = Word(good, translations + 8 * (count - 1) + 4);
        // 0xC3 opens a two-byte UTF-8 sequence and needs a byte from 0x80 to 0xBF after it, which
        // 'x' (0x78) is not. The last translation must be at least two bytes long for this.
        utf8[at] = static_cast<char>(0xC3);
        utf8[at + 1] = 'x';
    }
    cases.push_back({"broken_utf8", utf8});
    for (const Damage& d : cases) {
        present::Catalogue c;
        std::string why;
        EXPECT_FALSE(c.Load(d.bytes, why)) << d.name;
        EXPECT_FALSE(why.empty()) << d.name;
        // A refused file leaves nothing half loaded, so lookups miss as in an empty catalogue.
        EXPECT_EQ(c.Size(), 0u) << d.name;
        EXPECT_EQ(c.Find("終了"), "") << d.name;
    }
}

struct FormatCase {
    const char* name;
    const char* format;
    std::vector<std::string> arguments;
    const char* expect;  // "" when the format does not fit its arguments
};

class FormatTextTest : public ::testing::TestWithParam<FormatCase> {};

// A braced list has its length fixed in the source, so each number of arguments needs its own
// call. A case with three or more would need a new branch, as the default passes only two.
TEST_P(FormatTextTest, FillsInOrRefuses) {
    const FormatCase& c = GetParam();
    std::string out;
    switch (c.arguments.size()) {
        case 0:
            out = present::FormatText(c.format, {});
            break;
        case 1:
            out = present::FormatText(c.format, {c.arguments[0]});
            break;
        default:
            out = present::FormatText(c.format, {c.arguments[0], c.arguments[1]});
            break;
    }
    EXPECT_EQ(out, c.expect);
}

// Positions count from 1, so "%0$s" is refused, as is "%3$s" with two arguments. Numbers arrive as
// text, so "%d" takes "2400" as it stands. The names end up in the test names, so they must be
// unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, FormatTextTest,
    ::testing::Values(FormatCase{"in_order", "%s (%dm)", {"Derby", "2400"}, "Derby (2400m)"},
                      FormatCase{"reordered", "%2$dm: %1$s", {"Derby", "2400"}, "2400m: Derby"},
                      FormatCase{"one_argument_twice", "%1$s and %1$s", {"A"}, "A and A"},
                      FormatCase{"per_cent", "%d%% of the way", {"60"}, "60% of the way"},
                      FormatCase{
                          "japanese", "あなたと%sは", {"ソニックブーム　　"}, "あなたとソニックブーム　　は"},
                      FormatCase{"too_few_arguments", "%s and %s", {"A"}, ""},
                      FormatCase{"position_beyond", "%3$s", {"A", "B"}, ""},
                      FormatCase{"position_zero", "%0$s", {"A"}, ""},
                      FormatCase{"unknown_directive", "%f", {"1"}, ""},
                      FormatCase{"width_not_understood", "%5d", {"1"}, ""},
                      FormatCase{"lone_per_cent_at_the_end", "100%", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zarvo
