// The thirty rival riders: how far off the pace each lets a horse run, and how early each
// kicks for home.
#include "data/calendar.hpp"

namespace zarvo::data {
namespace {

constexpr JockeyTable kJockeys = {{
    {"桐山", 90, 50},
    {"早瀬", 120, 60},
    {"水城", 85, 70},
    {"朝倉", 130, -40},
    {"葛城", 95, 80},
    {"真壁", 100, 90},
    {"神崎", 100, 70},
    {"東雲", 85, 10},
    {"白瀬", 115, -50},
    {"秋月", 110, 75},
    {"汐見", 90, 85},
    {"結城", 135, -30},
    {"月岡", 85, 85},
    {"嵯峨野", 105, -20},
    {"鷹野", 90, 120},
    {"氷室", 95, 100},
    {"鳴海", 80, 150},
    {"日向", 95, 90},
    {"御堂", 110, 60},
    {"久遠寺", 130, -35},
    {"深町", 125, 110},
    {"瀬名", 100, 115},
    {"雨宮", 95, 100},
    {"千早", 90, 90},
    {"穂積", 85, 95},
    {"三雲", 140, 130},
    // Riders from abroad.
    {"ロシュ", 100, 50},
    {"モラン", 100, 50},
    {"ベルタ", 100, 50},
    {"ヴィダ", 100, 50},
}};

}  // namespace

const JockeyTable& Jockeys() {
    return kJockeys;
}

}  // namespace zarvo::data
