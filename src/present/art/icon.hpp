// The game's icon, a racehorse's head in its bridle: set on the window by the game and
// written for the desktop's icon theme by tools/icon.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zarvo::present::art {

inline constexpr int kIconSide = 32;

// One character a pixel: K outline, B coat, b coat in shadow, h coat in light, M mane,
// W blaze, E eye, R bridle, N nostril, '.' clear.
// clang-format off
inline constexpr std::array<std::string_view, 32> kIconHead = {
    "................................",
    ".................K...K..........",
    "................KbK.KbK.........",
    "................KbBKbBK.........",
    "...............KBhBBhBMK........",
    "..............KBhBBBBBMMK.......",
    ".............KBhBBBBBBBMMK......",
    "............KBWBBBBBBBBBMMK.....",
    "...........KBWWBBKKBBBBBBMMK....",
    "..........KBWWBBBKEBBBBBBBMMK...",
    ".........KBWWBBBBBBBBBBBBBBMMK..",
    "........KBWWBBBBBBBBBBBBBBBBMMK.",
    ".......KBWWBBBBBBBBBBBBBBBBBBMMK",
    "......KBWWBBBBBBBBbbBBBBBBBBBMMK",
    ".....KBWWBBBBBBBBbBBBBBBBBBBBMMK",
    "....KBWWBBBBBBBBRbBBBBBBBBBBBBMK",
    "...KBWWBBBBBBBRRbBBBBBBBBBBBBBMK",
    "..KBBWBBBBBBRRBbBBBBBBBBBBBBBBMK",
    ".KBBBBBBBBRRBBBbBBBBBBBBBBBBBBMK",
    ".KBBBBBBRRBBBBbBBBBBBBBBBBBBBBMK",
    "KbBBBBRRBBBBBbBBBBBBBBBBBBBBBBMK",
    "KNbBRRRRRRRRbBBBBBBBBBBBBBBBBBMK",
    "KbbBBBBBBBBbKKBBBBBBBBBBBBBBBBMK",
    ".KbbbbbbbbbK..KBBBBBBBBBBBBBBBMK",
    "..KKKKKKKKK....KBBBBBBBBBBBBBBMK",
    "................KBBBBBBBBBBBBBMK",
    ".................KBBBBBBBBBBBBMK",
    "..................KBBBBBBBBBBBMK",
    "..................KBBBBBBBBBBBMK",
    "..................KBBBBBBBBBBBMK",
    "..................KBBBBBBBBBBBMK",
    "..................KKKKKKKKKKKKKK",
};

// The same head drawn again for the small sizes, where a scaled-down picture would smear the
// eye and the bridle into the coat.
inline constexpr std::array<std::string_view, 24> kIconHead24 = {
    "........................",
    ".............K...K......",
    "............KbK.KbK.....",
    "............KbBKbBK.....",
    "...........KBhBBhBMK....",
    "..........KBhBBBBBMMK...",
    ".........KBWBBKKBBBBMK..",
    "........KBWWBBKEBBBBMMK.",
    ".......KBWWBBBBBBBBBBMMK",
    "......KBWWBBBBBBBBBBBBMK",
    ".....KBWWBBBBBbbBBBBBBMK",
    "....KBWWBBBBBRbBBBBBBBMK",
    "...KBWWBBBBBRbBBBBBBBBMK",
    "..KBBWBBBBRRbBBBBBBBBBMK",
    ".KBBBBBBRRBbBBBBBBBBBBMK",
    "KbBBBBRRBBbBBBBBBBBBBBMK",
    "KNbRRRRRRbBBBBBBBBBBBBMK",
    "KbbBBBBBbKKBBBBBBBBBBBMK",
    ".KbbbbbbK..KBBBBBBBBBBMK",
    "..KKKKKK....KBBBBBBBBBMK",
    ".............KBBBBBBBBMK",
    "..............KBBBBBBBMK",
    "..............KBBBBBBBMK",
    "..............KKKKKKKKKK",
};
inline constexpr std::array<std::string_view, 16> kIconHead16 = {
    "................",
    "........K..K....",
    ".......KbKKbK...",
    "......KBhBBhMK..",
    ".....KBWBKEBBMK.",
    "....KBWWBBBBBBMK",
    "...KBWWBBBBBBBMK",
    "..KBWWBBBbBBBBMK",
    ".KBWBBBRbBBBBBMK",
    "KBBBBRRbBBBBBBMK",
    "KNRRRRbBBBBBBBMK",
    "KbbbbbKKBBBBBBMK",
    ".KKKKK..KBBBBBMK",
    ".........KBBBBMK",
    ".........KBBBBMK",
    ".........KKKKKKK",
};
// clang-format on

// 0xRRGGBBAA.
constexpr std::uint32_t IconColour(char c) {
    switch (c) {
        case 'K':
            return 0x2A1A10FF;
        case 'B':
            return 0x9A5A2AFF;
        case 'b':
            return 0x6E3E1CFF;
        case 'h':
            return 0xC07A40FF;
        case 'M':
            return 0x1A1A1AFF;
        case 'W':
            return 0xF4F0E8FF;
        case 'E':
            return 0x000000FF;
        case 'R':
            return 0xD02020FF;
        case 'N':
            return 0x3A2418FF;
        default:
            return 0x00000000;
    }
}

}  // namespace zarvo::present::art
