/*
 * Shows a window's image with its controls on top, and reads the pictures that are drawn into it.
 * Drawing changes `image` and marks the changed area; Present hands that area to the platform.
 * While controls are visible, Present saves the pixels under them, draws them into `image`, and
 * puts the pixels back, so between presents `image` holds no controls. Pictures are read in two
 * steps that share one file buffer: ReadPicture fills it and parses the layout, then
 * DecodeReadPicture turns it into pixels. PictureHolder records the areas drawn on its work
 * surface so that only those need restoring.
 */
#include "present/window.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

namespace zarvo::present {
namespace {

constexpr Rgb kFace = 0xC0C0C0;
constexpr Rgb kHighlight = 0xFFFFFF;
constexpr Rgb kLight = 0xDFDFDF;
constexpr Rgb kShadow = 0x808080;
constexpr Rgb kDarkShadow = 0x000000;

// A block transfer of the w x h picture to (x, y), limited to `area` of the destination.
void BlitWithin(Surface& dst, const Rect& area, int x, int y, int w, int h, const Surface& src) {
    // The source origin moves with the clipped corner: with x = 10 and an area starting at 30,
    // copying starts at source column 20.
    const Rect r = Intersection(area, Rect{x, y, x + w, y + h});
    if (r.Empty()) return;
    Blit(dst, r.left, r.top, r.Width(), r.Height(), src, r.left - x, r.top - y);
}

}  // namespace

// Restores the work surface from the picture by copying back just the recorded areas. It falls
// back to a full Clear when the holder is not persistent, the sizes differ, or more areas were
// drawn than the list can hold.
void PictureHolder::ClearDrawn() {
    const bool sameSize = work.Width() == picture.Width() && work.Height() == picture.Height();
    if (!persistent || !sameSize || drawnCount_ > static_cast<int>(drawn_.size())) {
        Clear();
        return;
    }
    const Rect whole{0, 0, picture.Width(), picture.Height()};
    for (int i = 0; i < drawnCount_; ++i) {
        // The recorded areas are not clipped when stored, and the memcpy below does no clipping of
        // its own.
        const Rect r = Intersection(drawn_[static_cast<std::size_t>(i)], whole);
        if (r.Empty()) continue;
        for (int y = r.top; y < r.bottom; ++y) {
            std::memcpy(work.Row(y) + r.left, picture.Row(y) + r.left,
                        static_cast<std::size_t>(r.Width()) * sizeof(Rgb));
        }
    }
    drawnCount_ = 0;
}

// Records one drawn area for ClearDrawn. The count stops at one past the capacity: that value
// means an area was dropped and the list can't be relied on, while a count equal to the capacity
// is still a complete list.
void PictureHolder::Drawn(const Rect& area) {
    if (area.Empty()) return;
    if (drawnCount_ < static_cast<int>(drawn_.size())) drawn_[static_cast<std::size_t>(drawnCount_)] = area;
    if (drawnCount_ <= static_cast<int>(drawn_.size())) ++drawnCount_;
}

Window::Window(platform::Platform& platform) : platform_(platform) {
    // The default tops are 48, 80, 112 and so on, 32 pixels apart.
    for (int i = 0; i < kButtonCount; ++i) buttons[i].top = 48 + 32 * i;
}

bool Window::LoadFonts() {
    // Without the window font nothing can be shown; the font has said so, once.
    if (!gothic_.Load(FontFace::Gothic)) return false;
    // A scrambled font opens but draws nothing: the game goes on, the player knows why it is mute.
    if (!gothic_.DrawsText()) {
        std::fprintf(stderr,
                     "zarvo: the font %s draws no text (a damaged file?); reinstall fonts-ipafont-gothic\n",
                     gothic_.Path().c_str());
    }
    // Without the proportional one the OK button falls back to the window font.
    proportional_.Load(FontFace::ProportionalGothic);
    return true;
}

// Headless, the image is left alone, but the print position still returns to the top left.
void Window::Clear() {
    if (!headless_) image.Fill(kBlack);
    printX = 0;
    printY = 0;
    MarkDirty();
}

void Window::SetCursorHidden(bool hidden) {
    cursorHidden_ = hidden;
    platform_.SetCursorHidden(hidden);
}

// Paints the whole button in its own coordinates, with (0, 0) as its top left, so the result can
// be cached and moved about freely.
void Window::PaintButtonFace(Surface& face, const Button& b, bool focused, Font& font) {
    const int x2 = b.width - 1;
    const int y2 = b.height - 1;
    face.Reset(b.width, b.height, kFace);
    if (b.pressed) {
        DrawBox(face, 0, 0, x2, y2, kDarkShadow);
        DrawBox(face, 1, 1, x2 - 1, y2 - 1, kShadow);
    } else {
        // A classic raised push button: light top-left edges, dark bottom-right edges.
        DrawLine(face, 0, 0, x2 - 1, 0, kHighlight);
        DrawLine(face, 0, 0, 0, y2 - 1, kHighlight);
        DrawLine(face, 1, 1, x2 - 2, 1, kLight);
        DrawLine(face, 1, 1, 1, y2 - 2, kLight);
        // The dark lines own the top-right and bottom-left corners: on a face 20 wide the
        // highlight covers columns 0 to 18 and column 19 is dark.
        DrawLine(face, 0, y2, x2, y2, kDarkShadow);
        DrawLine(face, x2, 0, x2, y2, kDarkShadow);
        DrawLine(face, 1, y2 - 1, x2 - 1, y2 - 1, kShadow);
        DrawLine(face, x2 - 1, 1, x2 - 1, y2 - 1, kShadow);
    }
    const int px = PointsToPixels(14.25);
    // A pressed caption moves one pixel right and down, so it seems to sink with the button.
    const int shift = b.pressed ? 1 : 0;
    // The caption is clipped to the face.
    font.Draw(face, b.caption, px, kBlack, (b.width - font.Measure(b.caption, px)) / 2 + shift,
              (b.height - px) / 2 + shift);
    if (focused) {
        // Every other pixel of a frame four pixels inside the edges.
        const int fx2 = x2 - 4;
        const int fy2 = y2 - 4;
        // A pixel is set where x + y is even, on all four sides, so the dots keep one pattern
        // around the corners. On a face too small for the frame the loops do not run.
        for (int x = 4; x <= fx2; ++x) {
            if ((x + 4) % 2 == 0) face.SetPixel(x, 4, kBlack);
            if ((x + fy2) % 2 == 0) face.SetPixel(x, fy2, kBlack);
        }
        for (int y = 5; y < fy2; ++y) {
            if ((4 + y) % 2 == 0) face.SetPixel(4, y, kBlack);
            if ((fx2 + y) % 2 == 0) face.SetPixel(fx2, y, kBlack);
        }
    }
}

// Repaints the cached face only when something that shows in it has changed. The position is not
// part of the comparison, so moving a button costs just the transfer. The face is painted whole
// even when `area` covers a part of it, which keeps the cache good for later areas.
void Window::DrawButton(Surface& frame, const Rect& area, const Button& b, bool focused, Font& font,
                        ButtonFace& cache) {
    if (b.width <= 0 || b.height <= 0) return;
    if (cache.caption != b.caption || cache.width != b.width || cache.height != b.height ||
        cache.pressed != b.pressed || cache.focused != focused || cache.font != &font) {
        PaintButtonFace(cache.pixels, b, focused, font);
        cache.caption = b.caption;
        cache.width = b.width;
        cache.height = b.height;
        cache.pressed = b.pressed;
        cache.focused = focused;
        cache.font = &font;
    }
    BlitWithin(frame, area, b.left, b.top, b.width, b.height, cache.pixels);
}

// Tests each pixel's centre against the ellipse that fills the shape's box, visiting only the part
// of the box inside `area`.
void Window::DrawStudy(Surface& frame, const Rect& area) const {
    const StudyShape& s = study;
    if (s.width <= 0 || s.height <= 0) return;
    const double rx = s.width / 2.0;
    const double ry = s.height / 2.0;
    const double cx = s.left + rx;
    const double cy = s.top + ry;
    const Rect box = Intersection(area, Rect{s.left, s.top, s.left + s.width, s.top + s.height});
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            const double nx = (x + 0.5 - cx) / rx;
            const double ny = (y + 0.5 - cy) / ry;
            // The squared distance from the centre, scaled so that the edge is at 1. For a width
            // of 100, rx is 50 and the inner ellipse's radius 48: near the middle row, column 1
            // lies 48.5 from the centre and is outline, column 2 lies 47.5 away and is inside.
            const double d = nx * nx + ny * ny;
            if (d > 1.0) continue;
            // The two-pixel red outline; inside, the cross-hatch when that fill is on.
            const double inner = ((rx - 2) > 0 && (ry - 2) > 0)
                                     ? ((x + 0.5 - cx) / (rx - 2)) * ((x + 0.5 - cx) / (rx - 2)) +
                                           ((y + 0.5 - cy) / (ry - 2)) * ((y + 0.5 - cy) / (ry - 2))
                                     : 0.0;
            if (inner > 1.0) {
                frame.SetPixel(x, y, s.colour);
            } else if (s.fill == ShapeFill::DiagonalCross) {
                const int u = x - s.left;
                const int v = y - s.top;
                // The hatch is counted from the shape's own corner, so partial redraws join up. At
                // u = 10, v = 2 the sum 12 misses but the difference 8 hits. Adding 8 * 1000 is a
                // multiple of 8 and does not alter the test.
                if ((u + v) % 8 == 0 || (u - v + 8 * 1000) % 8 == 0) frame.SetPixel(x, y, s.colour);
            }
        }
    }
}

// Builds the shown picture in a separate surface, leaving `image` untouched. Outside `changed` the
// frame keeps what it had, or black if it was just resized.
void Window::ComposeFrame(Surface& frame, const Rect& changed) {
    if (frame.Width() != kWindowWidth || frame.Height() != kWindowHeight)
        frame.Reset(kWindowWidth, kWindowHeight);
    const Rect area = Intersection(changed, WholeWindow());
    if (area.Empty()) return;
    Blit(frame, area.left, area.top, area.Width(), area.Height(), image, area.left, area.top);
    DrawControls(frame, area);
}

// The order here is the stacking order, from the map box at the bottom to the intro at the top.
// Whatever is drawn here must also be kept by SaveUnderControls, or it would stay behind in
// `image`.
void Window::DrawControls(Surface& frame, const Rect& area) {
    if (mapBox.visible) {
        const Surface& map = picMAP.Image();
        BlitWithin(frame, area, mapBox.left, mapBox.top, map.Width(), map.Height(), map);
    }
    if (study.visible) DrawStudy(frame, area);
    for (int i = 0; i < kButtonCount; ++i) {
        const Button& b = buttons[static_cast<std::size_t>(i)];
        if (b.visible)
            DrawButton(frame, area, b, focusMarkShown && focus == i, gothic_,
                       faces_[static_cast<std::size_t>(i)]);
    }
    if (topMark.visible) {
        const Surface& pic = topMark.picture;
        BlitWithin(frame, area, topMark.left, topMark.top, pic.Width(), pic.Height(), pic);
    }
    if (intro.visible) {
        const Surface& pic = intro.picture;
        BlitWithin(frame, area, intro.left, intro.top, pic.Width(), pic.Height(), pic);
        // The OK button's position is relative to the intro, so a copy is shifted to window
        // coordinates. Its face is cached in the slot after those of the ordinary buttons.
        Button ok = intro.ok;
        ok.left += intro.left;
        ok.top += intro.top;
        DrawButton(frame, area, ok, focusMarkShown && focus == kIntroOk,
                   proportional_.Loaded() ? proportional_ : gothic_, faces_[kButtonCount]);
    }
}

// Copies the image under each visible control, packed row after row. It must run before
// DrawControls: overlapping controls then each save the original pixels, and the order of
// restoring doesn't matter.
void Window::SaveUnderControls(const Rect& area) {
    under_.count = 0;
    std::size_t pixels = 0;
    auto keep = [&](int left, int top, int width, int height) {
        const Rect r = Intersection(area, Rect{left, top, left + width, top + height});
        if (r.Empty()) return;
        under_.rects[static_cast<std::size_t>(under_.count++)] = r;
        pixels += static_cast<std::size_t>(r.Width()) * r.Height();
    };
    if (mapBox.visible) keep(mapBox.left, mapBox.top, picMAP.Image().Width(), picMAP.Image().Height());
    if (study.visible) keep(study.left, study.top, study.width, study.height);
    for (const Button& b : buttons) {
        if (b.visible) keep(b.left, b.top, b.width, b.height);
    }
    if (topMark.visible) keep(topMark.left, topMark.top, topMark.picture.Width(), topMark.picture.Height());
    if (intro.visible) {
        keep(intro.left, intro.top, intro.picture.Width(), intro.picture.Height());
        // Kept separately because the button's rectangle need not lie within the intro picture.
        keep(intro.left + intro.ok.left, intro.top + intro.ok.top, intro.ok.width, intro.ok.height);
    }
    // It only grows: after the first frame with controls nothing is allocated here.
    if (under_.pixels.size() < pixels) under_.pixels.resize(pixels);
    Rgb* out = under_.pixels.data();
    for (int i = 0; i < under_.count; ++i) {
        const Rect& r = under_.rects[static_cast<std::size_t>(i)];
        for (int y = r.top; y < r.bottom; ++y, out += r.Width())
            std::memcpy(out, image.Row(y) + r.left, static_cast<std::size_t>(r.Width()) * sizeof(Rgb));
    }
}

// Reads the rows back in the order they were packed. Zeroing the count makes a second call do
// nothing.
void Window::RestoreUnderControls() {
    const Rgb* in = under_.pixels.data();
    for (int i = 0; i < under_.count; ++i) {
        const Rect& r = under_.rects[static_cast<std::size_t>(i)];
        for (int y = r.top; y < r.bottom; ++y, in += r.Width())
            std::memcpy(image.Row(y) + r.left, in, static_cast<std::size_t>(r.Width()) * sizeof(Rgb));
    }
    under_.count = 0;
}

bool Window::ControlsShown() const {
    if (mapBox.visible || study.visible || intro.visible || topMark.visible) return true;
    for (const Button& b : buttons) {
        if (b.visible) return true;
    }
    return false;
}

void Window::Present(Rect area) {
    // `area` was passed by value, so RefreshChanged's copy of dirty_ survives this reset.
    dirty_ = Rect{};
    area = Intersection(area, WholeWindow());
    if (headless_ || area.Empty()) return;
    // Controls shown or hidden change the frame wherever they are.
    const bool controls = ControlsShown();
    // This notices only a change between no controls and some. When one control goes and another
    // stays, the caller's area has to cover the change.
    if (controls != controlsWereShown_) area = WholeWindow();
    controlsWereShown_ = controls;
    const platform::ImageRect changed{area.left, area.top, area.right, area.bottom};
    if (!controls) {
        platform_.Present(image.Pixels().data(), changed);
        return;
    }
    // The controls are drawn over the image itself for the moment of the present and what they
    // cover is put back after: far cheaper than composing a copy of the whole frame. The
    // platform reads only `changed`, and only during the call.
    SaveUnderControls(area);
    // The destructor puts the pixels back on leaving the scope, even by an exception, and so after
    // the platform has read them.
    struct PutBack {
        Window& w;
        ~PutBack() { w.RestoreUnderControls(); }
    } putBack{*this};
    DrawControls(image, area);
    platform_.Present(image.Pixels().data(), changed);
}

void Window::ShowTopMark(std::string_view text) {
    constexpr int kPixels = 12;
    constexpr int kMargin = 8;
    Surface& pic = topMark.picture;
    // Four pixels of margin on either side and three above and below: text 60 pixels wide gives a
    // mark of 68 x 18.
    pic.Reset(gothic_.Measure(text, kPixels) + 8, kPixels + 6, kBlack);
    DrawBox(pic, 0, 0, pic.Width() - 1, pic.Height() - 1, kWhite);
    gothic_.Draw(pic, text, kPixels, kWhite, 4, 3);
    topMark.left = (kWindowWidth - pic.Width()) / 2;
    topMark.top = kMargin;
    topMark.visible = true;
    MarkDirty(Rect{topMark.left, topMark.top, topMark.left + pic.Width(), topMark.top + pic.Height()});
}

// The picture is kept after hiding, since its size gives the area to show again.
void Window::HideTopMark() {
    if (!topMark.visible) return;
    topMark.visible = false;
    const Surface& pic = topMark.picture;
    MarkDirty(Rect{topMark.left, topMark.top, topMark.left + pic.Width(), topMark.top + pic.Height()});
}

void Window::Refresh() {
    Present(WholeWindow());
}

// With nothing marked, Present returns early and shows nothing.
void Window::RefreshChanged() {
    Present(dirty_);
}

// Returns null on failure; otherwise a pointer to layout_, which the next successful call
// overwrites. The file's bytes stay in the buffer for DecodeReadPicture.
const platform::BmpLayout* Window::ReadPicture(const std::string& path) {
    fileSize_ = 0;
    bool complete = false;
    // O_NONBLOCK: a named pipe in a picture's place must not hang the game; it is then refused
    // as not a regular file.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd >= 0) {
        struct stat info {};
        // No picture of ours comes near this; a larger file is not a picture we can use.
        constexpr off_t kMaxFileBytes = 4096LL * 4096 * 4 + 4096;
        // Checked on the open descriptor, so the file examined is the very one read.
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
            info.st_size <= kMaxFileBytes) {
            const auto size = static_cast<std::size_t>(info.st_size);
            // The buffer only grows: the next picture of the same size reuses it as it is.
            if (fileBytes_.size() < size) fileBytes_.resize(size);
            std::size_t got = 0;
            while (got < size) {
                const ssize_t n = read(fd, fileBytes_.data() + got, size - got);
                if (n < 0 && errno == EINTR) continue;
                // Zero bytes here means the file ended before its stated size; it then counts as
                // unreadable.
                if (n <= 0) break;
                got += static_cast<std::size_t>(n);
            }
            complete = got == size;
            // Kept apart from the buffer's size, which may include leftover bytes of a larger
            // earlier picture.
            if (complete) fileSize_ = size;
        }
        close(fd);
    }
    if (!complete) {
        // A missing folder was told at start-up, not once for each of its pictures.
        struct stat folder {};
        // "Data/a.bmp" gives "Data/"; without a slash, npos + 1 wraps to 0 and the folder is
        // empty, meaning the current one.
        const std::string folderPath = path.substr(0, path.find_last_of('/') + 1);
        const bool folderThere = folderPath.empty() || stat(folderPath.c_str(), &folder) == 0;
        // insert succeeds once per path, which limits the message to one. While the folder is
        // missing the path is not recorded, so it can still be reported later.
        if (folderThere && reported_.insert(path).second) {
            std::fprintf(stderr, "zarvo: cannot read the picture %s\n", path.c_str());
        }
        return nullptr;
    }
    auto layout = platform::ReadBmpLayout(std::span(fileBytes_.data(), fileSize_));
    if (!layout) {
        // Marks the buffer as holding no picture, so DecodeReadPicture does nothing.
        fileSize_ = 0;
        if (reported_.insert(path).second)
            std::fprintf(stderr, "zarvo: %s is not a usable picture\n", path.c_str());
        return nullptr;
    }
    layout_ = *layout;
    return &layout_;
}

// Needs a successful ReadPicture first. `rowPixels` is the distance between rows in the
// destination, which must have room for the layout's full height.
void Window::DecodeReadPicture(std::uint32_t* pixels, std::size_t rowPixels) const {
    if (fileSize_ == 0) return;
    platform::DecodeBmpPixels(std::span(fileBytes_.data(), fileSize_), layout_, pixels, rowPixels);
}

bool Window::LoadPicture(const std::string& path, Surface& into) {
    const platform::BmpLayout* layout = ReadPicture(path);
    if (layout == nullptr) return false;
    // Resized only after a successful read, so a failure leaves `into` as it was; the row pointer
    // is taken afterwards because resizing may move the pixels.
    into.Resize(layout->width, layout->height);
    DecodeReadPicture(into.Row(0), static_cast<std::size_t>(layout->width));
    return true;
}

}  // namespace zarvo::present
