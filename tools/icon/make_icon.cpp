// Draws the game's icon, a racehorse's head in its bridle, and writes it as PNG files for the
// desktop's icon theme: make-icon OUT_FOLDER writes OUT_FOLDER/<n>x<n>/apps/zarvo.png.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "png_writer.hpp"

namespace {

constexpr int kSide = 32;

// One character a pixel: K outline, B coat, b coat in shadow, h coat in light, M mane,
// W blaze, E eye, R bridle, N nostril, '.' clear.
// clang-format off
constexpr std::array<std::string_view, kSide> kHead = {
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

// The head blown up by a whole factor, so every pixel stays a crisp square.
std::vector<std::uint32_t> Draw(int scale) {
    const int side = kSide * scale;
    std::vector<std::uint32_t> rgba(static_cast<std::size_t>(side) * side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            rgba[static_cast<std::size_t>(y) * side + x] = Colour(kHead[y / scale][x / scale]);
    }
    return rgba;
}

}  // namespace

int main(int argc, char** argv) {
    for (std::string_view row : kHead) {
        if (row.size() != kSide) {
            std::fprintf(stderr, "make-icon: a row of the head is %zu pixels wide, not %d\n", row.size(),
                         kSide);
            return 1;
        }
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-icon OUT_FOLDER\n");
        return 2;
    }
    for (int scale : {1, 2, 4, 8}) {
        const int side = kSide * scale;
        const std::filesystem::path folder =
            std::filesystem::path(argv[1]) / (std::to_string(side) + "x" + std::to_string(side)) / "apps";
        std::filesystem::create_directories(folder);
        const std::vector<std::uint8_t> png = zarvo::icon::EncodePng(side, side, Draw(scale));
        std::ofstream out(folder / "zarvo.png", std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (!out) {
            std::fprintf(stderr, "make-icon: cannot write %s\n", (folder / "zarvo.png").c_str());
            return 1;
        }
    }
    return 0;
}
