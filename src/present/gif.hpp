// An animated GIF made in memory from frames of one size. The first frame is whole; each later
// one only the box where it differs from the frame before, the pixels that stayed transparent,
// so a race whose panels mostly stand still stays small. Every pixel decodes to exactly the
// frame's colour: a frame with more colours than one palette holds is written as several
// pieces, 255 colours each, the commonest first, every one on screen briefly as the frame
// builds up. Frames that fit use the file's own palette, filled in as they come.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "present/surface.hpp"

namespace zarvo::present {

class GifAnimation {
  public:
    GifAnimation(int width, int height);
    GifAnimation(const GifAnimation&) = delete;
    GifAnimation& operator=(const GifAnimation&) = delete;
    ~GifAnimation();

    // `frame` (of the animation's size) shown for `hundredths` of a second (3 at least); a
    // frame equal to the one before lengthens that one instead. False once giflib has failed.
    bool Add(const Surface& frame, int hundredths);
    // The whole file, played in a loop; false with `error` saying what failed.
    bool Finish(std::vector<std::uint8_t>& out, std::string& error);

    // Frames as a player sees them (after equal ones were joined), and the pieces written.
    std::size_t Frames() const { return frames_; }
    std::size_t Pieces() const { return pieces_; }
    // Hundredths shown beyond those given so far: a frame of more colours than one palette
    // holds is several pieces, each on screen for kPieceHundredths at least, the last longer.
    int Overrun() const { return overrun_; }

    static constexpr int kPieceHundredths = 2;

  private:
    bool Open();
    bool Write(const Surface& frame, int hundredths);
    // Numbers the colours of the frame's box, 255 to a piece; the pieces it takes.
    int NumberPixels(const Surface& frame, const Rect& box, bool whole);
    // The pixels of piece `piece` (-1: none) inside `bounds`, transparent elsewhere.
    bool WritePiece(const Rect& box, const Rect& bounds, int piece, int hundredths);

    // In numbers_: a pixel left as it is shown, and one unchanged but written with its colour.
    static constexpr std::uint32_t kClear = 0x3FFFFFFFu;
    static constexpr std::uint32_t kShort = 0x3FFFFFFEu;
    static constexpr std::uint32_t kLong = 0x40000000u;
    static constexpr std::uint32_t kUnchanged = 0x80000000u;

    int width_;
    int height_;
    void* gif_ = nullptr;  // GifFileType, kept out of this header
    int error_ = 0;
    bool failed_ = false;
    bool finished_ = false;
    std::vector<std::uint8_t> bytes_;
    Surface shown_;    // the picture as a decoder has it after the pieces written so far
    Surface pending_;  // the last frame added, written once the next one differs
    int pendingHundredths_ = 0;
    bool havePending_ = false;
    bool haveShown_ = false;
    std::size_t frames_ = 0;
    std::size_t pieces_ = 0;
    int overrun_ = 0;
    std::vector<std::uint8_t> line_;
    std::vector<std::uint32_t> numbers_;  // each pixel of the box: its colour's number
    std::vector<Rect> bounds_;            // where each piece's changed pixels lie
    // The file's own palette so far, its last entry transparent, and this frame's colours there
    // (none: the frame brings its own palettes).
    static constexpr int kSharedTransparent = 255;
    std::vector<Rgb> shared_;
    std::vector<std::uint8_t> entries_;
};

}  // namespace zarvo::present
