// An animated GIF made in memory from frames of one size. The first frame is whole; each later
// one only the box where it differs from the frame before, the pixels that stayed transparent,
// so a race whose panels mostly stand still stays small. Every pixel decodes to exactly the
// frame's colour: a part with more colours than one palette holds is cut into pieces, each
// with a palette of its own, shown together.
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

    // `frame` (of the animation's size) shown for `hundredths` of a second; a frame equal to
    // the one before lengthens that one instead. False once giflib has failed.
    bool Add(const Surface& frame, int hundredths);
    // The whole file, played in a loop; false with `error` saying what failed.
    bool Finish(std::vector<std::uint8_t>& out, std::string& error);

    // Frames as a player sees them (after equal ones were joined), and the pieces written.
    std::size_t Frames() const { return frames_; }
    std::size_t Pieces() const { return pieces_; }

  private:
    bool Open();
    bool Write(const Surface& frame, int hundredths);
    bool WriteBox(const Surface& frame, const Rect& box, int hundredths);
    Rect FittingPiece(const Surface& frame, const Rect& rest);
    bool WritePiece(const Surface& frame, const Rect& box, int hundredths);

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
    bool whole_ = false;  // the frame being written is the first, every pixel opaque
    std::size_t frames_ = 0;
    std::size_t pieces_ = 0;
    std::vector<std::uint8_t> line_;
    std::vector<std::uint8_t> written_;
};

}  // namespace zarvo::present
