/*
 * Builds a BMP image as a byte string: a 54-byte header written field by field, low byte first,
 * then the pixel rows.
 */
#include "support/bmp_file.hpp"

namespace zarvo::test {
namespace {

void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 255);
}
void Put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 255);
    out += static_cast<char>(v >> 8);
}

}  // namespace

std::string EncodeBmp24(int width, int height, const std::vector<std::uint32_t>& pixels) {
    // Rows are padded to a multiple of four bytes: width 5 needs 15 bytes, so 18 & ~3 gives 16.
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    const std::uint32_t dataSize = stride * static_cast<std::uint32_t>(height);
    std::string out = "BM";
    Put32(out, 54 + dataSize);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, dataSize);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // A positive height in the header means the bottom row is stored first, so the top-down input
    // is walked backwards; bytes go out blue, green, red.
    for (int row = height - 1; row >= 0; --row) {
        std::string line;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(row) * width + x];
            line += static_cast<char>(p & 255);
            line += static_cast<char>((p >> 8) & 255);
            line += static_cast<char>((p >> 16) & 255);
        }
        line.resize(stride, '\0');
        out += line;
    }
    return out;
}

}  // namespace zarvo::test
