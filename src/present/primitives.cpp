/*
 * Draws pictures, text and simple shapes into the window's image and reports what changed through
 * MarkDirty, as a rectangle where the extent is known and without one otherwise. Pictures are read
 * first and decoded second, either straight into the image or by way of picTEMP. The text calls
 * build on one another, from shadow to outline to plain print, and a headless window skips the
 * drawing but still gets the text attributes. Buttons are only recorded here as state.
 */
#include "present/primitives.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "text/utf8.hpp"

namespace zarvo::present {
namespace {

// The pixels from (x1, y1) to (x2, y2), both corners included, in either order: what a shape
// changed, so that a tick shows only that.
Rect Corners(int x1, int y1, int x2, int y2) {
    // Right and bottom are exclusive, hence the + 1: corners (5, 7) and (2, 7) give left 2, top 7,
    // right 6, bottom 8, a row of four pixels.
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1};
}

// A circle's square, a pixel wider all round.
Rect AroundCircle(int cx, int cy, int radius) {
    // A negative radius counts as 0. Radius 3 round (10, 10) gives r = 4 and so a rectangle from 6
    // up to, not including, 15 on both axes.
    const int r = std::max(radius, 0) + 1;
    return Corners(cx - r, cy - r, cx + r, cy + r);
}

}  // namespace

// The mask keeps every index inside the table by wrapping it: 17 gives entry 1, dark blue, and -1
// gives entry 15, white.
Rgb PaletteColor(int index) {
    // clang-format off
    static constexpr std::array<Rgb, 16> kPalette = {
        kBlack,    kDarkBlue, kDarkGreen, kDarkCyan, kDarkRed, kDarkMagenta, kDarkYellow, kLightGrey,
        kDarkGrey, kBlue,     kGreen,     kCyan,     kRed,     kMagenta,     kYellow,     kWhite,
    };
    // clang-format on
    return kPalette[static_cast<std::size_t>(index) & 15];
}

void DrawPicture(Window& window, const std::string& appPath, std::string_view file, int mode, int x, int y) {
    // Nobody would see it.
    if (window.Headless()) return;
    // Reading yields the size, which placement needs before any pixel is decoded; the
    // DecodeReadPicture calls below then decode this same picture. If the read fails, the image
    // stays as it was.
    const platform::BmpLayout* layout = window.ReadPicture(appPath + std::string(file));
    if (layout == nullptr) return;
    const int w = layout->width;
    const int h = layout->height;
    window.MarkDirty();
    if (mode == PlaceCentred) {
        // In the default rounding mode a half goes to the even neighbour: 5 spare pixels put the
        // picture at 2, 7 put it at 4. A picture larger than the window gets a negative position
        // and takes the picTEMP path.
        x = static_cast<int>(std::nearbyint((kWindowWidth - w) / 2.0));
        y = static_cast<int>(std::nearbyint((kWindowHeight - h) / 2.0));
    } else if (mode == PlaceStretched) {
        x = 0;
        y = 0;
    } else if (mode != PlaceAt) {
        return;
    }
    // A picture that lies wholly on the window unscaled (a background the window's size, the
    // busy badge) is decoded straight into the image; anything else goes through picTEMP.
    const bool unscaled = mode != PlaceStretched || (w == kWindowWidth && h == kWindowHeight);
    // All four edges must be inside, since the decoder is handed a bare pointer into the image
    // with the window's width as its stride; a negative x or y would put that pointer outside the
    // intended row.
    if (unscaled && x >= 0 && y >= 0 && x + w <= kWindowWidth && y + h <= kWindowHeight) {
        window.DecodeReadPicture(window.image.Row(y) + x, kWindowWidth);
        return;
    }
    Surface& temp = window.picTEMP.picture;
    window.picTEMP.persistent = false;
    temp.Resize(w, h);
    window.DecodeReadPicture(temp.Row(0), static_cast<std::size_t>(w));
    if (mode == PlaceStretched) {
        StretchBlit(window.image, 0, 0, kWindowWidth, kWindowHeight, temp, 0, 0, w, h);
    } else {
        Blit(window.image, x, y, w, h, temp, 0, 0);
    }
}

// The print position ends just right of the text, at x plus its measured width, on the same y. It
// is measured even when headless, so code that continues from printX gets the same numbers there.
void PrintAt(Window& window, std::string_view text, double points, Rgb colour, int x, int y) {
    window.textPoints = points;
    window.textColour = colour;
    window.printX = x;
    window.printY = y;
    const int px = PointsToPixels(points);
    if (!window.Headless()) window.MarkDirty(window.GothicFont().Draw(window.image, text, px, colour, x, y));
    window.printX = x + window.GothicFont().Measure(text, px);
}

// Characters sit in fixed cells 20 pixels apart, counted by code point and not by byte, so the
// third one starts at x + 40 however many bytes come before it. printX and printY are left alone.
void PrintSpaced(Window& window, std::string_view text, Rgb colour, int x, int y) {
    window.textPoints = 12.0;
    window.textColour = colour;
    if (window.Headless()) return;
    const int px = PointsToPixels(12.0);
    int k = 0;
    Rect ink;
    zarvo::text::ForEachCodePoint(text, [&](char32_t code) {
        window.GothicFont().DrawCodePoint(window.image, code, px, colour, x + 20 * k, y, &ink);
        ++k;
    });
    window.MarkDirty(ink);
}

// The black prints at (x0 + i % 3, y0 + i / 3) for i from 0 to 8, each character's rim worked
// out once; the last print leaves the text attributes.
void PrintOutlined(Window& window, std::string_view text, double points, Rgb colour, int x0, int y0) {
    if (!window.Headless()) {
        window.MarkDirty(window.GothicFont().DrawSpread(window.image, text, PointsToPixels(points), kBlack,
                                                        x0, y0, Spread::Rim));
    }
    PrintAt(window, text, points, colour, x0 + 1, y0 + 1);
}

// The shadow is the black prints at (x0 + i, y0 + i) for i from 0 to 10.
void PrintShadowed(Window& window, std::string_view text, double points, int x0, int y0) {
    if (!window.Headless()) {
        window.MarkDirty(window.GothicFont().DrawSpread(window.image, text, PointsToPixels(points), kBlack,
                                                        x0, y0, Spread::Shadow));
    }
    PrintOutlined(window, text, points, kWhite, x0, y0);
}

int MeasureCaption(Window& window, std::string_view text) {
    return window.GothicFont().Measure(text, PointsToPixels(24.0));
}

void ShowButton(Window& window, int index, std::string_view caption, int left, int top, int width,
                int height) {
    if (index < 0 || index >= kButtonCount) return;
    Button& b = window.buttons[static_cast<std::size_t>(index)];
    b.caption = std::string(caption);
    b.left = left;
    b.top = top;
    b.width = width;
    b.height = height;
    b.visible = true;
    window.MarkDirty();
}

// Pressed is cleared as well, because ShowButton does not touch it and a button hidden while held
// would come back pressed.
void HideButtons(Window& window) {
    for (Button& b : window.buttons) {
        b.visible = false;
        b.pressed = false;
    }
    window.MarkDirty();
}

// The fill comes first, as it would wipe out the frames. With x1 = 10 the left sides of the two
// frames are at 10 and 12, with black between them.
void DrawPanel(Window& window, int x1, int y1, int x2, int y2) {
    FillBox(window.image, x1, y1, x2, y2, kBlack);
    DrawBox(window.image, x1, y1, x2, y2, kWhite);
    DrawBox(window.image, x1 + 2, y1 + 2, x2 - 2, y2 - 2, kWhite);
    window.MarkDirty(Corners(x1, y1, x2, y2));
}

void WindowLine(Window& window, int x1, int y1, int x2, int y2, Rgb colour) {
    DrawLine(window.image, x1, y1, x2, y2, colour);
    window.MarkDirty(Corners(x1, y1, x2, y2));
}

void WindowBox(Window& window, int x1, int y1, int x2, int y2, Rgb colour) {
    DrawBox(window.image, x1, y1, x2, y2, colour);
    window.MarkDirty(Corners(x1, y1, x2, y2));
}

void WindowFilledBox(Window& window, int x1, int y1, int x2, int y2, Rgb colour) {
    FillBox(window.image, x1, y1, x2, y2, colour);
    window.MarkDirty(Corners(x1, y1, x2, y2));
}

void WindowCircle(Window& window, int cx, int cy, int radius, Rgb colour) {
    DrawCircle(window.image, cx, cy, radius, colour);
    window.MarkDirty(AroundCircle(cx, cy, radius));
}

// The rim is drawn after the disc so that its colour wins where the two overlap.
void WindowFilledCircle(Window& window, int cx, int cy, int radius, Rgb colour, Rgb fill) {
    FillCircle(window.image, cx, cy, radius, fill);
    DrawCircle(window.image, cx, cy, radius, colour);
    window.MarkDirty(AroundCircle(cx, cy, radius));
}

void WindowPixel(Window& window, int x, int y, Rgb colour) {
    window.image.SetPixel(x, y, colour);
    window.MarkDirty(Corners(x, y, x, y));
}

// Marks nothing dirty, unlike the window calls above: it knows only surfaces, so a caller drawing
// into the window's image reports the area itself.
void MaskedDraw(Surface& dst, int x, int y, int w, int h, const Surface& picture, int px, int py,
                const Surface& mask, int mx, int my) {
    MaskedBlit(dst, x, y, w, h, picture, px, py, mask, mx, my);
}

void ShowBusyBadge(Window& window, const std::string& appPath) {
    DrawPicture(window, appPath, "Data/Sys_00.dat", PlaceAt, 465, 450);
    window.Refresh();
}

// The index is padded to two digits, so 3 reads Data/Bg_03.dat. Stretching makes a picture of any
// size fill the window.
void DrawBackground(Window& window, const std::string& appPath, int index) {
    char name[32];
    std::snprintf(name, sizeof name, "Data/Bg_%02d.dat", index);
    DrawPicture(window, appPath, name, PlaceStretched, 0, 0);
}

}  // namespace zarvo::present
