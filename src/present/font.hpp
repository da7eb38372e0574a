// Text in the window font: FreeType glyphs found through fontconfig, rendered one bit deep so
// that printing the same text twice gives exactly the pixels of one print.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "present/surface.hpp"

namespace zarvo::present {

// Point sizes at 96 dpi: 12 pt is 16 px, 14.25 pt is 19 px, 72 pt is 96 px.
int PointsToPixels(double points);

// A text printed in one colour at several offsets at once: Rim at the nine of a 3 x 3 square
// from (0, 0) to (2, 2), Shadow at the eleven of the diagonal from (0, 0) to (10, 10).
enum class Spread : std::uint8_t { Rim, Shadow };

// Reads fontconfig's configuration and font caches, which the first lookup would otherwise
// do: a start-up runs it on a thread of its own while the display opens. Safe to call from
// any thread, and more than once.
void PrepareFontLookup();

enum class FontFace : std::uint8_t {
    Gothic,             // "ＭＳ ゴシック" or its stand-in: fixed pitch
    ProportionalGothic  // "ＭＳ Ｐゴシック" or its stand-in
};

class Font {
  public:
    // Finds the font; false (with a message on stderr) when no Japanese font is installed.
    bool Load(FontFace face);
    bool Loaded() const { return face_ != nullptr; }
    const std::string& Path() const { return path_; }
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Prints with the top-left of the text line at (x, y); only glyph pixels are painted.
    // Returns the box of the glyphs' bitmaps, which holds every pixel painted.
    Rect Draw(Surface& target, std::string_view utf8, int pixelSize, Rgb colour, int x, int y);
    // The same pixels and box as printing the text at each of the spread's offsets from (x, y) in
    // turn, each character's spread worked out once.
    Rect DrawSpread(Surface& target, std::string_view utf8, int pixelSize, Rgb colour, int x, int y,
                    Spread spread);
    // One character with its top-left at (x, y); returns its advance. `ink`, when given, grows
    // to hold the glyph's bitmap.
    int DrawCodePoint(Surface& target, char32_t code, int pixelSize, Rgb colour, int x, int y,
                      Rect* ink = nullptr);
    // Advance width of the text in pixels.
    int Measure(std::string_view utf8, int pixelSize);
    // False when a few of the game's own characters come out without a single pixel: a damaged
    // font file that FreeType still opens.
    bool DrawsText();

  private:
    struct Glyph {
        int left = 0;  // bitmap offset from the pen
        int top = 0;   // bitmap rows above the baseline
        int width = 0;
        int rows = 0;
        int advance = 0;  // pixels
        // The ink as runs of pixels along the bitmap's rows: a print fills runs, not pixels.
        struct Run {
            std::int16_t row;
            std::int16_t start;
            std::int16_t length;
        };
        std::vector<Run> runs;
    };
    const Glyph& GlyphFor(char32_t code, int pixelSize);
    const Glyph& SpreadGlyphFor(char32_t code, int pixelSize, Spread spread);
    void DrawGlyph(Surface& target, const Glyph& g, Rgb colour, int x, int baseline, Rect* ink);
    int Ascender(int pixelSize);

    struct FreeTypeState;
    std::unique_ptr<FreeTypeState> ft_;
    void* face_ = nullptr;  // FT_Face
    std::string path_;
    std::unordered_map<std::uint64_t, Glyph> cache_;
    std::unordered_map<std::uint64_t, Glyph> spreadCache_;
    std::unordered_map<int, int> ascenders_;
};

}  // namespace zarvo::present
