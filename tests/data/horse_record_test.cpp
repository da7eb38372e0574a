/*
 * Pins down how a horse's one-line text becomes a record: a name and fourteen numbers, each ended
 * by a slash. Most tests go through Parsed, which fills a default record; those that care about
 * the state of the slot or the error call ParseHorseRecord themselves. A refused text raises
 * std::logic_error and leaves the record as it was. The last tests cover two lookups that need no
 * record, the name and the style class.
 */
#include "data/horse_record.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace zarvo::data {
namespace {

// The ideographic space, which pads names to nine characters.
const std::string kFill = "\u3000";

// fillCount is the number of characters to append, not the final length: a name of four and a
// count of 5 make nine.
std::string Filled(std::string name, int fillCount) {
    for (int i = 0; i < fillCount; ++i) {
        name += kFill;
    }
    return name;
}

HorseRecord Parsed(HorseText text) {
    HorseRecord record;
    ParseHorseRecord(record, text);
    return record;
}

TEST(ParseHorseRecord, ReadsEveryFieldInOrder) {
    // Leading zeros carry no meaning, so 02 is read as 2 and 05 as 5, while the fill stays part of
    // the name.
    const HorseRecord record = Parsed("ミーラヴ　　　　　/2/14/5.02/1200/1800/02/18/00/05/00/02/14/14/14/");
    EXPECT_EQ(record.Name, Filled("ミーラヴ", 5));
    EXPECT_EQ(record.Coat, 2);
    EXPECT_EQ(record.RunningStyle, 14);
    EXPECT_EQ(record.Ability, 5.02f);
    EXPECT_EQ(record.MinDistance, 1200);
    EXPECT_EQ(record.MaxDistance, 1800);
    EXPECT_EQ(record.BodyColour, 2);
    EXPECT_EQ(record.BodyPattern, 18);
    EXPECT_EQ(record.BodyPatternColour, 0);
    EXPECT_EQ(record.SleeveColour, 5);
    EXPECT_EQ(record.SleevePattern, 0);
    EXPECT_EQ(record.SleevePatternColour, 2);
    EXPECT_EQ(record.HoodColour, 14);
    EXPECT_EQ(record.NosebandColour, 14);
    EXPECT_EQ(record.Reserved, 14);
}

TEST(ParseHorseRecord, KeepsDistinctValuesApartAndEqualRangesEqual) {
    // Every field differs from its neighbours, so a field stored in the wrong member shows.
    const HorseRecord record = Parsed("テスト/1/2/3.5/4/5/6/7/8/9/10/11/12/13/200/");
    EXPECT_EQ(record.Name, "テスト");
    EXPECT_EQ(record.Coat, 1);
    EXPECT_EQ(record.RunningStyle, 2);
    EXPECT_EQ(record.Ability, 3.5f);
    EXPECT_EQ(record.MinDistance, 4);
    EXPECT_EQ(record.MaxDistance, 5);
    EXPECT_EQ(record.BodyColour, 6);
    EXPECT_EQ(record.BodyPattern, 7);
    EXPECT_EQ(record.BodyPatternColour, 8);
    EXPECT_EQ(record.SleeveColour, 9);
    EXPECT_EQ(record.SleevePattern, 10);
    EXPECT_EQ(record.SleevePatternColour, 11);
    EXPECT_EQ(record.HoodColour, 12);
    EXPECT_EQ(record.NosebandColour, 13);
    EXPECT_EQ(record.Reserved, 200);

    // Equal distances are a valid range, and a name that already has nine characters carries no
    // fill.
    const HorseRecord forest = Parsed("ブラックフォレスト/0/06/4.98/1200/1200/01/18/00/01/18/00/14/00/14/");
    EXPECT_EQ(forest.Name, "ブラックフォレスト");
    EXPECT_EQ(forest.MinDistance, 1200);
    EXPECT_EQ(forest.MaxDistance, 1200);
    EXPECT_EQ(forest.HoodColour, 14);
    EXPECT_EQ(forest.NosebandColour, 0);
}

TEST(ParseHorseRecord, AbilityIsTheFloatNearestTheDecimal) {
    const HorseRecord record = Parsed("カイザー　　　　　/2/10/5.16/1800/3200/01/14/00/01/18/00/14/14/14/");
    EXPECT_EQ(record.Ability, static_cast<float>(5.16));
    // Widening the float back to double gives a value slightly off 5.16, which a double member
    // would not.
    EXPECT_NE(static_cast<double>(record.Ability), 5.16);  // held as a float, not a double
}

TEST(ParseHorseRecord, WholeFieldsRoundToNearestWithHalvesToEven) {
    struct Case {
        const char* field;
        int expected;
    };
    // Halves go to the even neighbour: 2.5 and 0.5 go down to 2 and 0, while 3.5 goes up to 4.
    const Case cases[] = {{"05", 5},  {"2.4", 2}, {"2.6", 3},    {"2.5", 2},
                          {"3.5", 4}, {"0.5", 0}, {"254.5", 254}};
    for (const Case& c : cases) {
        // The value goes into a field limited to 255 and into an int field, so both conversions
        // are covered. The minimum stays 1000 even above a maximum of 5: the parser does not
        // compare the two.
        const std::string text =
            std::string("名/") + c.field + "/0/5/1000/" + c.field + "/0/0/0/0/0/0/0/0/0/";
        const HorseRecord record = Parsed(text);
        EXPECT_EQ(record.Coat, c.expected) << c.field;
        EXPECT_EQ(record.MaxDistance, c.expected) << c.field;
    }
    EXPECT_EQ(Parsed("名/0/0/5/-2.5/-1.5/0/0/0/0/0/0/0/0/0/").MinDistance, -2);
    EXPECT_EQ(Parsed("名/0/0/5/-2.5/-1.5/0/0/0/0/0/0/0/0/0/").MaxDistance, -2);
}

// The trailing part holds xyz, which would be refused as a number, so equal records show that it
// is not parsed.
TEST(ParseHorseRecord, IgnoresEverythingAfterTheFifteenthSlash) {
    const HorseText plain = "プレシャスハート　/1/00/5.06/1200/2200/00/00/02/02/18/00/00/14/14/";
    const HorseText trailing = "プレシャスハート　/1/00/5.06/1200/2200/00/00/02/02/18/00/00/14/14/xyz/99/";
    EXPECT_EQ(Parsed(trailing), Parsed(plain));
}

TEST(ParseHorseRecord, TwoSlotsGetEqualRecordsAndANewTextReplacesEveryField) {
    const HorseText first = "ホワイトファントム/4/08/5.16/1200/1600/00/18/00/01/18/00/14/14/14/";
    HorseRecord slots[2];
    ParseHorseRecord(slots[0], first);
    ParseHorseRecord(slots[1], first);
    EXPECT_EQ(slots[0], slots[1]);

    // A text that differs from `first` in every field.
    const HorseText second = "ミー　/1/09/4.50/1000/2000/03/02/05/06/01/07/08/09/10/";
    ParseHorseRecord(slots[0], second);
    const HorseRecord fresh = Parsed(second);
    EXPECT_EQ(slots[0], fresh);
    // slots[1] still holds the first text. These checks prove that the two texts differ field by
    // field; otherwise a field that the second parse left alone could go unnoticed above.
    EXPECT_NE(fresh.Name, slots[1].Name);
    EXPECT_NE(fresh.Coat, slots[1].Coat);
    EXPECT_NE(fresh.RunningStyle, slots[1].RunningStyle);
    EXPECT_NE(fresh.Ability, slots[1].Ability);
    EXPECT_NE(fresh.MinDistance, slots[1].MinDistance);
    EXPECT_NE(fresh.MaxDistance, slots[1].MaxDistance);
    EXPECT_NE(fresh.BodyColour, slots[1].BodyColour);
    EXPECT_NE(fresh.BodyPattern, slots[1].BodyPattern);
    EXPECT_NE(fresh.BodyPatternColour, slots[1].BodyPatternColour);
    EXPECT_NE(fresh.SleeveColour, slots[1].SleeveColour);
    EXPECT_NE(fresh.SleevePattern, slots[1].SleevePattern);
    EXPECT_NE(fresh.SleevePatternColour, slots[1].SleevePatternColour);
    EXPECT_NE(fresh.HoodColour, slots[1].HoodColour);
    EXPECT_NE(fresh.NosebandColour, slots[1].NosebandColour);
    EXPECT_NE(fresh.Reserved, slots[1].Reserved);
}

TEST(ParseHorseRecord, ReportsMalformedTextsWithTheText) {
    // Besides missing slashes and fields, these hold an empty field, a letter, a decimal comma,
    // inf, an exponent, a leading space and values out of range. 255.5 is refused because it
    // rounds to the even 256, one more than the field holds.
    const char* const malformed[] = {
        "",
        "ミーラヴ",
        "ミーラヴ　　　　　/2/14/5.02/1200/1800/02/18/00/05/00/02/14/14/14",  // last "/" missing
        "ミーラヴ　　　　　/2/14/5.02/1200/1800/02/18/00/05/00/02/14/14/",    // a field short
        "ミーラヴ　　　　　/x/14/5.02/1200/1800/02/18/00/05/00/02/14/14/14/",
        "ミーラヴ　　　　　//14/5.02/1200/1800/02/18/00/05/00/02/14/14/14/",
        "ミーラヴ　　　　　/2/14/5,02/1200/1800/02/18/00/05/00/02/14/14/14/",
        "ミーラヴ　　　　　/2/14/inf/1200/1800/02/18/00/05/00/02/14/14/14/",
        "ミーラヴ　　　　　/2/14/1e3/1200/1800/02/18/00/05/00/02/14/14/14/",
        "ミーラヴ　　　　　/2/14/5.02/ 1200/1800/02/18/00/05/00/02/14/14/14/",
        "ミーラヴ　　　　　/256/14/5.02/1200/1800/02/18/00/05/00/02/14/14/14/",
        "ミーラヴ　　　　　/255.5/14/5.02/1200/1800/02/18/00/05/00/02/14/14/14/",
        "ミーラヴ　　　　　/-1/14/5.02/1200/1800/02/18/00/05/00/02/14/14/14/",
        "ミーラヴ　　　　　/2/14/5.02/2147483648/1800/02/18/00/05/00/02/14/14/14/",
        "ミーラヴ　　　　　/2/14/5.02/1200/1800/02/18/00/05/00/02/14/14/300/",
    };
    for (const char* text : malformed) {
        HorseRecord record;
        // The exception is caught by hand because its message has to quote the full text.
        // ADD_FAILURE does not stop the loop, so the remaining texts are still tried.
        try {
            ParseHorseRecord(record, text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const std::logic_error& error) {
            EXPECT_NE(std::string(error.what()).find(std::string("\"") + text + "\""), std::string::npos)
                << error.what();
        }
    }
    // Values at the edges of their types still fit.
    const HorseRecord edges = Parsed("名/255/-0.4/5/-2147483648/2147483647/0/0/0/0/0/0/0/0/255/");
    EXPECT_EQ(edges.Coat, 255);
    // -0.4 rounds to 0 and is not refused for its minus sign.
    EXPECT_EQ(edges.RunningStyle, 0);
    EXPECT_EQ(edges.MinDistance, -2147483648);
    EXPECT_EQ(edges.MaxDistance, 2147483647);
}

TEST(ParseHorseRecord, AMalformedTextLeavesTheSlotAsItWas) {
    HorseRecord record = Parsed("カイザー　　　　　/2/10/5.16/1800/3200/01/14/00/01/18/00/14/14/14/");
    const HorseRecord before = record;
    // The bad value, 999, sits in the last field after fourteen good ones. Storing fields while
    // reading would have changed the record by then, so nothing may be written before the whole
    // text has passed.
    EXPECT_THROW(
        ParseHorseRecord(record, "ミーラヴ　　　　　/2/14/5.02/1200/1800/02/18/00/05/00/02/14/14/999/"),
        std::logic_error);
    EXPECT_EQ(record, before);
}

TEST(ParseHorseRecord, NeverReadsPastTheEndOfTheText) {
    // The view stops before the last field's "/"; the buffer behind it would complete the text.
    const std::string buffer = "ミーラヴ　　　　　/2/14/5.02/1200/1800/02/18/00/05/00/02/14/14/14/";
    // The view points into buffer and has no terminating zero at its end, so its length is the one
    // limit the parser can go by. The buffer has to outlive it.
    const HorseText cut(buffer.data(), buffer.size() - 1);
    HorseRecord record;
    try {
        ParseHorseRecord(record, cut);
        ADD_FAILURE() << "a text without its fifteenth \"/\" was accepted";
    } catch (const std::logic_error& error) {
        // The message quotes the view only, not the bytes after it.
        EXPECT_NE(std::string(error.what()).find("/14/14/14\""), std::string::npos) << error.what();
    }

    // Cut inside the last number: the digits behind the view must not be read into it.
    const std::string longer = "名/0/0/5/1/2/0/0/0/0/0/0/0/0/1/23/";
    // Without its last three bytes the text ends in /1/ and is complete, with 23 lying just behind
    // it.
    EXPECT_EQ(Parsed(HorseText(longer.data(), longer.size() - 3)).Reserved, 1);
    const std::string digits = "名/0/0/5/1/2/0/0/0/0/0/0/0/0/12/";
    // Without its last two bytes the text ends in /1, a number with no slash after it, so it is
    // refused although the buffer goes on.
    EXPECT_THROW(Parsed(HorseText(digits.data(), digits.size() - 2)), std::logic_error);
}

// Cuts by characters and not by bytes. The text needs no slash, and one shorter than nine
// characters comes back whole.
TEST(HorseNameOf, IsTheFirstNineCharactersWithTheirFill) {
    EXPECT_EQ(HorseNameOf("ミーラヴ　　　　　/2/14/5.02/1200/1800/02/18/00/05/00/02/14/14/14/"),
              Filled("ミーラヴ", 5));
    EXPECT_EQ(HorseNameOf("ホワイトファントム/4/08/5.16/1200/1600/00/18/00/01/18/00/14/14/14/"),
              "ホワイトファントム");
    EXPECT_EQ(HorseNameOf("ABCDEFGHIJKL"), "ABCDEFGHI");
    EXPECT_EQ(HorseNameOf("アイウ"), "アイウ");
    EXPECT_EQ(HorseNameOf(""), "");
}

// The cases are the first and last style of each class, such as 10 and 14, so a border moved by
// one shows up. Valid styles run from 0 to 19, and the neighbours on both sides throw.
TEST(StyleName, NamesTheClassOfTheStyle) {
    struct Case {
        int style;
        const char* name;
    };
    const Case cases[] = {{0, "逃げ"},  {4, "逃げ"},  {5, "先行"},  {9, "先行"},
                          {10, "差し"}, {14, "差し"}, {15, "追込"}, {19, "追込"}};
    for (const Case& c : cases) {
        EXPECT_EQ(StyleName(c.style), c.name) << c.style;
    }
    EXPECT_THROW(StyleName(20), std::logic_error);
    EXPECT_THROW(StyleName(-1), std::logic_error);
}

}  // namespace
}  // namespace zarvo::data
