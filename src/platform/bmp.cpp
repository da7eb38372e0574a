/*
 * Turns the bytes of an uncompressed BMP into rows of 0x00RRGGBB pixels. ReadBmpLayout does the
 * checking and yields either nothing or a layout; DecodeBmpPixels relies on that layout and does
 * no bounds tests of its own. DecodeBmp joins the two for a caller that wants a Picture. A 24-bit
 * row may pass through several loops, widest first, each carrying on at the pixel where the last
 * one stopped.
 */
#include "platform/bmp.hpp"

#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace zarvo::platform {
namespace {

// The top byte is widened to unsigned before its shift, since a promoted int would be shifted into
// its sign bit.
std::uint32_t Read32(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t Read16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

#if defined(__x86_64__)
// Four pixels per shuffle. A load takes 16 bytes for the 12 it uses, so it stops while 16
// remain in the row; the rest goes the plain way. Starts at pixel `x`; returns the pixels done.
__attribute__((target("ssse3"))) int DecodeRow24Shuffled(const std::uint8_t* src, std::uint32_t* dst, int x,
                                                         int width) {
    // An index of -1 makes the shuffle write a zero, which gives each pixel the clear top byte
    // that the plain loops also leave.
    const __m128i order = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    for (; 3 * x + 16 <= 3 * width; x += 4) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_shuffle_epi8(bytes, order));
    }
    return x;
}

// Eight pixels per shuffle where the processor has AVX2: the two halves loaded 12 bytes apart.
__attribute__((target("avx2"))) int DecodeRow24Wide(const std::uint8_t* src, std::uint32_t* dst, int width) {
    // The shuffle works inside each 128-bit half, so the same order is given twice and each half
    // must start on a whole pixel.
    const __m256i order = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1, 2, -1,
                                           3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    int x = 0;
    // The second load ends at byte 28 of the step, though only 24 are used. A row of 10 pixels has
    // 30 bytes, so one step runs and 2 pixels are left.
    for (; 3 * x + 28 <= 3 * width; x += 8) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * x));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * x + 12));
        const __m256i both = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), _mm256_shuffle_epi8(both, order));
    }
    return x;
}

const bool kHaveShuffle = __builtin_cpu_supports("ssse3");
const bool kHaveWideShuffle = __builtin_cpu_supports("avx2");
#endif

// Blue, green, red in memory. Four pixels are three 32-bit words; the rest go byte by byte.
void DecodeRow24(const std::uint8_t* __restrict src, std::uint32_t* __restrict dst, int width) {
    // Width 21 with both flags set: the wide loop does 16 pixels, the narrower none as it would
    // need 64 bytes of 63, the word loop 4 and the byte loop the last.
    int x = 0;
#if defined(__x86_64__)
    if (kHaveWideShuffle) x = DecodeRow24Wide(src, dst, width);
    if (kHaveShuffle) x = DecodeRow24Shuffled(src, dst, x, width);
#endif
    if constexpr (std::endian::native == std::endian::little) {
        for (; x + 4 <= width; x += 4) {
            std::uint32_t w[3];
            std::memcpy(w, src + 3 * x, 12);
            // w[0] holds pixel 0 and the blue of pixel 1, whose green and red are the low half of
            // w[1]; this split holds only for little-endian words.
            dst[x] = w[0] & 0xFFFFFFu;
            dst[x + 1] = (w[0] >> 24) | ((w[1] & 0xFFFFu) << 8);
            dst[x + 2] = (w[1] >> 16) | ((w[2] & 0xFFu) << 16);
            dst[x + 3] = w[2] >> 8;
        }
    }
    for (; x < width; ++x) {
        const std::uint8_t* p = src + 3 * x;
        dst[x] = (p[2] << 16) | (p[1] << 8) | p[0];
    }
}

void DecodeRow32(const std::uint8_t* __restrict src, std::uint32_t* __restrict dst, int width) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(dst, src, static_cast<std::size_t>(width) * 4);
        for (int x = 0; x < width; ++x) dst[x] &= 0xFFFFFFu;
    } else {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = src + 4 * x;
            dst[x] = (p[2] << 16) | (p[1] << 8) | p[0];
        }
    }
}

}  // namespace

std::optional<BmpLayout> ReadBmpLayout(std::span<const std::uint8_t> bytes) {
    // The file header takes 14 bytes and the smallest accepted info header 40; the fixed offsets
    // read below all lie within these 54.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
    const std::uint32_t dataOffset = Read32(bytes, 10);
    const std::uint32_t headerSize = Read32(bytes, 14);
    if (headerSize < 40 || 14 + std::size_t{headerSize} > bytes.size()) return std::nullopt;
    const auto width = static_cast<std::int32_t>(Read32(bytes, 18));
    const auto rawHeight = static_cast<std::int32_t>(Read32(bytes, 22));
    const int bpp = Read16(bytes, 28);
    const std::uint32_t compression = Read32(bytes, 30);
    // INT32_MIN has no positive counterpart, so it must be turned away before the negation below.
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) return std::nullopt;
    BmpLayout layout;
    layout.topDown = rawHeight < 0;
    const int height = layout.topDown ? -rawHeight : rawHeight;
    if (width > kMaxPictureSide || height > kMaxPictureSide) return std::nullopt;
    // BI_RGB, or BI_BITFIELDS for 32-bit pictures in the usual order.
    if (!(compression == 0 || (compression == 3 && bpp == 32))) return std::nullopt;
    if (bpp != 8 && bpp != 24 && bpp != 32) return std::nullopt;

    if (bpp == 8) {
        std::uint32_t colours = Read32(bytes, 46);
        // Zero stands for a full table, and larger counts are cut to the size of `palette`. After
        // a shorter table the remaining entries stay 0, so a pixel byte beyond it decodes as
        // black.
        if (colours == 0 || colours > 256) colours = 256;
        const std::size_t paletteAt = 14 + std::size_t{headerSize};
        if (paletteAt + colours * 4 > bytes.size()) return std::nullopt;
        for (std::uint32_t i = 0; i < colours; ++i) {
            const std::size_t at = paletteAt + i * 4;
            layout.palette[i] = (bytes[at + 2] << 16) | (bytes[at + 1] << 8) | bytes[at];
        }
    }
    // Stored rows are padded to four bytes: 5 pixels of 24 bits are 15 bytes and give a stride of
    // 16.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
    // The offset is tested first so that the subtraction cannot wrap.
    if (dataOffset > bytes.size() || stride * height > bytes.size() - dataOffset) return std::nullopt;
    layout.width = width;
    layout.height = height;
    layout.bitsPerPixel = bpp;
    layout.dataOffset = dataOffset;
    layout.stride = stride;
    return layout;
}

void DecodeBmpPixels(std::span<const std::uint8_t> bytes, const BmpLayout& layout, std::uint32_t* pixels,
                     std::size_t rowPixels) {
    const int width = layout.width;
    const int height = layout.height;
    for (int row = 0; row < height; ++row) {
        // Bottom-up pictures store the lowest row first: with a height of 3, stored row 0 lands on
        // y 2.
        const int y = layout.topDown ? row : height - 1 - row;
        const std::uint8_t* src = bytes.data() + layout.dataOffset + layout.stride * row;
        std::uint32_t* dst = pixels + static_cast<std::size_t>(y) * rowPixels;
        switch (layout.bitsPerPixel) {
            case 8:
                for (int x = 0; x < width; ++x) dst[x] = layout.palette[src[x]];
                break;
            case 24:
                DecodeRow24(src, dst, width);
                break;
            default:
                DecodeRow32(src, dst, width);
                break;
        }
    }
}

std::optional<Picture> DecodeBmp(std::span<const std::uint8_t> bytes) {
    const auto layout = ReadBmpLayout(bytes);
    if (!layout) return std::nullopt;
    Picture picture;
    picture.width = layout->width;
    picture.height = layout->height;
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    DecodeBmpPixels(bytes, *layout, picture.pixels.data(), static_cast<std::size_t>(picture.width));
    return picture;
}

}  // namespace zarvo::platform
