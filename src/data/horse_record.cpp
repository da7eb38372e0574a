// Reading a horse text into a runner's record.
#include "data/horse_record.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "text/utf8.hpp"

namespace zarvo::data {
namespace {

// The name and fourteen values. ParseHorseRecord picks fields 0 to 14 by hand, so both change
// together.
constexpr int kFieldCount = 15;
constexpr std::size_t kNameCharacters = 9;
// Indexed by running style divided by five, so the order here decides which five styles share a
// name.
constexpr std::array<std::string_view, 4> kStyleNames = {"逃げ", "先行", "差し", "追込"};

[[noreturn]] void Malformed(HorseText text, std::string_view why) {
    throw std::logic_error("malformed horse text (" + std::string(why) + "): \"" + std::string(text) + "\"");
}

// Digits with an optional minus and decimal point, nothing else: "05", "5.16".
bool IsPlainDecimal(std::string_view field) {
    std::size_t at = 0;
    if (at < field.size() && field[at] == '-') {
        ++at;
    }
    // At least one digit is required, so an empty field, "-" and "." are refused, while "5." and
    // ".5" pass.
    bool digits = false;
    bool point = false;
    for (; at < field.size(); ++at) {
        const char c = field[at];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits;
}

double DecimalValue(HorseText text, std::string_view field) {
    // The shape is checked first because from_chars would also accept "inf" and "nan", and a NaN
    // would slip through the callers' range comparisons, which are false for it.
    if (!IsPlainDecimal(field)) {
        Malformed(text, "field \"" + std::string(field) + "\" is not a number");
    }
    double value = 0.0;
    const char* const end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, value, std::chars_format::fixed);
    if (error != std::errc{} || stop != end) {
        Malformed(text, "field \"" + std::string(field) + "\" does not fit a number");
    }
    return value;
}

// Nearest integer, halves to the even neighbour.
double RoundHalfEven(double value) {
    // floor goes down for negatives too, so the fraction is never negative: -2.5 gives -3 and 0.5,
    // and the odd -3 then moves up to -2.
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction < 0.5) {
        return below;
    }
    if (fraction > 0.5) {
        return below + 1.0;
    }
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

template <typename Int>
Int WholeValue(HorseText text, std::string_view field) {
    const double rounded = RoundHalfEven(DecimalValue(text, field));
    // Checked after rounding and before the cast, which is undefined for a value out of range. For
    // a byte, "255.4" becomes 255 and fits, "255.5" becomes 256 and throws, and "-0.5" becomes 0.
    if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<Int>::max())) {
        Malformed(text, "field \"" + std::string(field) + "\" does not fit its type");
    }
    return static_cast<Int>(rounded);
}

float AbilityValue(HorseText text, std::string_view field) {
    const double value = DecimalValue(text, field);
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        Malformed(text, "field \"" + std::string(field) + "\" does not fit a float");
    }
    return static_cast<float>(value);
}

}  // namespace

void ParseHorseRecord(HorseRecord& record, HorseText text) {
    std::array<std::string_view, kFieldCount> fields;
    std::string_view rest = text;
    for (std::size_t field = 0; field < fields.size(); ++field) {
        const std::size_t slash = rest.find('/');
        // Every field needs its closing slash, the fifteenth included; whatever follows that one
        // is ignored. The message counts from one, so "a/1" fails at field 2.
        if (slash == std::string_view::npos) {
            Malformed(text, "ends before field " + std::to_string(field + 1) + " is closed by \"/\"");
        }
        fields[field] = rest.substr(0, slash);
        rest.remove_prefix(slash + 1);
    }
    const auto byte = [&](std::size_t field) { return WholeValue<std::uint8_t>(text, fields[field]); };
    const auto metres = [&](std::size_t field) { return WholeValue<std::int32_t>(text, fields[field]); };

    // Built on the side, so a text that turns out malformed leaves the slot as it was.
    HorseRecord parsed;
    parsed.Name = std::string(fields[0]);
    parsed.Coat = byte(1);
    parsed.RunningStyle = byte(2);
    parsed.Ability = AbilityValue(text, fields[3]);
    parsed.MinDistance = metres(4);
    parsed.MaxDistance = metres(5);
    parsed.BodyColour = byte(6);
    parsed.BodyPattern = byte(7);
    parsed.BodyPatternColour = byte(8);
    parsed.SleeveColour = byte(9);
    parsed.SleevePattern = byte(10);
    parsed.SleevePatternColour = byte(11);
    parsed.HoodColour = byte(12);
    parsed.NosebandColour = byte(13);
    parsed.Reserved = byte(14);
    record = std::move(parsed);
}

// Cuts by characters, not bytes, and does not check the other fields. It agrees with the parsed
// name, which runs to the first slash, only when that name is exactly nine characters long.
std::string HorseNameOf(HorseText text) {
    return std::string(text::CharacterSlice(text, 0, kNameCharacters));
}

std::string_view StyleName(int runningStyle) {
    const int styleClass = runningStyle / 5;
    // Division truncates towards zero, so -4 would land in class 0; hence the separate test for
    // negatives. Style 7 gives class 1, and 20 gives class 4, which throws.
    if (runningStyle < 0 || styleClass > 3) {
        throw std::logic_error("no running style " + std::to_string(runningStyle));
    }
    return kStyleNames[static_cast<std::size_t>(styleClass)];
}

}  // namespace zarvo::data
