// The drawing primitives every screen is built from, and the conventions built on them.
// File names are relative to the program folder ("Data/Sys_00.dat").
#pragma once

#include <string>
#include <string_view>

#include "present/surface.hpp"
#include "present/window.hpp"

namespace zarvo::present {

// The fixed 16-colour palette, by name and by index (kBlack and kWhite are its ends).
inline constexpr Rgb kDarkBlue = MakeRgb(0, 0, 128);
inline constexpr Rgb kDarkGreen = MakeRgb(0, 128, 0);
inline constexpr Rgb kDarkCyan = MakeRgb(0, 128, 128);
inline constexpr Rgb kDarkRed = MakeRgb(128, 0, 0);
inline constexpr Rgb kDarkMagenta = MakeRgb(128, 0, 128);
inline constexpr Rgb kDarkYellow = MakeRgb(128, 128, 0);
inline constexpr Rgb kLightGrey = MakeRgb(192, 192, 192);
inline constexpr Rgb kDarkGrey = MakeRgb(128, 128, 128);
inline constexpr Rgb kBlue = MakeRgb(0, 0, 255);
inline constexpr Rgb kGreen = MakeRgb(0, 255, 0);
inline constexpr Rgb kCyan = MakeRgb(0, 255, 255);
inline constexpr Rgb kRed = MakeRgb(255, 0, 0);
inline constexpr Rgb kMagenta = MakeRgb(255, 0, 255);
inline constexpr Rgb kYellow = MakeRgb(255, 255, 0);
// Entry index & 15.
Rgb PaletteColor(int index);

enum PictureMode : int { PlaceAt = 0, PlaceCentred = 1, PlaceStretched = 2 };

// Loads the picture and puts it onto the window image by `mode` (through picTEMP when it must
// be cut or stretched); the window is marked, not refreshed. A missing picture draws nothing.
void DrawPicture(Window& window, const std::string& appPath, std::string_view file, int mode, int x, int y);

// Prints with the top-left of the text line at (x, y); sets the window's text attributes.
void PrintAt(Window& window, std::string_view text, double points, Rgb colour, int x, int y);
// 12-point text, character k (from 1) at (x + 20 (k - 1), y).
void PrintSpaced(Window& window, std::string_view text, Rgb colour, int x, int y);
// The text in its colour with a one-pixel black rim; the coloured copy lies at (x0 + 1, y0 + 1).
void PrintOutlined(Window& window, std::string_view text, double points, Rgb colour, int x0, int y0);
// A diagonal black shadow under a white outlined text.
void PrintShadowed(Window& window, std::string_view text, double points, int x0, int y0);
// Width in pixels of the text at 24 points.
int MeasureCaption(Window& window, std::string_view text);

void ShowButton(Window& window, int index, std::string_view caption, int left, int top, int width,
                int height);
void HideButtons(Window& window);

// Black box with a white outline and a second white outline two pixels inside.
void DrawPanel(Window& window, int x1, int y1, int x2, int y2);

// Shape drawing on the window image (marks it for showing). Circles with a fill are drawn the
// way the window's solid fill style draws them: the disc in `fill`, then the outline.
void WindowLine(Window& window, int x1, int y1, int x2, int y2, Rgb colour);
void WindowBox(Window& window, int x1, int y1, int x2, int y2, Rgb colour);
void WindowFilledBox(Window& window, int x1, int y1, int x2, int y2, Rgb colour);
void WindowCircle(Window& window, int cx, int cy, int radius, Rgb colour);
void WindowFilledCircle(Window& window, int cx, int cy, int radius, Rgb colour, Rgb fill);
void WindowPixel(Window& window, int x, int y, Rgb colour);

// Masked sprite: the mask ANDed into the destination, then the picture ORed.
void MaskedDraw(Surface& dst, int x, int y, int w, int h, const Surface& picture, int px, int py,
                const Surface& mask, int mx, int my);

// The loading badge at (465, 450), then a refresh.
void ShowBusyBadge(Window& window, const std::string& appPath);
// Background `index` of the kBackgroundCount, stretched over the window; the screens draw
// the index at random.
inline constexpr int kBackgroundCount = 26;
void DrawBackground(Window& window, const std::string& appPath, int index);

}  // namespace zarvo::present
