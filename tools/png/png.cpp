/*
 * Turns packed 32-bit pixels into a PNG held in memory, and writes byte vectors to disk. Pixels
 * are unpacked into scanlines, wrapped in an uncompressed zlib stream and framed as chunks
 * appended to one growing vector. Two checksums are involved: Adler-32 over the raw scanlines
 * inside the stream, and CRC-32 over each chunk around it.
 */
#include "png/png.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <fstream>
#include <string_view>

namespace zarvo::tools {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A stored block gives its length in 16 bits, so no block can be larger.
constexpr std::size_t kStoredBlockMax = 65535;

void PutBe32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size) {
    // Built once, on the first call: entry n is the effect of the byte n on the checksum, which
    // saves eight bit steps per input byte.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t Adler32(const Bytes& bytes) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : bytes) {
        // Reducing at each byte keeps both sums below 65521, so each fits its 16-bit half of the
        // result. Empty input gives 1; the single byte 97 gives a = b = 98.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void PutChunk(Bytes& out, std::string_view type, const Bytes& data) {
    PutBe32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    for (char c : type) out.push_back(static_cast<std::uint8_t>(c));
    out.insert(out.end(), data.begin(), data.end());
    // The checksum covers the type and the data, not the length.
    PutBe32(out, Crc32(out.data() + typeAt, out.size() - typeAt));
}

// A zlib stream of stored blocks: header, blocks of at most 65535 bytes, Adler-32.
Bytes StoredZlib(const Bytes& raw) {
    Bytes zlib = {0x78, 0x01};
    std::size_t at = 0;
    // The body runs at least once, so empty input still yields the final block that the stream
    // needs. 70000 bytes make two blocks, of 65535 and 4465, and only the second is marked last.
    do {
        const std::size_t n = std::min(kStoredBlockMax, raw.size() - at);
        const bool last = at + n == raw.size();
        zlib.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00
        zlib.push_back(static_cast<std::uint8_t>(n & 0xFF));
        zlib.push_back(static_cast<std::uint8_t>(n >> 8));
        // The length again with its bits inverted, as the format requires: n = 5 is written 05 00
        // FA FF.
        zlib.push_back(static_cast<std::uint8_t>(~n & 0xFF));
        zlib.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    PutBe32(zlib, Adler32(raw));
    return zlib;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint32_t>& rgba,
                                    bool alpha) {
    const std::size_t channels = alpha ? 4 : 3;
    // Scanlines, each led by filter type 0 (none).
    Bytes raw;
    // The exact final size: a 2 by 2 RGB image takes 2 * (1 + 3 * 2) = 14 bytes.
    raw.reserve(static_cast<std::size_t>(height) * (1 + channels * static_cast<std::size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                         static_cast<std::size_t>(x)];
            // Shifts of 24, 16 and 8 pick red, green and blue; the shift of 0 for alpha is reached
            // only with four channels.
            for (std::size_t c = 0; c < channels; ++c)
                raw.push_back(static_cast<std::uint8_t>(p >> (24 - 8 * c)));
        }
    }

    Bytes header;
    PutBe32(header, static_cast<std::uint32_t>(width));
    PutBe32(header, static_cast<std::uint32_t>(height));
    // 8 bits, RGBA or RGB, deflate, adaptive filters, no interlace.
    header.insert(header.end(), {8, static_cast<std::uint8_t>(alpha ? 6 : 2), 0, 0, 0});

    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", StoredZlib(raw));
    PutChunk(png, "IEND", {});
    return png;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One check covers both steps: a failed open already leaves the stream in a failed state, and
    // the write then does nothing.
    return static_cast<bool>(out);
}

}  // namespace zarvo::tools
