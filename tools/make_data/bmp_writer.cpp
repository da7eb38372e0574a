/*
 * Builds a complete bitmap file in memory: a 14-byte file header, a 40-byte info header, then the
 * pixel rows.
 */
#include "bmp_writer.hpp"

#include "byte_writer.hpp"

namespace zarvo::make_data {

std::vector<std::uint8_t> EncodeBmp24(const Image& image) {
    // Rounds the row up to a multiple of four bytes, as the format demands: width 5 needs 15 bytes
    // and gets 16.
    const std::uint32_t stride = (static_cast<std::uint32_t>(image.width) * 3 + 3) & ~3u;
    const std::uint32_t dataSize = stride * static_cast<std::uint32_t>(image.height);
    constexpr std::uint32_t kHeaders = 14 + 40;
    ByteWriter out;
    out.Text("BM");
    out.U32Le(kHeaders + dataSize);
    out.U32Le(0);
    out.U32Le(kHeaders);
    out.U32Le(40);
    out.U32Le(static_cast<std::uint32_t>(image.width));
    out.U32Le(static_cast<std::uint32_t>(image.height));  // positive: rows stored bottom-up
    out.U16Le(1);
    out.U16Le(24);
    out.U32Le(0);  // BI_RGB
    out.U32Le(dataSize);
    out.U32Le(3780);  // 96 dpi
    out.U32Le(3780);
    out.U32Le(0);
    out.U32Le(0);
    // Starts with the bottom row to match the positive height in the header.
    for (int row = image.height - 1; row >= 0; --row) {
        const std::uint32_t* src = image.pixels.data() + static_cast<std::size_t>(row) * image.width;
        for (int x = 0; x < image.width; ++x) {
            // The format wants blue, green, red, so blue must sit in the pixel's low byte; the top
            // byte is dropped.
            out.U8(src[x] & 255);
            out.U8((src[x] >> 8) & 255);
            out.U8((src[x] >> 16) & 255);
        }
        for (std::uint32_t pad = static_cast<std::uint32_t>(image.width) * 3; pad < stride; ++pad) out.U8(0);
    }
    return out.Take();
}

}  // namespace zarvo::make_data
