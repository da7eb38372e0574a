// One horse as the game runs it, and its built-in text form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zarvo::data {

// "name/coat/style/ability/min/max/" then nine silk and gear values, each ended by "/".
using HorseText = std::string_view;

struct HorseRecord {
    std::string Name;  // always nine characters, U+3000 fill kept
    std::uint8_t Coat = 0;
    std::uint8_t RunningStyle = 0;
    float Ability = 0.0f;  // metres per race tick
    std::int32_t MinDistance = 0;
    std::int32_t MaxDistance = 0;
    std::uint8_t BodyColour = 0;
    std::uint8_t BodyPattern = 0;
    std::uint8_t BodyPatternColour = 0;
    std::uint8_t SleeveColour = 0;
    std::uint8_t SleevePattern = 0;
    std::uint8_t SleevePatternColour = 0;
    std::uint8_t HoodColour = 14;      // 14: no hood
    std::uint8_t NosebandColour = 14;  // 14: no noseband
    std::uint8_t Reserved = 0;
    bool operator==(const HorseRecord&) const = default;
};

// Overwrites `record` from `text`. A malformed text is a programming error: it throws
// std::logic_error naming the text, and never reads past the text's end.
void ParseHorseRecord(HorseRecord& record, HorseText text);

// The first nine characters of a horse text: the name, fill included.
std::string HorseNameOf(HorseText text);

// "逃げ", "先行", "差し" or "追込" for a running style 0..19.
std::string_view StyleName(int runningStyle);

}  // namespace zarvo::data
