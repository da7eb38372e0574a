/*
 * Reads the file with giflib, lays its pieces over one another on a single canvas, and copies that
 * canvas into a frame whenever a piece held longer than a build-up piece, or the last one, has
 * been drawn. A file that cannot be opened or read returns early with only the error set. Palette
 * trouble is noted in the error too, but the frames finished by then are kept.
 */
#include "support/gif_decode.hpp"

#include <gif_lib.h>

#include <cstring>

#include "present/gif.hpp"

namespace zarvo::test {

DecodedGif DecodeGif(const std::string& path) {
    DecodedGif out;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (gif == nullptr) {
        out.error = GifErrorString(error);
        return out;
    }
    // The error text is fetched before closing, because closing frees the handle it is read from.
    if (DGifSlurp(gif) == GIF_ERROR) {
        out.error = GifErrorString(gif->Error);
        DGifCloseFile(gif, &error);
        return out;
    }
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    out.pieces = static_cast<std::size_t>(gif->ImageCount);
    // giflib keeps a block before the first picture with that picture.
    const auto findLoop = [&](const ExtensionBlock* blocks, int count) {
        for (int e = 0; e < count; ++e) {
            if (blocks[e].Function == APPLICATION_EXT_FUNC_CODE && blocks[e].ByteCount == 11 &&
                std::memcmp(blocks[e].Bytes, "NETSCAPE2.0", 11) == 0)
                out.loops = true;
        }
    };
    // After a slurp this list holds the blocks behind the last picture, so both places are
    // searched.
    findLoop(gif->ExtensionBlocks, gif->ExtensionBlockCount);
    if (gif->ImageCount > 0)
        findLoop(gif->SavedImages[0].ExtensionBlocks, gif->SavedImages[0].ExtensionBlockCount);
    present::Surface canvas(out.width, out.height);
    std::vector<bool> painted(static_cast<std::size_t>(out.width * out.height), false);
    // Pixels a build-up piece painted, with the colour shown: they must stand in the frame built.
    std::vector<std::pair<int, present::Rgb>> builtUp;
    int buildUpHundredths = 0;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        // A piece without a graphics control block keeps these values: no delay, and a transparent
        // index of -1, which no raster byte equals. Left at zero, palette entry 0 would vanish.
        GraphicsControlBlock control{};
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &control);
        if (control.DisposalMode != DISPOSAL_UNSPECIFIED && control.DisposalMode != DISPOSE_DO_NOT)
            out.onlyKeepDisposal = false;
        // A piece's own palette goes before the one shared by the file.
        const ColorMapObject* map =
            image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif->SColorMap;
        if (map == nullptr) {
            out.error = "a piece without a palette";
            break;
        }
        const GifImageDesc& d = image.ImageDesc;
        std::size_t opaque = 0;
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[y * d.Width + x];
                if (index == control.TransparentColor) continue;
                if (index >= map->ColorCount) {
                    out.error = "an index past the palette";
                    continue;
                }
                ++opaque;
                const GifColorType& c = map->Colors[index];
                const present::Rgb colour = present::MakeRgb(c.Red, c.Green, c.Blue);
                canvas.SetPixel(d.Left + x, d.Top + y, colour);
                if (canvas.Contains(d.Left + x, d.Top + y)) {
                    // One number per pixel, row by row: in a picture 10 wide, column 3 of row 2 is
                    // 23, and the check below gets 3 and 2 back by remainder and division.
                    const int at = (d.Top + y) * out.width + d.Left + x;
                    painted[static_cast<std::size_t>(at)] = true;
                    if (control.DelayTime <= present::GifAnimation::kPieceHundredths)
                        builtUp.emplace_back(at, colour);
                }
            }
        }
        out.pieceHundredths.push_back(control.DelayTime);
        out.piecePixels.push_back(opaque);
        // If kPieceHundredths were 2, delays of 2, 2 and 50 would make one frame of 54.
        if (control.DelayTime > present::GifAnimation::kPieceHundredths || i + 1 == gif->ImageCount) {
            if (out.frames.empty()) {
                out.firstFrameCovered = true;
                for (const bool p : painted) out.firstFrameCovered = out.firstFrameCovered && p;
            }
            // A later piece of the same frame that painted over a build-up pixel in another colour
            // shows up here.
            for (const auto& [at, colour] : builtUp) {
                if (canvas.Pixel(at % out.width, at / out.width) != colour) out.buildUpClean = false;
            }
            builtUp.clear();
            // The frame gets a copy; the canvas itself is never wiped, so the next frame builds on
            // this one.
            out.frames.push_back({canvas, buildUpHundredths + control.DelayTime});
            buildUpHundredths = 0;
        } else {
            buildUpHundredths += control.DelayTime;
        }
    }
    DGifCloseFile(gif, &error);
    return out;
}

}  // namespace zarvo::test
