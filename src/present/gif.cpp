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

// Colours numbered as they first come: a number over 255 is the piece a colour falls in, the
// rest its entry there (the palette's last entry is the transparent one). An open table that
// grows, so that a photograph's tens of thousands of colours cost a probe or two each.
class ColourNumbers {
  public:
    static constexpr int kPerPiece = 255;
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    void Clear() {
        if (keys_.size() != kFirstSlots) {
            keys_.assign(kFirstSlots, 0);
            numbers_.assign(kFirstSlots, 0);
        } else {
            std::fill(keys_.begin(), keys_.end(), 0);
        }
        colours_.clear();
    }
    // The colour's number, given the next one if it is new.
    std::uint32_t Add(Rgb colour) {
        std::size_t at = Slot(colour);
        if (keys_[at] != 0) return numbers_[at];
        if ((colours_.size() + 1) * 2 > keys_.size()) {
            Grow();
            at = Slot(colour);
        }
        keys_[at] = Key(colour);
        numbers_[at] = static_cast<std::uint32_t>(colours_.size());
        colours_.push_back(colour);
        return numbers_[at];
    }
    std::uint32_t Find(Rgb colour) const {
        const std::size_t at = Slot(colour);
        return keys_[at] != 0 ? numbers_[at] : kNone;
    }
    std::size_t Count() const { return colours_.size(); }
    Rgb Colour(std::size_t number) const { return colours_[number]; }
    // Colour `n` becomes number to[n].
    void Renumber(const std::vector<std::uint32_t>& to) {
        std::vector<Rgb> colours(colours_.size());
        for (std::size_t n = 0; n < colours_.size(); ++n) colours[to[n]] = colours_[n];
        colours_.swap(colours);
        for (std::size_t at = 0; at < keys_.size(); ++at) {
            if (keys_[at] != 0) numbers_[at] = to[numbers_[at]];
        }
    }

  private:
    static constexpr std::size_t kFirstSlots = 1024;
    static Rgb Key(Rgb colour) { return (colour & 0xFFFFFFu) | 0x1000000u; }  // 0 marks a free slot
    std::size_t Slot(Rgb colour) const {
        const Rgb key = Key(colour);
        const std::size_t mask = keys_.size() - 1;
        std::size_t at = static_cast<std::size_t>((std::uint64_t{key} * 0x9E3779B97F4A7C15u) >> 40) & mask;
        while (keys_[at] != 0 && keys_[at] != key) at = (at + 1) & mask;
        return at;
    }
    void Grow() {
        std::vector<Rgb> keys(keys_.size() * 2, 0);
        std::vector<std::uint32_t> numbers(keys.size(), 0);
        keys_.swap(keys);
        numbers_.swap(numbers);
        for (std::size_t i = 0; i < colours_.size(); ++i) {
            const std::size_t at = Slot(colours_[i]);
            keys_[at] = Key(colours_[i]);
            numbers_[at] = static_cast<std::uint32_t>(i);
        }
    }
    std::vector<Rgb> keys_;
    std::vector<std::uint32_t> numbers_;
    std::vector<Rgb> colours_;
};

ColourNumbers& FrameColours() {
    static thread_local ColourNumbers colours;
    return colours;
}

// The compression giflib runs over a piece's pixels, followed step by step, so that a pixel
// that may be either its own colour or transparent (one the frame left unchanged) can be the
// one that makes the string matched so far longer: the same dictionary, grown and cleared at
// the same codes as giflib's.
class StringsSoFar {
  public:
    void Start(int paletteBits) {
        first_ = (1u << std::max(2, paletteBits)) + 2;
        Clear();
        current_ = kNoCode;
    }
    // Whether `pixel` would make the string matched so far longer.
    bool Extends(int pixel) const { return current_ == kNoCode || Find(Key(pixel)) != kNoCode; }
    void Take(int pixel) {
        if (current_ == kNoCode) {
            current_ = static_cast<std::uint32_t>(pixel);
            return;
        }
        const std::uint32_t key = Key(pixel);
        const std::uint32_t code = Find(key);
        if (code != kNoCode) {
            current_ = code;
            return;
        }
        current_ = static_cast<std::uint32_t>(pixel);
        if (next_ >= kMostCodes) {
            Clear();
            return;
        }
        std::size_t at = Slot(key);
        while (keys_[at] != kFree) at = (at + 1) & (kSlots - 1);
        keys_[at] = key;
        codes_[at] = static_cast<std::uint16_t>(next_++);
    }

  private:
    static constexpr std::uint32_t kNoCode = 0xFFFFFFFFu;
    static constexpr std::uint32_t kFree = 0xFFFFFFFFu;
    static constexpr std::uint32_t kMostCodes = 4095;
    static constexpr std::size_t kSlots = 8192;
    std::uint32_t Key(int pixel) const { return (current_ << 8) | static_cast<std::uint32_t>(pixel); }
    static std::size_t Slot(std::uint32_t key) { return (key * 2654435761u) >> (32 - 13); }
    std::uint32_t Find(std::uint32_t key) const {
        for (std::size_t at = Slot(key);; at = (at + 1) & (kSlots - 1)) {
            if (keys_[at] == key) return codes_[at];
            if (keys_[at] == kFree) return kNoCode;
        }
    }
    void Clear() {
        keys_.fill(kFree);
        next_ = first_;
    }
    std::array<std::uint32_t, kSlots> keys_{};
    std::array<std::uint16_t, kSlots> codes_{};
    std::uint32_t current_ = kNoCode;
    std::uint32_t first_ = 0;
    std::uint32_t next_ = 0;
};

// Unchanged pixels in runs at least this long are left transparent; a shorter run may keep
// its colours where that suits the compression.
constexpr int kShortestClearRun = 32;

StringsSoFar& PieceStrings() {
    static thread_local StringsSoFar strings;
    return strings;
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
    // The file's own palette is filled in as frames bring colours, and written at the end; a
    // frame it cannot take brings palettes of its own.
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    if (map == nullptr) return false;
    const bool described = EGifPutScreenDesc(gif, width_, height_, 8, 0, map) != GIF_ERROR;
    GifFreeMapObject(map);
    if (!described) return false;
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
    // After the header and the screen's description.
    constexpr std::size_t kSharedPaletteAt = 13;
    for (std::size_t i = 0; i < shared_.size() && kSharedPaletteAt + 3 * i + 2 < bytes_.size(); ++i) {
        bytes_[kSharedPaletteAt + 3 * i] = static_cast<std::uint8_t>(RedOf(shared_[i]));
        bytes_[kSharedPaletteAt + 3 * i + 1] = static_cast<std::uint8_t>(GreenOf(shared_[i]));
        bytes_[kSharedPaletteAt + 3 * i + 2] = static_cast<std::uint8_t>(BlueOf(shared_[i]));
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
    const bool whole = !haveShown_;
    haveShown_ = true;
    ++frames_;
    const int pieces = NumberPixels(frame, box, whole);
    // Each piece is on screen for a while of its own: a viewer shows one without a delay for a
    // tenth of a second. The frame's last piece has the rest of its time, always longer than a
    // build-up piece's so that the frames can be told apart; a frame too short for its pieces
    // runs over, and says by how much.
    int last = hundredths - kPieceHundredths * (pieces - 1);
    if (last <= kPieceHundredths) {
        overrun_ += kPieceHundredths + 1 - last;
        last = kPieceHundredths + 1;
    }
    for (int piece = 0; piece < pieces; ++piece) {
        const Rect& bounds = bounds_[static_cast<std::size_t>(piece)];
        const int delay = piece + 1 < pieces ? kPieceHundredths : std::min(last, 0xFFFF);
        if (!WritePiece(box, bounds.Empty() ? Rect{box.left, box.top, box.left + 1, box.top + 1} : bounds,
                        piece, delay))
            return false;
    }
    // The delay is a 16-bit count of hundredths: a long hold goes on in empty pieces.
    for (last -= std::min(last, 0xFFFF); last > 0; last -= std::min(last, 0xFFFF)) {
        if (!WritePiece(box, Rect{box.left, box.top, box.left + 1, box.top + 1}, -1,
                        std::max(kPieceHundredths, std::min(last, 0xFFFF))))
            return false;
    }
    for (int y = box.top; y < box.bottom; ++y) {
        std::memcpy(shown_.Row(y) + box.left, frame.Row(y) + box.left,
                    static_cast<std::size_t>(box.Width()) * sizeof(Rgb));
    }
    return true;
}

int GifAnimation::NumberPixels(const Surface& frame, const Rect& box, bool whole) {
    ColourNumbers& colours = FrameColours();
    colours.Clear();
    const std::size_t width = static_cast<std::size_t>(box.Width());
    numbers_.resize(width * static_cast<std::size_t>(box.Height()));
    bounds_.clear();
    // Changed pixels first: they number the colours, and say where each piece lies.
    for (int y = box.top; y < box.bottom; ++y) {
        const Rgb* now = frame.Row(y);
        const Rgb* was = shown_.Row(y);
        std::uint32_t* number = numbers_.data() + static_cast<std::size_t>(y - box.top) * width - box.left;
        for (int x = box.left; x < box.right;) {
            if (whole || now[x] != was[x]) {
                const std::uint32_t n = colours.Add(now[x]);
                number[x] = n;
                const std::size_t piece = n / ColourNumbers::kPerPiece;
                if (piece == bounds_.size()) bounds_.push_back(Rect{x, y, x + 1, y + 1});
                Rect& b = bounds_[piece];
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x + 1);
                b.bottom = y + 1;
                ++x;
                continue;
            }
            int end = x;
            while (end < box.right && now[end] == was[end]) ++end;
            const std::uint32_t mark = end - x >= kShortestClearRun ? kShort | kLong : kShort;
            for (int k = x; k < end; ++k) number[k] = mark;
            x = end;
        }
    }
    // A frame of more colours than one palette holds builds up piece by piece: its commonest
    // colours come first, so that the first piece already shows most of it.
    if (colours.Count() > ColourNumbers::kPerPiece) {
        std::vector<std::uint32_t> count(colours.Count(), 0);
        for (const std::uint32_t n : numbers_) {
            if ((n & ~kLong) != kShort) ++count[n];
        }
        std::vector<std::uint32_t> order(colours.Count());
        for (std::size_t n = 0; n < order.size(); ++n) order[n] = static_cast<std::uint32_t>(n);
        std::stable_sort(order.begin(), order.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return count[a] > count[b]; });
        std::vector<std::uint32_t> to(order.size());
        for (std::size_t rank = 0; rank < order.size(); ++rank)
            to[order[rank]] = static_cast<std::uint32_t>(rank);
        colours.Renumber(to);
        const std::size_t pieces = bounds_.size();
        bounds_.assign(pieces, Rect{box.right, box.bottom, box.left, box.top});
        for (int y = box.top; y < box.bottom; ++y) {
            std::uint32_t* number =
                numbers_.data() + static_cast<std::size_t>(y - box.top) * width - box.left;
            for (int x = box.left; x < box.right; ++x) {
                if ((number[x] & ~kLong) == kShort) continue;
                number[x] = to[number[x]];
                Rect& b = bounds_[number[x] / ColourNumbers::kPerPiece];
                b = Rect{std::min(b.left, x), std::min(b.top, y), std::max(b.right, x + 1),
                         std::max(b.bottom, y + 1)};
            }
        }
    }
    // An unchanged pixel may be written with its colour where the frame brings that anyway.
    for (int y = box.top; y < box.bottom; ++y) {
        const Rgb* now = frame.Row(y);
        std::uint32_t* number = numbers_.data() + static_cast<std::size_t>(y - box.top) * width - box.left;
        for (int x = box.left; x < box.right; ++x) {
            if ((number[x] & ~kLong) != kShort) continue;
            const std::uint32_t n = colours.Find(now[x]);
            number[x] = n == ColourNumbers::kNone ? kClear : n | kUnchanged | (number[x] & kLong);
        }
    }
    // Within what is left of the file's palette: one piece in it. New colours are given entries
    // for good, so earlier frames keep theirs.
    entries_.clear();
    std::size_t fresh = 0;
    for (std::size_t n = 0; n < colours.Count() && shared_.size() + fresh <= kSharedTransparent; ++n) {
        if (std::find(shared_.begin(), shared_.end(), colours.Colour(n)) == shared_.end()) ++fresh;
    }
    if (colours.Count() > 0 && shared_.size() + fresh <= kSharedTransparent) {
        for (std::size_t n = 0; n < colours.Count(); ++n) {
            const Rgb colour = colours.Colour(n);
            auto at = std::find(shared_.begin(), shared_.end(), colour);
            if (at == shared_.end()) at = shared_.insert(shared_.end(), colour);
            entries_.push_back(static_cast<std::uint8_t>(at - shared_.begin()));
        }
        bounds_.resize(1);
        for (const Rect& b : bounds_) bounds_[0] = Union(bounds_[0], b);
    }
    return std::max<int>(1, static_cast<int>(bounds_.size()));
}

bool GifAnimation::WritePiece(const Rect& box, const Rect& bounds, int piece, int hundredths) {
    const ColourNumbers& colours = FrameColours();
    // An empty piece (a hold, or a frame with nothing new) writes one transparent pixel.
    const std::size_t first =
        piece < 0 ? colours.Count() : static_cast<std::size_t>(piece) * ColourNumbers::kPerPiece;
    const std::size_t end = std::min(colours.Count(), first + ColourNumbers::kPerPiece);
    // A frame in the file's own palette brings none: its colours are entries there.
    const bool shared = piece == 0 && !entries_.empty();
    const int transparent = shared ? kSharedTransparent : static_cast<int>(end - first);
    int size = 2;
    while (size < transparent + 1) size *= 2;
    ColorMapObject* map = shared ? nullptr : GifMakeMapObject(size, nullptr);
    if (!shared && map == nullptr) {
        failed_ = true;
        error_ = E_GIF_ERR_NOT_ENOUGH_MEM;
        return false;
    }
    for (int i = 0; i < size && !shared; ++i) {
        const Rgb c = i < transparent ? colours.Colour(first + static_cast<std::size_t>(i)) : kBlack;
        map->Colors[i] =
            GifColorType{static_cast<GifByteType>(RedOf(c)), static_cast<GifByteType>(GreenOf(c)),
                         static_cast<GifByteType>(BlueOf(c))};
    }
    GifFileType* gif = File(gif_);
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = hundredths;
    control.TransparentColor = transparent;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    // giflib forgets, without freeing, the copy it keeps of the piece before's palette when
    // this one brings none.
    if (shared && gif->Image.ColorMap != nullptr) {
        GifFreeMapObject(gif->Image.ColorMap);
        gif->Image.ColorMap = nullptr;
    }
    bool ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) != GIF_ERROR &&
              EGifPutImageDesc(gif, bounds.left, bounds.top, bounds.Width(), bounds.Height(), false, map) !=
                  GIF_ERROR;
    StringsSoFar& strings = PieceStrings();
    strings.Start(shared ? 8 : map->BitsPerPixel);
    if (map != nullptr) GifFreeMapObject(map);
    line_.resize(static_cast<std::size_t>(bounds.Width()));
    const std::size_t width = static_cast<std::size_t>(box.Width());
    for (int y = bounds.top; y < bounds.bottom && ok; ++y) {
        const std::uint32_t* number = numbers_.data() + static_cast<std::size_t>(y - box.top) * width +
                                      static_cast<std::size_t>(bounds.left - box.left);
        for (std::size_t x = 0; x < line_.size(); ++x) {
            const std::size_t n = number[x] & ~(kUnchanged | kLong);
            int pixel = piece >= 0 && n >= first && n < end ? static_cast<int>(n - first) : transparent;
            if (shared && pixel != transparent) pixel = entries_[n];
            // Unchanged: left transparent in a long run, and where that matches further.
            if (pixel != transparent && (number[x] & kUnchanged) != 0 &&
                ((number[x] & kLong) != 0 || (!strings.Extends(pixel) && strings.Extends(transparent))))
                pixel = transparent;
            strings.Take(pixel);
            line_[x] = static_cast<std::uint8_t>(pixel);
        }
        ok = EGifPutLine(gif, line_.data(), bounds.Width()) != GIF_ERROR;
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
