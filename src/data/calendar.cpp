// The six scenarios and their race calendars.
#include "data/calendar.hpp"

#include <array>
#include <stdexcept>
#include <string>

namespace zarvo::data {
namespace {

// Indexed by scenario number, the same number CalendarRow::scenario holds, so the order here must
// not change on its own.
constexpr std::array<std::string_view, kScenarioCount> kScenarioNames = {
    "短距離路線", "中距離路線", "長距離路線", "クラシック", "牝馬路線", "世界挑戦",
};

// A race together with its place in the calendar. The last two fields use the codes described at
// RaceEntry.
struct CalendarRow {
    int scenario;
    int slot;
    std::string_view name;
    std::int32_t distance;
    std::uint8_t clearCondition;
    std::uint8_t rivalTier;
};

// Each scenario ends with its final race, which only a player who won everything before it runs.
constexpr std::array<CalendarRow, 37> kCalendarRows = {{
    // Sprint.
    {0, 0, "高松宮記念", 1200, 1, 1},
    {0, 1, "京王杯SC", 1400, 1, 2},
    {0, 2, "安田記念", 1600, 0, 1},
    {0, 3, "スプリンターズS", 1200, 1, 1},
    {0, 4, "スワンS", 1400, 1, 2},
    {0, 5, "マイルCS", 1600, 0, 1},
    {0, 6, "ドリームC・マイル", 1600, kFinalRace, 0},
    // Middle distance.
    {1, 0, "大阪杯", 2000, 1, 2},
    {1, 1, "安田記念", 1600, 1, 1},
    {1, 2, "宝塚記念", 2200, 1, 1},
    {1, 3, "毎日王冠", 1800, 1, 2},
    {1, 4, "天皇賞（秋）", 2000, 0, 1},
    {1, 5, "マイルCS", 1600, 0, 1},
    {1, 6, "ドリームC・ミドル", 2000, kFinalRace, 0},
    // Long distance.
    {2, 0, "日経賞", 2500, 1, 2},
    {2, 1, "天皇賞（春）", 3200, 1, 1},
    {2, 2, "宝塚記念", 2200, 1, 1},
    {2, 3, "天皇賞（秋）", 2000, 0, 1},
    {2, 4, "ジャパンC", 2400, 0, 1},
    {2, 5, "有馬記念", 2500, 0, 1},
    {2, 6, "ドリームC・クラシック", 2400, kFinalRace, 0},
    // Classics.
    {3, 0, "弥生賞", 2000, 1, 2},
    {3, 1, "皐月賞", 2000, 0, 1},
    {3, 2, "ダービー", 2400, 0, 1},
    {3, 3, "神戸新聞杯", 2000, 1, 2},
    {3, 4, "菊花賞", 3000, 0, 1},
    {3, 5, "ジャパンC", 2400, kFinalRace, 0},
    // Fillies.
    {4, 0, "チューリップ賞", 1600, 1, 2},
    {4, 1, "桜花賞", 1600, 0, 1},
    {4, 2, "オークス", 2400, 0, 1},
    {4, 3, "ローズS", 2000, 1, 2},
    {4, 4, "秋華賞", 2000, 0, 1},
    {4, 5, "エリザベス女王杯", 2200, kFinalRace, 0},
    // World challenge.
    {5, 0, "イスパーン賞", 1850, 0, 2},
    {5, 1, "サンクルー大賞", 2400, 0, 1},
    {5, 2, "フォア賞", 2400, 0, 1},
    {5, 3, "凱旋門賞", 2400, kFinalRace, 0},
}};

// Spreads the flat rows over the scenario and slot grid. Slots without a row keep an empty name
// and distance 0: scenario 5 has four rows, so its slots 4 to 9 stay empty. The size given for
// kCalendarRows must match the number of rows, because surplus rows would be all zero and
// overwrite scenario 0, slot 0.
constexpr CalendarTable MakeCalendar() {
    CalendarTable calendar{};
    for (const CalendarRow& row : kCalendarRows) {
        calendar[static_cast<std::size_t>(row.scenario)][static_cast<std::size_t>(row.slot)] =
            RaceEntry{row.name, row.distance, row.clearCondition, row.rivalTier};
    }
    return calendar;
}

// Built at compile time, so a row with a scenario above 5 or a slot above 9 stops the build.
constexpr CalendarTable kCalendar = MakeCalendar();

}  // namespace

// A number outside 0 to 5 is a programming error and throws.
std::string_view ScenarioName(int scenario) {
    if (scenario < 0 || scenario >= kScenarioCount) {
        throw std::logic_error("no scenario " + std::to_string(scenario));
    }
    return kScenarioNames[static_cast<std::size_t>(scenario)];
}

std::string_view ClearConditionLine(std::uint8_t clearCondition) {
    static constexpr std::array<std::string_view, 3> kLines = {
        "クリア条件：一着でクリア",
        "クリア条件：二着以内でクリア",
        "クリア条件：三着以内でクリア",
    };
    // The code is the index: 1 gives the line for the first two places. kFinalRace, 255, lies past
    // the three lines and gives an empty view, as would any other code above 2.
    return clearCondition < kLines.size() ? kLines[clearCondition] : std::string_view{};
}

const CalendarTable& Calendar() {
    return kCalendar;
}

}  // namespace zarvo::data
