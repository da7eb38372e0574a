// An animated GIF decoded as a viewer shows it: giflib reads the file, the pieces are laid over
// one another, and a frame is what stands once a piece held longer than a build-up piece
// (GifAnimation::kPieceHundredths) has been drawn, or the last; the build-up's time is the
// frame's.
#pragma once

#include <string>
#include <vector>

#include "present/surface.hpp"

namespace zarvo::test {

struct ShownFrame {
    present::Surface picture;
    int hundredths = 0;
};

struct DecodedGif {
    std::string error;  // empty when the file was read
    int width = 0;
    int height = 0;
    bool loops = false;              // NETSCAPE2.0 looping block
    bool firstFrameCovered = false;  // the first frame painted every pixel itself
    bool onlyKeepDisposal = true;    // every piece left in place (disposal 0 or 1)
    std::size_t pieces = 0;
    std::vector<int> pieceHundredths;      // every piece's own delay, as a viewer waits on it
    std::vector<std::size_t> piecePixels;  // the pixels each piece paints (not transparent)
    // No pixel shown while a frame builds up is other than the frame before or the frame built.
    bool buildUpClean = true;
    std::vector<ShownFrame> frames;
};

DecodedGif DecodeGif(const std::string& path);

}  // namespace zarvo::test
