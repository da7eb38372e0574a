#include "platform/bmp.hpp"

#include <cstring>

namespace zarvo::platform {
namespace {

std::uint32_t Read32(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t Read16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

}  // namespace

std::optional<Picture> DecodeBmp(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
    const std::uint32_t dataOffset = Read32(bytes, 10);
    const std::uint32_t headerSize = Read32(bytes, 14);
    if (headerSize < 40 || 14 + std::size_t{headerSize} > bytes.size()) return std::nullopt;
    const auto width = static_cast<std::int32_t>(Read32(bytes, 18));
    const auto rawHeight = static_cast<std::int32_t>(Read32(bytes, 22));
    const int bpp = Read16(bytes, 28);
    const std::uint32_t compression = Read32(bytes, 30);
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) return std::nullopt;
    const bool topDown = rawHeight < 0;
    const int height = topDown ? -rawHeight : rawHeight;
    if (width > kMaxPictureSide || height > kMaxPictureSide) return std::nullopt;
    // BI_RGB, or BI_BITFIELDS for 32-bit pictures in the usual order.
    if (!(compression == 0 || (compression == 3 && bpp == 32))) return std::nullopt;
    if (bpp != 8 && bpp != 24 && bpp != 32) return std::nullopt;

    std::uint32_t palette[256] = {};
    if (bpp == 8) {
        std::uint32_t colours = Read32(bytes, 46);
        if (colours == 0 || colours > 256) colours = 256;
        const std::size_t paletteAt = 14 + std::size_t{headerSize};
        if (paletteAt + colours * 4 > bytes.size()) return std::nullopt;
        for (std::uint32_t i = 0; i < colours; ++i) {
            const std::size_t at = paletteAt + i * 4;
            palette[i] = (bytes[at + 2] << 16) | (bytes[at + 1] << 8) | bytes[at];
        }
    }
    const std::size_t stride = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
    if (dataOffset > bytes.size() || stride * height > bytes.size() - dataOffset) return std::nullopt;

    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int row = 0; row < height; ++row) {
        const int y = topDown ? row : height - 1 - row;
        const std::uint8_t* src = bytes.data() + dataOffset + stride * row;
        std::uint32_t* dst = picture.pixels.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            if (bpp == 8) {
                dst[x] = palette[src[x]];
            } else {
                const std::uint8_t* p = src + x * (bpp / 8);
                dst[x] = (p[2] << 16) | (p[1] << 8) | p[0];
            }
        }
    }
    return picture;
}

}  // namespace zarvo::platform
