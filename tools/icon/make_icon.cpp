// Draws the game's icon, a racehorse's head in its bridle, and writes it as PNG files for the
// desktop's icon theme: make-icon OUT_FOLDER writes OUT_FOLDER/<n>x<n>/apps/zarvo.png.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "png_writer.hpp"
#include "present/art/icon.hpp"

namespace {

using zarvo::present::art::IconColour;
using zarvo::present::art::kIconHead;
using zarvo::present::art::kIconSide;

// The head blown up by a whole factor, so every pixel stays a crisp square.
std::vector<std::uint32_t> Draw(int scale) {
    const int side = kIconSide * scale;
    std::vector<std::uint32_t> rgba(static_cast<std::size_t>(side) * side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            rgba[static_cast<std::size_t>(y) * side + x] = IconColour(kIconHead[y / scale][x / scale]);
    }
    return rgba;
}

}  // namespace

int main(int argc, char** argv) {
    for (std::string_view row : kIconHead) {
        if (row.size() != kIconSide) {
            std::fprintf(stderr, "make-icon: a row of the head is %zu pixels wide, not %d\n", row.size(),
                         kIconSide);
            return 1;
        }
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-icon OUT_FOLDER\n");
        return 2;
    }
    for (int scale : {1, 2, 4, 8}) {
        const int side = kIconSide * scale;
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
