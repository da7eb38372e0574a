#include "present/window.hpp"

#include <sys/stat.h>

#include <cstdio>
#include <iterator>
#include <vector>

#include "platform/read_file.hpp"

namespace zarvo::present {
namespace {

constexpr Rgb kFace = 0xC0C0C0;
constexpr Rgb kHighlight = 0xFFFFFF;
constexpr Rgb kLight = 0xDFDFDF;
constexpr Rgb kShadow = 0x808080;
constexpr Rgb kDarkShadow = 0x000000;

}  // namespace

Window::Window(platform::Platform& platform) : platform_(platform) {
    for (int i = 0; i < kButtonCount; ++i) buttons[i].top = 48 + 32 * i;
}

bool Window::LoadFonts() {
    // Without the window font nothing can be shown; the font has said so, once.
    if (!gothic_.Load(FontFace::Gothic)) return false;
    // A scrambled font opens but draws nothing: the game goes on, the player knows why it is mute.
    if (!gothic_.DrawsText()) {
        std::fprintf(stderr, "zarvo: the font %s draws no text (a damaged file?); reinstall fonts-ipafont-gothic\n",
                     gothic_.Path().c_str());
    }
    // Without the proportional one the OK button falls back to the window font.
    proportional_.Load(FontFace::ProportionalGothic);
    return true;
}

void Window::Clear() {
    image.Fill(kBlack);
    printX = 0;
    printY = 0;
    dirty_ = true;
}

void Window::SetCursorHidden(bool hidden) {
    cursorHidden_ = hidden;
    platform_.SetCursorHidden(hidden);
}

void Window::PaintButtonFace(Surface& face, const Button& b, Font& font) {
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
        DrawLine(face, 0, y2, x2, y2, kDarkShadow);
        DrawLine(face, x2, 0, x2, y2, kDarkShadow);
        DrawLine(face, 1, y2 - 1, x2 - 1, y2 - 1, kShadow);
        DrawLine(face, x2 - 1, 1, x2 - 1, y2 - 1, kShadow);
    }
    const int px = PointsToPixels(14.25);
    const int shift = b.pressed ? 1 : 0;
    // The caption is clipped to the face.
    font.Draw(face, b.caption, px, kBlack, (b.width - font.Measure(b.caption, px)) / 2 + shift,
              (b.height - px) / 2 + shift);
}

void Window::DrawButton(Surface& frame, const Button& b, Font& font, ButtonFace& cache) {
    if (b.width <= 0 || b.height <= 0) return;
    if (cache.caption != b.caption || cache.width != b.width || cache.height != b.height ||
        cache.pressed != b.pressed || cache.font != &font) {
        PaintButtonFace(cache.pixels, b, font);
        cache.caption = b.caption;
        cache.width = b.width;
        cache.height = b.height;
        cache.pressed = b.pressed;
        cache.font = &font;
    }
    Blit(frame, b.left, b.top, b.width, b.height, cache.pixels, 0, 0);
}

void Window::DrawStudy(Surface& frame) const {
    const StudyShape& s = study;
    if (s.width <= 0 || s.height <= 0) return;
    const double rx = s.width / 2.0;
    const double ry = s.height / 2.0;
    const double cx = s.left + rx;
    const double cy = s.top + ry;
    for (int y = s.top; y < s.top + s.height; ++y) {
        for (int x = s.left; x < s.left + s.width; ++x) {
            const double nx = (x + 0.5 - cx) / rx;
            const double ny = (y + 0.5 - cy) / ry;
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
                if ((u + v) % 8 == 0 || (u - v + 8 * 1000) % 8 == 0) frame.SetPixel(x, y, s.colour);
            }
        }
    }
}

void Window::ComposeFrame(Surface& frame) {
    if (frame.Width() != kWindowWidth || frame.Height() != kWindowHeight) frame.Reset(kWindowWidth, kWindowHeight);
    Blit(frame, 0, 0, kWindowWidth, kWindowHeight, image, 0, 0);
    if (mapBox.visible) {
        const Surface& map = picMAP.Image();
        Blit(frame, mapBox.left, mapBox.top, map.Width(), map.Height(), map, 0, 0);
    }
    if (study.visible) DrawStudy(frame);
    for (int i = 0; i < kButtonCount; ++i) {
        const Button& b = buttons[static_cast<std::size_t>(i)];
        if (b.visible) DrawButton(frame, b, gothic_, faces_[static_cast<std::size_t>(i)]);
    }
    if (intro.visible) {
        const Surface& pic = intro.picture;
        Blit(frame, intro.left, intro.top, pic.Width(), pic.Height(), pic, 0, 0);
        Button ok = intro.ok;
        ok.left += intro.left;
        ok.top += intro.top;
        DrawButton(frame, ok, proportional_.Loaded() ? proportional_ : gothic_, faces_[kButtonCount]);
    }
}

void Window::Refresh() {
    ComposeFrame(frame_);
    platform_.Present(frame_.Pixels().data());
    dirty_ = false;
}

bool Window::LoadPicture(const std::string& path, Surface& into) {
    // No picture of ours comes near this; a larger file is not a picture we can use.
    constexpr std::size_t kMaxFileBytes = 4096ULL * 4096 * 4 + 4096;
    std::vector<std::uint8_t> bytes;
    platform::ReadRegularFile(path, kMaxFileBytes, bytes);
    if (bytes.empty()) {
        // A missing folder was told at start-up, not once for each of its pictures.
        struct stat folder{};
        const std::string folderPath = path.substr(0, path.find_last_of('/') + 1);
        const bool folderThere = folderPath.empty() || stat(folderPath.c_str(), &folder) == 0;
        if (folderThere && reported_.insert(path).second) {
            std::fprintf(stderr, "zarvo: cannot read the picture %s\n", path.c_str());
        }
        return false;
    }
    auto picture = platform_.DecodePicture(bytes);
    if (!picture) {
        if (reported_.insert(path).second) std::fprintf(stderr, "zarvo: %s is not a usable picture\n", path.c_str());
        return false;
    }
    into.Reset(picture->width, picture->height);
    into.Pixels() = std::move(picture->pixels);
    return true;
}

}  // namespace zarvo::present
