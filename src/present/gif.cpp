#include "present/gif.hpp"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace zarvo::present {
namespace {

GifFileType* File(void* gif) {
    return static_cast<GifFileType*>(gif);
}

int Append(GifFileType* gif, const GifByteType* bytes, int count) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + count);
    return count;
}

// The colours of one piece, numbered as they come: an open table far larger than the 255 a
// palette can take besides the transparent entry, so a look-up is nearly always one probe.
class Palette {
  public:
    static constexpr int kMost = 255;
    void Clear() {
        keys_.fill(0);
        count_ = 0;
    }
    // The colour's entry, or -1 once the palette is full.
    int Find(Rgb colour) {
        const Rgb key = (colour & 0xFFFFFFu) | 0x1000000u;  // 0 marks a free slot
        std::size_t at = (key * 2654435761u) >> (32 - kBits);
        while (keys_[at] != 0) {
            if (keys_[at] == key) return entries_[at];
            at = (at + 1) & (kSlots - 1);
        }
        if (count_ == kMost) return -1;
        keys_[at] = key;
        entries_[at] = static_cast<std::uint8_t>(count_);
        colours_[static_cast<std::size_t>(count_)] = colour;
        return count_++;
    }
    int Count() const { return count_; }
    Rgb Colour(int entry) const { return colours_[static_cast<std::size_t>(entry)]; }

  private:
    static constexpr int kBits = 10;
    static constexpr std::size_t kSlots = std::size_t{1} << kBits;
    std::array<Rgb, kSlots> keys_{};
    std::array<std::uint8_t, kSlots> entries_{};
    std::array<Rgb, kMost> colours_{};
    int count_ = 0;
};

// Which pixels of a row a piece writes: the changed ones, and unchanged ones in runs too short
// to be worth leaving transparent: a single pixel of moving grass that happens to keep its
// colour would only break the run of colours the compression finds.
constexpr int kShortestClearRun = 16;

void MarkWritten(const Rgb* now, const Rgb* was, int left, int right, bool whole,
                 std::vector<std::uint8_t>& written) {
    written.assign(static_cast<std::size_t>(right - left), 1);
    if (whole) return;
    for (int x = left; x < right;) {
        if (now[x] != was[x]) {
            ++x;
            continue;
        }
        int end = x;
        while (end < right && now[end] == was[end]) ++end;
        if (end - x >= kShortestClearRun) {
            for (int k = x; k < end; ++k) written[static_cast<std::size_t>(k - left)] = 0;
        }
        x = end;
    }
}

Palette& PieceColours() {
    static thread_local Palette palette;
    return palette;
}

}  // namespace

GifAnimation::GifAnimation(int width, int height) : width_(width), height_(height) {}

GifAnimation::~GifAnimation() {
    if (gif_ != nullptr) {
        int ignored = 0;
        EGifCloseFile(File(gif_), &ignored);
    }
}

bool GifAnimation::Open() {
    gif_ = EGifOpen(&bytes_, Append, &error_);
    if (gif_ == nullptr) return false;
    GifFileType* gif = File(gif_);
    EGifSetGifVersion(gif, true);
    // No palette for the whole file: every piece brings its own.
    if (EGifPutScreenDesc(gif, width_, height_, 8, 0, nullptr) == GIF_ERROR) return false;
    // Played in a loop, for ever.
    static const GifByteType kApplication[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoop[] = {1, 0, 0};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_ERROR &&
           EGifPutExtensionBlock(gif, sizeof kApplication, kApplication) != GIF_ERROR &&
           EGifPutExtensionBlock(gif, sizeof kLoop, kLoop) != GIF_ERROR &&
           EGifPutExtensionTrailer(gif) != GIF_ERROR;
}

bool GifAnimation::Add(const Surface& frame, int hundredths) {
    if (failed_ || finished_ || frame.Width() != width_ || frame.Height() != height_) return false;
    if (havePending_ && frame.Pixels() == pending_.Pixels()) {
        pendingHundredths_ += hundredths;
        return true;
    }
    if (havePending_ && !Write(pending_, pendingHundredths_)) return false;
    pending_ = frame;
    pendingHundredths_ = hundredths;
    havePending_ = true;
    return true;
}

bool GifAnimation::Finish(std::vector<std::uint8_t>& out, std::string& error) {
    if (!failed_ && !finished_ && havePending_) Write(pending_, pendingHundredths_);
    if (!failed_ && !finished_ && frames_ == 0) {
        error = "no frames";
        return false;
    }
    finished_ = true;
    if (gif_ != nullptr) {
        const int closed = EGifCloseFile(File(gif_), &error_);
        gif_ = nullptr;
        if (closed == GIF_ERROR) failed_ = true;
    }
    if (failed_) {
        const char* why = GifErrorString(error_);
        error = why != nullptr ? why : "the GIF library failed";
        return false;
    }
    out = std::move(bytes_);
    bytes_.clear();
    return true;
}

bool GifAnimation::Write(const Surface& frame, int hundredths) {
    if (gif_ == nullptr && !Open()) {
        failed_ = true;
        return false;
    }
    if (!haveShown_) shown_.Reset(width_, height_);
    // Where the frame differs from what is shown; the first frame is all new.
    Rect box{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y) {
        const Rgb* now = frame.Row(y);
        const Rgb* was = shown_.Row(y);
        if (haveShown_ && std::memcmp(now, was, static_cast<std::size_t>(width_) * sizeof(Rgb)) == 0)
            continue;
        int left = 0;
        int right = width_;
        if (haveShown_) {
            while (now[left] == was[left]) ++left;
            while (now[right - 1] == was[right - 1]) --right;
        }
        box = Union(box, Rect{left, y, right, y + 1});
    }
    // Only differing frames are written, but the box is never empty in any case.
    if (box.Empty()) box = Rect{0, 0, 1, 1};
    // The first frame is drawn whole, over nothing a decoder agrees on.
    whole_ = !haveShown_;
    haveShown_ = true;
    ++frames_;
    // The delay is a 16-bit count of hundredths.
    while (hundredths > 0xFFFF) {
        if (!WriteBox(frame, box, 0xFFFF)) return false;
        hundredths -= 0xFFFF;
    }
    return WriteBox(frame, box, hundredths);
}

Rect GifAnimation::FittingPiece(const Surface& frame, const Rect& rest) {
    Palette& palette = PieceColours();
    palette.Clear();
    for (int y = rest.top; y < rest.bottom; ++y) {
        const Rgb* now = frame.Row(y);
        MarkWritten(now, shown_.Row(y), rest.left, rest.right, whole_, written_);
        for (int x = rest.left; x < rest.right; ++x) {
            if (written_[static_cast<std::size_t>(x - rest.left)] != 0 && palette.Find(now[x]) < 0) {
                // The rows before this one, or the start of a row that alone has too many.
                return y > rest.top ? Rect{rest.left, rest.top, rest.right, y} : Rect{rest.left, y, x, y + 1};
            }
        }
    }
    return rest;
}

bool GifAnimation::WriteBox(const Surface& frame, const Rect& box, int hundredths) {
    // Parts still to write, the next one last; the frame's delay goes with its last piece, the
    // pieces before it shown together with it.
    std::vector<Rect> todo{box};
    while (!todo.empty()) {
        const Rect rest = todo.back();
        todo.pop_back();
        const Rect piece = FittingPiece(frame, rest);
        if (piece.bottom < rest.bottom)
            todo.push_back(Rect{rest.left, piece.bottom, rest.right, rest.bottom});
        if (piece.right < rest.right) todo.push_back(Rect{piece.right, piece.top, rest.right, piece.bottom});
        if (!WritePiece(frame, piece, todo.empty() ? hundredths : 0)) return false;
    }
    return true;
}

bool GifAnimation::WritePiece(const Surface& frame, const Rect& box, int hundredths) {
    Palette& palette = PieceColours();
    palette.Clear();
    for (int y = box.top; y < box.bottom; ++y) {
        const Rgb* now = frame.Row(y);
        MarkWritten(now, shown_.Row(y), box.left, box.right, whole_, written_);
        for (int x = box.left; x < box.right; ++x) {
            if (written_[static_cast<std::size_t>(x - box.left)] != 0) palette.Find(now[x]);
        }
    }
    GifFileType* gif = File(gif_);
    const int transparent = palette.Count();
    int size = 2;
    while (size < transparent + 1) size *= 2;
    ColorMapObject* map = GifMakeMapObject(size, nullptr);
    if (map == nullptr) {
        failed_ = true;
        error_ = E_GIF_ERR_NOT_ENOUGH_MEM;
        return false;
    }
    for (int i = 0; i < size; ++i) {
        const Rgb c = i < transparent ? palette.Colour(i) : kBlack;
        map->Colors[i] =
            GifColorType{static_cast<GifByteType>(RedOf(c)), static_cast<GifByteType>(GreenOf(c)),
                         static_cast<GifByteType>(BlueOf(c))};
    }
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = hundredths;
    control.TransparentColor = transparent;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    bool ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) != GIF_ERROR &&
              EGifPutImageDesc(gif, box.left, box.top, box.Width(), box.Height(), false, map) != GIF_ERROR;
    GifFreeMapObject(map);
    line_.resize(static_cast<std::size_t>(box.Width()));
    for (int y = box.top; y < box.bottom && ok; ++y) {
        const Rgb* now = frame.Row(y);
        Rgb* was = shown_.Row(y);
        MarkWritten(now, was, box.left, box.right, whole_, written_);
        for (int x = box.left; x < box.right; ++x) {
            const bool same = written_[static_cast<std::size_t>(x - box.left)] == 0;
            line_[static_cast<std::size_t>(x - box.left)] =
                static_cast<std::uint8_t>(same ? transparent : palette.Find(now[x]));
        }
        ok = EGifPutLine(gif, line_.data(), box.Width()) != GIF_ERROR;
        std::memcpy(was + box.left, now + box.left, static_cast<std::size_t>(box.Width()) * sizeof(Rgb));
    }
    if (!ok) {
        failed_ = true;
        error_ = gif->Error;
        return false;
    }
    ++pieces_;
    return true;
}

}  // namespace zarvo::present
