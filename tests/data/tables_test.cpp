/*
 * Checks the built-in game tables: the horse texts, the rideable horses and rosters of each
 * scenario, the race calendar and the riders. Loaded() binds the four tables once, and the horse
 * tests draw texts from it, either flattened by AllHorseTexts() or one scenario at a time.
 * Parsed() turns a text into a record wherever a test needs numbers instead of characters. Some
 * tests hold the data to general rules such as widths, ranges and order, while others compare it
 * with literal rows, so a deliberate data change usually has to be made here too. The tests only
 * read the tables and do not depend on running in a set order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/calendar.hpp"
#include "data/horse_record.hpp"
#include "data/rosters.hpp"
#include "text/utf8.hpp"

namespace zarvo::data {
namespace {

// The ideographic space that pads short names. It takes three bytes in UTF-8, so code working on a
// std::string must compare and cut it by kFill.size(), not byte by byte.
const std::string kFill = "\u3000";

// Characters as the player sees them: UTF-8 code points.
std::u32string Characters(std::string_view text) {
    return text::DecodeUtf8(text);
}

// The range runs from small A to the long vowel mark, so both ヴ and ー count as letters. The middle
// dot 0x30FB lies inside the range and is taken out by hand.
bool IsKatakana(char32_t c) {
    return c >= 0x30A1 && c <= 0x30FC && c != 0x30FB;
}

// Works on its own copy and cuts one whole fill character per pass. A name made only of fill ends
// up empty, and one without fill comes back unchanged.
std::string Trimmed(std::string name) {
    // The size test has to come first: on a shorter string the unsigned subtraction would wrap and
    // compare would throw std::out_of_range.
    while (name.size() >= kFill.size() &&
           name.compare(name.size() - kFill.size(), kFill.size(), kFill) == 0) {
        name.resize(name.size() - kFill.size());
    }
    return name;
}

// Wraps the parser, which fills a record in place, so that tests can keep the result const and
// compare whole records.
HorseRecord Parsed(HorseText text) {
    HorseRecord record;
    ParseHorseRecord(record, text);
    return record;
}

// The members are references, not copies, so the tables behind the four accessors must outlive the
// tests.
struct Tables {
    const CalendarTable& calendar = Calendar();
    const JockeyTable& jockeys = Jockeys();
    const RideableTable& rideable = RideableHorses();
    const RosterTable& rosters = Rosters();
};

// The local static is built on the first call, once a test is running, and not during static
// initialisation. If an accessor throws, the static stays unbuilt and the next call tries again.
const Tables& Loaded() {
    static const Tables tables;
    return tables;
}

// Rideable horses come first, then the rosters. Nothing is deduplicated: a horse shared by two
// scenarios, or repeated within a roster, appears once for each place it holds, so callers must
// not expect distinct texts.
std::vector<HorseText> AllHorseTexts() {
    std::vector<HorseText> texts;
    for (const auto& scenario : Loaded().rideable)
        texts.insert(texts.end(), scenario.begin(), scenario.end());
    for (const auto& scenario : Loaded().rosters) texts.insert(texts.end(), scenario.begin(), scenario.end());
    return texts;
}

// ---- Horse texts

TEST(BuiltInHorses, EveryTextIsWrittenInTheFixedWidths) {
    // After the name: coat, style, ability, the two distances and the nine silk and gear values.
    const std::string_view shapes[] = {"9",  "99", "9.99", "9999", "9999", "99", "99",
                                       "99", "99", "99",   "99",   "99",   "99", "99"};
    for (const HorseText text : AllHorseTexts()) {
        SCOPED_TRACE(std::string(text));
        // 57 is 9 name characters, 15 slashes and 33 characters of values: 1 + 2 + 4 + 4 + 4 for
        // the first five fields and 9 x 2 for the rest. The count is in code points, because each
        // name character takes three bytes.
        ASSERT_EQ(Characters(text).size(), 57u);
        // One slash closes the name and one closes each of the 14 fields. Counting bytes is enough
        // here, since no byte of a multi-byte UTF-8 character can equal '/'.
        ASSERT_EQ(std::count(text.begin(), text.end(), '/'), 15);
        // The closing slash is what lets the loop below treat the last field like the others.
        // These checks are ASSERTs because the slicing that follows relies on them.
        ASSERT_EQ(text.back(), '/');
        std::string_view rest = text.substr(text.find('/') + 1);
        for (const std::string_view shape : shapes) {
            const std::string_view field = rest.substr(0, rest.find('/'));
            // This must stop the test on a mismatch, because the next loop indexes shape with
            // positions in field.
            ASSERT_EQ(field.size(), shape.size()) << field;
            for (std::size_t i = 0; i < field.size(); ++i) {
                // A '9' in the shape accepts any digit, and any other character must match itself.
                // With shape "9.99", "5.06" fits, while "5006" fails at the point.
                const bool fits = shape[i] == '9' ? field[i] >= '0' && field[i] <= '9' : field[i] == shape[i];
                EXPECT_TRUE(fits) << field;
            }
            // The extra 1 drops the slash after the field. After the last field that leaves rest
            // empty; without a closing slash it would cut past the end, which is undefined.
            rest.remove_prefix(field.size() + 1);
        }
    }
}

// The name is reached by two routes, HorseNameOf on the raw text and the full parse, and both must
// give the same string with its fill still attached.
TEST(BuiltInHorses, NameIsNineCharactersOfKatakanaAndFillAndMatchesTheParse) {
    for (const HorseText text : AllHorseTexts()) {
        SCOPED_TRACE(std::string(text));
        const HorseRecord record = Parsed(text);
        EXPECT_EQ(HorseNameOf(text), record.Name);
        const std::u32string name = Characters(record.Name);
        ASSERT_EQ(name.size(), 9u);
        // Splits the name at its first fill character. Letters must stand before it and only fill
        // after it, so a gap inside a name fails. A name of nine letters has no fill: the iterator
        // is then end(), and the last check passes on an empty range.
        const auto fill = std::find(name.begin(), name.end(), U'\u3000');
        EXPECT_NE(fill, name.begin());
        EXPECT_TRUE(std::all_of(name.begin(), fill, IsKatakana));
        EXPECT_TRUE(std::all_of(fill, name.end(), [](char32_t c) { return c == U'\u3000'; }));
    }
}

TEST(BuiltInHorses, ValuesAreInTheirRanges) {
    const std::set<int> bodyPatterns = {0, 1, 2, 3, 4, 6, 7, 9, 12, 14, 15, 16, 18};
    const std::set<int> sleevePatterns = {0, 1, 2, 18};
    for (const HorseText text : AllHorseTexts()) {
        SCOPED_TRACE(std::string(text));
        const HorseRecord r = Parsed(text);
        // Only upper limits are tested for the plain digit fields, since the width test already
        // rules out a minus sign.
        EXPECT_LE(r.Coat, 5);
        EXPECT_LE(r.RunningStyle, 19);
        // Both limits occur in the tables, 4.90 and 5.24, so the parser has to yield the same
        // float as the literal. A result one step below 4.90f would fail.
        EXPECT_GE(r.Ability, 4.90f);
        EXPECT_LE(r.Ability, 5.24f);
        EXPECT_GT(r.MinDistance, 0);
        // Equal distances are allowed: one roster horse runs from 1200 to 1200.
        EXPECT_LE(r.MinDistance, r.MaxDistance);
        EXPECT_EQ(r.MinDistance % 200, 0);
        EXPECT_EQ(r.MaxDistance % 200, 0);
        for (const int colour : {r.BodyColour, r.BodyPatternColour, r.SleeveColour, r.SleevePatternColour}) {
            EXPECT_LE(colour, 13);
        }
        // The cast makes the value print as a number even if the field has a character-sized type.
        EXPECT_TRUE(bodyPatterns.count(r.BodyPattern)) << int(r.BodyPattern);
        EXPECT_TRUE(sleevePatterns.count(r.SleevePattern)) << int(r.SleevePattern);
        // Hood and noseband may go one higher than the silk colours: 14 is the value the next test
        // counts as wearing none.
        EXPECT_LE(r.HoodColour, 14);
        EXPECT_LE(r.NosebandColour, 14);
        EXPECT_EQ(r.Reserved, 14);
    }
}

TEST(BuiltInHorses, MostHorsesWearNoHoodAndNoNoseband) {
    int bare = 0;
    const std::vector<HorseText> texts = AllHorseTexts();
    for (const HorseText text : texts) {
        const HorseRecord r = Parsed(text);
        // The condition adds 1 or 0, so a horse counts only when hood and noseband are both 14.
        bare += r.HoodColour == 14 && r.NosebandColour == 14;
    }
    // Asks for strictly more than three quarters without dividing, so nothing is rounded. With 200
    // texts, 150 bare ones would fail (600 > 600) and 151 would pass.
    EXPECT_GT(bare * 4, static_cast<int>(texts.size()) * 3);
}

// ---- Rideable horses

TEST(RideableHorses, AreExactlyTheFiveHorsesOfEachScenario) {
    // Indexed by scenario, then by horse, in table order. A horse that rides in two scenarios is
    // written out in both, so a change to it must be made in each place.
    const HorseText expected[kScenarioCount][kRideablePerScenario] = {
        {
            "プレシャスハート　/1/00/5.06/1200/2200/00/00/02/02/18/00/00/14/14/",
            "ブロッサムマーチ　/0/01/5.02/1200/1800/03/02/00/07/01/00/07/14/14/",
            "ワールドシャトル　/1/06/5.10/1200/1800/05/07/00/05/00/00/14/14/14/",
            "ストロングウインド/0/10/5.04/1200/1800/08/01/02/08/18/00/14/14/14/",
            "アドバンテージ　　/0/19/5.00/1000/1600/01/16/02/01/00/02/14/14/14/",
        },
        {
            "プレシャスハート　/1/00/5.06/1200/2200/00/00/02/02/18/00/00/14/14/",
            "フレイムソニック　/1/04/5.02/1400/2000/02/14/04/02/18/00/03/14/14/",
            "フライングジハード/1/07/5.04/1600/2200/04/00/03/03/18/00/04/14/14/",
            "ハートオヴテキサス/3/12/5.00/1600/2200/03/00/00/00/18/00/01/14/14/",
            "シャイニング　　　/5/18/5.10/1600/3200/01/09/02/02/18/00/14/01/14/",
        },
        {
            "ダークディマンド　/4/02/5.00/1800/3000/01/00/02/01/01/00/14/14/14/",
            "エンペラーロード　/0/06/5.08/2000/3600/00/00/02/02/18/00/14/14/14/",
            "カイザー　　　　　/2/10/5.16/1800/3200/01/14/00/01/18/00/14/14/14/",
            "サマーナイト　　　/1/12/5.06/2000/3600/02/07/04/04/01/02/14/14/14/",
            "シャイニング　　　/5/18/5.10/1600/3200/01/09/02/02/18/00/14/14/14/",
        },
        {
            "ライティングサニー/0/01/5.08/1800/3000/07/00/06/04/18/00/14/14/14/",
            "ハネダトップロード/1/06/5.06/1800/3200/07/04/06/07/00/06/14/14/14/",
            "グランドスラム　　/1/10/5.10/1600/3200/07/00/05/07/18/00/14/14/14/",
            "マストブライトベガ/0/19/5.07/2000/3000/08/14/03/00/18/02/14/14/14/",
            "タキオンズドリーム/1/12/5.24/2000/3200/04/01/08/02/01/08/14/14/14/",
        },
        {
            "ヴィクトリーレディ/0/04/5.06/1600/2400/01/14/04/03/18/00/14/04/14/",
            "フレイムエアデール/2/08/5.00/1400/2200/02/14/04/02/00/04/14/14/14/",
            "コチョウラン　　　/0/10/5.04/1600/2400/08/16/02/02/18/00/14/14/14/",
            "メイトドーベル　　/0/14/5.08/1600/2400/00/00/05/05/18/00/14/14/14/",
            "ミサキシック　　　/2/17/5.02/1600/2400/08/01/04/02/01/04/14/14/14/",
        },
        {
            "オンソクノキコウシ/1/00/5.18/1800/2400/05/18/00/04/00/05/05/14/14/",
            "ロンシャンウインド/2/05/5.10/1400/2400/04/00/03/02/18/00/14/14/14/",
            "グランプリウィナー/1/11/5.09/1400/2600/00/15/02/03/00/02/14/14/14/",
            "ブラックナイト　　/2/19/5.09/1800/3200/06/14/00/06/18/00/14/14/14/",
            "カイザー　　　　　/2/10/5.16/1800/3200/01/14/00/01/18/00/14/14/14/",
        },
    };
    for (int s = 0; s < kScenarioCount; ++s) {
        for (int h = 0; h < kRideablePerScenario; ++h) {
            EXPECT_EQ(Loaded().rideable[s][h], expected[s][h]) << s << ", " << h;
        }
    }
}

// HorseNameOf does not trim: the expected names keep their trailing fill, so each is nine
// characters long.
TEST(RideableHorses, ScenarioTwoButtonsReadTheFilledNames) {
    std::vector<std::string> names;
    for (const HorseText text : Loaded().rideable[2]) names.push_back(HorseNameOf(text));
    const std::vector<std::string> expected = {"ダークディマンド　", "エンペラーロード　",
                                               "カイザー　　　　　", "サマーナイト　　　",
                                               "シャイニング　　　"};
    EXPECT_EQ(names, expected);
}

// Comparing whole texts pins the shared horses down to the last value, not merely to the same
// name.
TEST(RideableHorses, SharedHorsesKeepTheirTextsAndTheTwoShiningsDifferOnlyInNoseband) {
    EXPECT_EQ(Loaded().rideable[0][0], Loaded().rideable[1][0]);
    EXPECT_EQ(Loaded().rideable[2][2], Loaded().rideable[5][4]);
    HorseRecord first = Parsed(Loaded().rideable[1][4]);
    const HorseRecord second = Parsed(Loaded().rideable[2][4]);
    EXPECT_EQ(first.NosebandColour, 1);
    EXPECT_EQ(second.NosebandColour, 14);
    // Evens out the one field known to differ, so the comparison of whole records then proves that
    // the other compared fields agree. This is why first is not const.
    first.NosebandColour = second.NosebandColour;
    EXPECT_EQ(first, second);
}

// ---- Rosters

struct RosterRule {
    // Lowest and highest ability in rows 0 to 9, 10 to 19 and 20 to 39. These are values the rows
    // must reach, not just limits they must stay within.
    float topLow, topHigh, middleLow, middleHigh, lowerLow, lowerHigh;
    // Smallest and largest MinDistance over the whole roster, then the same for MaxDistance.
    int minDistanceLow, minDistanceHigh, maxDistanceLow, maxDistanceHigh;
    std::map<int, int> repeats;  // row 10.. -> the top-group row it repeats
};

// One rule per scenario, in scenario order. In the first, rows 0 to 9 span 5.08 to 5.16,
// MinDistance runs from 1000 to 1400 and MaxDistance from 1200 to 2400, and rows 10, 11 and 12
// repeat rows 9, 8 and 7.
const RosterRule kRules[kScenarioCount] = {
    {5.08f, 5.16f, 5.04f, 5.08f, 4.92f, 5.02f, 1000, 1400, 1200, 2400, {{10, 9}, {11, 8}, {12, 7}}},
    {5.09f, 5.18f, 5.06f, 5.10f, 4.94f, 5.06f, 1200, 2000, 2000, 3600, {{10, 8}, {11, 9}}},
    {5.10f, 5.18f, 5.07f, 5.10f, 4.94f, 5.07f, 1600, 2200, 2600, 3200, {{10, 9}, {11, 8}}},
    {5.13f, 5.20f, 5.06f, 5.18f, 4.92f, 5.06f, 1200, 2200, 2400, 3600, {{10, 3}}},
    {5.03f,
     5.16f,
     5.01f,
     5.08f,
     4.90f,
     5.01f,
     1200,
     2000,
     2200,
     2600,
     {{10, 2}, {11, 3}, {12, 6}, {13, 7}, {14, 8}, {15, 9}}},
    {5.18f, 5.24f, 5.17f, 5.20f, 5.11f, 5.17f, 1200, 2400, 2200, 3200, {}},
};

// Parses the roster afresh on each call and keeps its order, so an index into the result is the
// row number the rules use.
std::vector<HorseRecord> Roster(int scenario) {
    std::vector<HorseRecord> rows;
    for (const HorseText text : Loaded().rosters[scenario]) rows.push_back(Parsed(text));
    return rows;
}

// Both first and last are included, hence the + 1 on the end iterator: 10 and 19 cover ten rows.
// The span must not be empty and must lie inside rows, because the iterators found are
// dereferenced.
std::pair<float, float> AbilitySpan(const std::vector<HorseRecord>& rows, int first, int last) {
    const auto [low, high] =
        std::minmax_element(rows.begin() + first, rows.begin() + last + 1,
                            [](const auto& a, const auto& b) { return a.Ability < b.Ability; });
    return {low->Ability, high->Ability};
}

TEST(Rosters, EachRowGroupSpansItsAbilityRange) {
    for (int s = 0; s < kScenarioCount; ++s) {
        SCOPED_TRACE(s);
        const RosterRule& rule = kRules[s];
        const std::vector<HorseRecord> rows = Roster(s);
        // The floats are compared exactly. That holds only while the parser gives the float
        // nearest to the written decimal, as the compiler does for the literals.
        EXPECT_EQ(AbilitySpan(rows, 0, 9), std::make_pair(rule.topLow, rule.topHigh));
        EXPECT_EQ(AbilitySpan(rows, 10, 19), std::make_pair(rule.middleLow, rule.middleHigh));
        EXPECT_EQ(AbilitySpan(rows, 20, 39), std::make_pair(rule.lowerLow, rule.lowerHigh));
    }
}

TEST(Rosters, DistanceRangesSpanTheScenarioFigures) {
    for (int s = 0; s < kScenarioCount; ++s) {
        SCOPED_TRACE(s);
        const RosterRule& rule = kRules[s];
        const std::vector<HorseRecord> rows = Roster(s);
        // The two distances are ranked separately, so the horse with the smallest MinDistance need
        // not be the one with the smallest MaxDistance.
        const auto byMin = [](const auto& a, const auto& b) { return a.MinDistance < b.MinDistance; };
        const auto byMax = [](const auto& a, const auto& b) { return a.MaxDistance < b.MaxDistance; };
        EXPECT_EQ(std::min_element(rows.begin(), rows.end(), byMin)->MinDistance, rule.minDistanceLow);
        EXPECT_EQ(std::max_element(rows.begin(), rows.end(), byMin)->MinDistance, rule.minDistanceHigh);
        EXPECT_EQ(std::min_element(rows.begin(), rows.end(), byMax)->MaxDistance, rule.maxDistanceLow);
        EXPECT_EQ(std::max_element(rows.begin(), rows.end(), byMax)->MaxDistance, rule.maxDistanceHigh);
    }
}

TEST(Rosters, RowsTenOnAreStrongestFirst) {
    for (int s = 0; s < kScenarioCount; ++s) {
        const std::vector<HorseRecord> rows = Roster(s);
        // Starts at 11 so that the first pair is rows 10 and 11; the top ten rows may stand in any
        // order. Equal abilities are allowed. Together with the ability spans, this puts the
        // middle group's highest value in row 10 and the lower group's lowest in row 39.
        for (int row = 11; row < kRosterRows; ++row) {
            EXPECT_GE(rows[row - 1].Ability, rows[row].Ability) << "scenario " << s << ", row " << row;
        }
    }
}

TEST(Rosters, OnlyTheListedTopHorsesComeBackAndWithTheirTexts) {
    for (int s = 0; s < kScenarioCount; ++s) {
        SCOPED_TRACE(s);
        const auto& roster = Loaded().rosters[s];
        for (const auto& [row, source] : kRules[s].repeats) {
            EXPECT_EQ(roster[row], roster[source]) << row;
        }
        // Apart from those, every row is a different horse.
        std::map<std::string, int> rowsByName;
        for (int row = 0; row < kRosterRows; ++row) {
            // Listed repeats are left out, or they would clash with their source row. In scenario
            // 0 this skips rows 10, 11 and 12.
            if (kRules[s].repeats.count(row)) continue;
            // On a duplicate, emplace keeps the first entry and returns it, so the message can
            // name the earlier row as well as the current one.
            const auto [it, fresh] = rowsByName.emplace(HorseNameOf(roster[row]), row);
            EXPECT_TRUE(fresh) << "rows " << it->second << " and " << row << " are both " << it->first;
        }
    }
}

// Compares names, not texts, so a rideable horse is also caught when its roster entry differs in
// some other value.
TEST(Rosters, HoldNoRideableHorseOfTheirOwnScenario) {
    for (int s = 0; s < kScenarioCount; ++s) {
        std::set<std::string> rideable;
        for (const HorseText text : Loaded().rideable[s]) rideable.insert(HorseNameOf(text));
        for (int row = 0; row < kRosterRows; ++row) {
            EXPECT_FALSE(rideable.count(HorseNameOf(Loaded().rosters[s][row]))) << s << ", " << row;
        }
    }
}

TEST(Rosters, EveryScenarioFieldsAllFourStyleClasses) {
    for (int s = 0; s < kScenarioCount; ++s) {
        std::set<int> classes;
        // Integer division groups the styles by fives: 0 to 4 give class 0 and 15 to 19 give class
        // 3, so 08 falls in class 1. As styles stop at 19, four distinct results mean that no
        // class is absent.
        for (const HorseRecord& r : Roster(s)) classes.insert(r.RunningStyle / 5);
        EXPECT_EQ(classes.size(), 4u) << s;
    }
}

TEST(Rosters, RowsAcrossEveryScenarioLoadIntact) {
    struct Row {
        int scenario;
        int row;
        HorseText text;
    };
    // Row 39 of each scenario is among the samples, so a row lost or added higher up shows as a
    // shift at the end.
    const Row rows[] = {
        {0, 0, "ホワイトファントム/4/08/5.16/1200/1600/00/18/00/01/18/00/14/14/14/"},
        {0, 20, "ミーラヴ　　　　　/2/14/5.02/1200/1800/02/18/00/05/00/02/14/14/14/"},
        {0, 39, "ハヤマルジンダイコ/4/17/4.92/1000/1600/02/01/03/03/01/02/14/14/14/"},
        {1, 39, "エフフォーティーン/0/17/4.94/1400/2400/04/15/01/01/18/00/04/14/14/"},
        {2, 0, "エリツィオ　　　　/0/03/5.17/2000/2600/04/18/00/04/18/00/14/14/14/"},
        {2, 39, "マンデーセイラ　　/2/01/4.94/2000/3200/00/06/02/02/18/00/14/14/14/"},
        {3, 0, "ニンジャ　　　　　/2/10/5.18/2000/3000/03/18/00/04/01/02/14/14/14/"},
        {3, 39, "トンナンシデン　　/0/11/4.92/2200/3200/02/16/03/02/18/00/14/14/14/"},
        {4, 0, "イクサメガミ　　　/4/06/5.16/2000/2600/00/03/01/02/00/04/14/14/14/"},
        {4, 39, "バンクガットマネー/3/13/4.90/1600/2400/04/03/01/04/00/03/14/14/14/"},
        {5, 0, "ワンスエクリプス　/0/04/5.24/1600/3200/01/15/00/01/18/00/14/14/14/"},
        {5, 39, "シリトリカル　　　/0/13/5.11/1200/2200/02/18/00/02/18/00/14/14/14/"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Loaded().rosters[r.scenario][r.row], r.text) << r.scenario << ", " << r.row;
    }
    // A range of one distance (1200 to 1200) loads like any other.
    const auto& sprint = Loaded().rosters[0];
    // Searches the whole roster, so this horse may move to another row without failing the test.
    EXPECT_NE(std::find(sprint.begin(), sprint.end(),
                        HorseText("ブラックフォレスト/0/06/4.98/1200/1200/01/18/00/01/18/00/14/00/14/")),
              sprint.end());
    // This name fills all nine characters, so Trimmed has nothing to cut and must return it whole.
    EXPECT_EQ(Trimmed(HorseNameOf(Loaded().rosters[4][2])), "グルーヴィレディー");
    EXPECT_EQ(Loaded().rosters[4][10], Loaded().rosters[4][2]);
}

// ---- Calendar

TEST(Calendar, EveryRaceIsInPlace) {
    struct Cell {
        int scenario;
        int slot;
        const char* name;
        int distance;
        // 0 or 1 for ordinary races. 255 stands on the last race of each scenario, where the next
        // test expects kFinalRace.
        int clearCondition;
        int rivalTier;
    };
    const Cell cells[] = {
        {0, 0, "高松宮記念", 1200, 1, 1},
        {0, 1, "京王杯SC", 1400, 1, 2},
        {0, 2, "安田記念", 1600, 0, 1},
        {0, 3, "スプリンターズS", 1200, 1, 1},
        {0, 4, "スワンS", 1400, 1, 2},
        {0, 5, "マイルCS", 1600, 0, 1},
        {0, 6, "ドリームC・マイル", 1600, 255, 0},
        {1, 0, "大阪杯", 2000, 1, 2},
        {1, 1, "安田記念", 1600, 1, 1},
        {1, 2, "宝塚記念", 2200, 1, 1},
        {1, 3, "毎日王冠", 1800, 1, 2},
        {1, 4, "天皇賞（秋）", 2000, 0, 1},
        {1, 5, "マイルCS", 1600, 0, 1},
        {1, 6, "ドリームC・ミドル", 2000, 255, 0},
        {2, 0, "日経賞", 2500, 1, 2},
        {2, 1, "天皇賞（春）", 3200, 1, 1},
        {2, 2, "宝塚記念", 2200, 1, 1},
        {2, 3, "天皇賞（秋）", 2000, 0, 1},
        {2, 4, "ジャパンC", 2400, 0, 1},
        {2, 5, "有馬記念", 2500, 0, 1},
        {2, 6, "ドリームC・クラシック", 2400, 255, 0},
        {3, 0, "弥生賞", 2000, 1, 2},
        {3, 1, "皐月賞", 2000, 0, 1},
        {3, 2, "ダービー", 2400, 0, 1},
        {3, 3, "神戸新聞杯", 2000, 1, 2},
        {3, 4, "菊花賞", 3000, 0, 1},
        {3, 5, "ジャパンC", 2400, 255, 0},
        {4, 0, "チューリップ賞", 1600, 1, 2},
        {4, 1, "桜花賞", 1600, 0, 1},
        {4, 2, "オークス", 2400, 0, 1},
        {4, 3, "ローズS", 2000, 1, 2},
        {4, 4, "秋華賞", 2000, 0, 1},
        {4, 5, "エリザベス女王杯", 2200, 255, 0},
        {5, 0, "イスパーン賞", 1850, 0, 2},
        {5, 1, "サンクルー大賞", 2400, 0, 1},
        {5, 2, "フォア賞", 2400, 0, 1},
        {5, 3, "凱旋門賞", 2400, 255, 0},
    };
    for (const Cell& c : cells) {
        const RaceEntry& race = Loaded().calendar[c.scenario][c.slot];
        // race.Name is a class type with its own comparison, so this compares characters and not
        // pointers.
        EXPECT_EQ(race.Name, c.name) << c.scenario << ", " << c.slot;
        EXPECT_EQ(race.Distance, c.distance) << c.name;
        EXPECT_EQ(race.ClearCondition, c.clearCondition) << c.name;
        EXPECT_EQ(race.RivalTier, c.rivalTier) << c.name;
    }
}

TEST(Calendar, EveryScenarioRunsItsRacesThenItsFinalAndNothingAfter) {
    // The counts include the final. With 6 races, slots 0 to 4 are ordinary, slot 5 is the final
    // and later slots must be blank.
    const int raceCounts[kScenarioCount] = {7, 7, 7, 6, 6, 4};
    const CalendarTable& calendar = Calendar();
    for (int s = 0; s < kScenarioCount; ++s) {
        SCOPED_TRACE(s);
        for (int slot = 0; slot < kRacesPerScenario; ++slot) {
            const RaceEntry& race = calendar[s][slot];
            if (slot < raceCounts[s] - 1) {
                EXPECT_FALSE(race.Name.empty());
                EXPECT_GT(race.Distance, 0);
                // The limit of 1 also keeps the final's marker out of the earlier slots, so a
                // scenario cannot end too soon.
                EXPECT_LE(race.ClearCondition, 1);
                // A full field of 12 to 16 needs more rows than the top group's ten.
                EXPECT_TRUE(race.RivalTier == 1 || race.RivalTier == 2) << slot;
            } else if (slot == raceCounts[s] - 1) {
                EXPECT_EQ(race.ClearCondition, kFinalRace);
                EXPECT_EQ(race.RivalTier, 0);
                EXPECT_GT(race.Distance, 0);
            } else {
                // Slots past the final must be blank in every field, not just unnamed, so leftover
                // values from another scenario are caught.
                EXPECT_EQ(race.Name, "");
                EXPECT_EQ(race.Distance, 0);
                EXPECT_EQ(race.ClearCondition, 0);
                EXPECT_EQ(race.RivalTier, 0);
            }
        }
    }
}

TEST(Calendar, ScenarioNames) {
    const char* const expected[] = {"短距離路線", "中距離路線", "長距離路線",
                                    "クラシック", "牝馬路線",   "世界挑戦"};
    for (int s = 0; s < kScenarioCount; ++s) EXPECT_EQ(ScenarioName(s), expected[s]);
    // The first index past the end must throw. EXPECT_THROW also accepts types derived from
    // std::logic_error, such as std::out_of_range.
    EXPECT_THROW(ScenarioName(kScenarioCount), std::logic_error);
}

// ---- Riders

TEST(Jockeys, EveryRiderCarriesItsRidingParameters) {
    struct Row {
        int index;
        int positioning;
        // Can be below zero, down to -50 in these rows, so the table's own field has to be signed.
        int spurtTiming;
    };
    // Riders 0 to 29 are all listed, with the index written out so that a failure names the rider.
    // The last four share the values 100 and 50.
    const Row rows[] = {
        {0, 90, 50},   {1, 120, 60},   {2, 85, 70},    {3, 130, -40},  {4, 95, 80},   {5, 100, 90},
        {6, 100, 70},  {7, 85, 10},    {8, 115, -50},  {9, 110, 75},   {10, 90, 85},  {11, 135, -30},
        {12, 85, 85},  {13, 105, -20}, {14, 90, 120},  {15, 95, 100},  {16, 80, 150}, {17, 95, 90},
        {18, 110, 60}, {19, 130, -35}, {20, 125, 110}, {21, 100, 115}, {22, 95, 100}, {23, 90, 90},
        {24, 85, 95},  {25, 140, 130}, {26, 100, 50},  {27, 100, 50},  {28, 100, 50}, {29, 100, 50},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Loaded().jockeys[r.index].Positioning, r.positioning) << r.index;
        EXPECT_EQ(Loaded().jockeys[r.index].SpurtTiming, r.spurtTiming) << r.index;
    }
}

TEST(Jockeys, NamesAreShortDistinctAndTheLastFourInKatakana) {
    std::set<std::string> names;
    for (int i = 0; i < kJockeyCount; ++i) {
        const std::string name(Loaded().jockeys[i].Name);
        const std::u32string characters = Characters(name);
        EXPECT_GE(characters.size(), 2u) << i;
        EXPECT_LE(characters.size(), 3u) << i;
        const bool katakana = std::all_of(characters.begin(), characters.end(), IsKatakana);
        // Tests both directions: from index 26 on, a name must be katakana throughout, and before
        // that it must contain at least one other character.
        EXPECT_EQ(katakana, i >= 26) << i << " " << name;
        // insert reports false in second when the name is already in the set, which is how a
        // duplicate rider shows up.
        EXPECT_TRUE(names.insert(name).second) << name;
    }
}

}  // namespace
}  // namespace zarvo::data
