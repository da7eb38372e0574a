// Draws the game's icon, a racehorse's head in its bridle, and writes it as PNG files for the
// desktop's icon theme: make-icon OUT_FOLDER writes OUT_FOLDER/<n>x<n>/apps/zarvo.png.
#include <array>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string_view>

#include "png/png.hpp"

namespace {

// One character a pixel: K outline, B coat, b coat in shadow, h coat in light, M mane,
// W blaze, E eye, R bridle, N nostril, '.' clear.
// clang-format off
constexpr std::array<std::string_view, 32> kHead = {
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
constexpr std::array<std::string_view, 24> kHead24 = {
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
constexpr std::array<std::string_view, 16> kHead16 = {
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

std::uint32_t Colour(char c) {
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

// A head blown up by a whole factor, so every pixel stays a crisp square.
std::vector<std::uint32_t> Draw(std::span<const std::string_view> head, int scale) {
    const int side = static_cast<int>(head.size()) * scale;
    std::vector<std::uint32_t> rgba(static_cast<std::size_t>(side) * side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            rgba[static_cast<std::size_t>(y) * side + x] = Colour(head[y / scale][x / scale]);
    }
    return rgba;
}

struct IconSize {
    std::span<const std::string_view> head;
    int scale;
};

}  // namespace

int main(int argc, char** argv) {
    const std::array<std::span<const std::string_view>, 3> heads{kHead, kHead24, kHead16};
    for (const auto head : heads) {
        for (std::string_view row : head) {
            if (row.size() != head.size()) {
                std::fprintf(stderr, "make-icon: a row of the %zu-pixel head is %zu pixels wide\n", head.size(),
                             row.size());
                return 1;
            }
        }
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-icon OUT_FOLDER\n");
        return 2;
    }
    const std::array<IconSize, 7> sizes{{
        {kHead16, 1}, {kHead24, 1}, {kHead, 1}, {kHead24, 2}, {kHead, 2}, {kHead, 4}, {kHead, 8}}};
    for (const IconSize& size : sizes) {
        const int side = static_cast<int>(size.head.size()) * size.scale;
        const std::filesystem::path folder =
            std::filesystem::path(argv[1]) / (std::to_string(side) + "x" + std::to_string(side)) / "apps";
        std::filesystem::create_directories(folder);
        const std::vector<std::uint8_t> png = zarvo::tools::EncodePng(side, side, Draw(size.head, size.scale), true);
        if (!zarvo::tools::WriteFile(folder / "zarvo.png", png)) {
            std::fprintf(stderr, "make-icon: cannot write %s\n", (folder / "zarvo.png").c_str());
            return 1;
        }
    }
    return 0;
}
