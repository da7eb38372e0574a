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

// Decodes UTF-8 into code points; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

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
    void Draw(Surface& target, std::string_view utf8, int pixelSize, Rgb colour, int x, int y);
    // Advance width of the text in pixels.
    int Measure(std::string_view utf8, int pixelSize);

private:
    struct Glyph {
        int left = 0;     // bitmap offset from the pen
        int top = 0;      // bitmap rows above the baseline
        int width = 0;
        int rows = 0;
        int advance = 0;  // pixels
        std::vector<std::uint8_t> bits;  // one byte per pixel, 1 = ink
    };
    const Glyph& GlyphFor(char32_t code, int pixelSize);
    int Ascender(int pixelSize);

    struct FreeTypeState;
    std::unique_ptr<FreeTypeState> ft_;
    void* face_ = nullptr;  // FT_Face
    std::string path_;
    std::unordered_map<std::uint64_t, Glyph> cache_;
    std::unordered_map<int, int> ascenders_;
};

}  // namespace zarvo::present
