/*
 * Builds a complete PNG in memory from 0xRRGGBBAA pixels. The pixels become unfiltered scanlines,
 * the scanlines go into a zlib stream of stored blocks, and that stream becomes the single IDAT
 * chunk between IHDR and IEND. Two checksums guard different layers: Adler-32 covers the raw
 * scanlines inside the zlib stream, and CRC-32 covers each chunk.
 */
#include "png_writer.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace zarvo::icon {
namespace {

// A stored block keeps its length in 16 bits, so this is the most one can hold.
constexpr std::size_t kStoredBlockMax = 65535;

// Most significant byte first, as PNG and the zlib trailer need; it also turns a 0xRRGGBBAA pixel
// into the bytes R, G, B, A.
void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data) {
    PutBe32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    for (char c : type) out.push_back(static_cast<std::uint8_t>(c));
    out.insert(out.end(), data.begin(), data.end());
    // The checksum covers the type and the data, not the length.
    PutBe32(out, Crc32(out.data() + typeAt, out.size() - typeAt));
}

}  // namespace

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size, std::uint32_t crc) {
    // Built on the first call and shared afterwards: entry n is the effect of shifting byte n
    // through the reflected CRC-32 polynomial.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Inverting on entry and exit lets a caller continue a checksum by passing the previous result
    // as `crc`.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t Adler32(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : bytes) {
        // Reducing after every byte keeps both sums below 65521, so nothing overflows and each
        // fits its 16-bit half.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint32_t>& rgba) {
    // Scanlines, each led by filter type 0 (none).
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(height) * (1 + 4 * static_cast<std::size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = rgba[static_cast<std::size_t>(y) * width + x];
            PutBe32(raw, p);
        }
    }

    // A zlib stream of stored blocks: header, blocks of at most 65535 bytes, Adler-32.
    std::vector<std::uint8_t> zlib = {0x78, 0x01};
    std::size_t at = 0;
    // The body runs at least once, so even empty input gets a final block. A 256x256 image has
    // 262400 raw bytes: four full blocks, then one of 260.
    do {
        const std::size_t n = std::min(kStoredBlockMax, raw.size() - at);
        const bool last = at + n == raw.size();
        zlib.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00
        zlib.push_back(static_cast<std::uint8_t>(n & 0xFF));
        zlib.push_back(static_cast<std::uint8_t>(n >> 8));
        // The length is repeated as its complement, low byte first: 260 is written 04 01, then FB
        // FE.
        zlib.push_back(static_cast<std::uint8_t>(~n & 0xFF));
        zlib.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    PutBe32(zlib, Adler32(raw));

    std::vector<std::uint8_t> header;
    PutBe32(header, static_cast<std::uint32_t>(width));
    PutBe32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", zlib);
    PutChunk(png, "IEND", {});
    return png;
}

}  // namespace zarvo::icon
