// Draws the game's icon, a racehorse's head in its bridle, and writes it as PNG files for the
// desktop's icon theme: make-icon OUT_FOLDER writes OUT_FOLDER/<n>x<n>/apps/zarvo.png.
#include <array>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string_view>

#include "png/png.hpp"
#include "present/art/icon.hpp"

namespace {

using zarvo::present::art::IconColour;
// These are references, so the art is not copied and the spans built from them view the tables
// themselves.
constexpr const auto& kHead = zarvo::present::art::kIconHead;
constexpr const auto& kHead24 = zarvo::present::art::kIconHead24;
constexpr const auto& kHead16 = zarvo::present::art::kIconHead16;

// A head blown up by a whole factor, so every pixel stays a crisp square.
std::vector<std::uint32_t> Draw(std::span<const std::string_view> head, int scale) {
    // The row count alone sets the side, so the head has to be square; main checks every row's
    // width before this is called.
    const int side = static_cast<int>(head.size()) * scale;
    std::vector<std::uint32_t> rgba(static_cast<std::size_t>(side) * side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            rgba[static_cast<std::size_t>(y) * side + x] = IconColour(head[y / scale][x / scale]);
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
        // Draw indexes each row up to the head's row count, so a shorter row would be read past
        // its end. The check runs before the arguments are looked at.
        for (std::string_view row : head) {
            if (row.size() != head.size()) {
                std::fprintf(stderr, "make-icon: a row of the %zu-pixel head is %zu pixels wide\n",
                             head.size(), row.size());
                return 1;
            }
        }
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-icon OUT_FOLDER\n");
        return 2;
    }
    // A size is the head's row count times the scale: a 24-row head at scale 2 goes to 48x48/apps.
    const std::array<IconSize, 7> sizes{
        {{kHead16, 1}, {kHead24, 1}, {kHead, 1}, {kHead24, 2}, {kHead, 2}, {kHead, 4}, {kHead, 8}}};
    for (const IconSize& size : sizes) {
        const int side = static_cast<int>(size.head.size()) * size.scale;
        const std::filesystem::path folder =
            std::filesystem::path(argv[1]) / (std::to_string(side) + "x" + std::to_string(side)) / "apps";
        // Missing parents are created and existing folders accepted, so the tool can run again on
        // the same OUT_FOLDER.
        std::filesystem::create_directories(folder);
        const std::vector<std::uint8_t> png =
            zarvo::tools::EncodePng(side, side, Draw(size.head, size.scale), true);
        // The first failed write ends the run with 1; sizes written before it stay on disk.
        if (!zarvo::tools::WriteFile(folder / "zarvo.png", png)) {
            std::fprintf(stderr, "make-icon: cannot write %s\n", (folder / "zarvo.png").c_str());
            return 1;
        }
    }
    return 0;
}
