/*
 * Finds a Japanese font through fontconfig, opens it with FreeType and paints text from it onto a
 * surface. Each character is rendered once per pixel size, turned into horizontal runs of ink and
 * cached; printing then only fills runs at the pen and moves the pen by the glyph's advance. Rims
 * and shadows are built from those cached runs and kept in a second cache. Loading must succeed
 * first: the public drawing and measuring calls check for a face, while the private helpers rely
 * on it.
 */
#include "present/font.hpp"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "text/utf8.hpp"

namespace zarvo::present {

struct Font::FreeTypeState {
    FT_Library library = nullptr;
    ~FreeTypeState() {
        if (library) FT_Done_FreeType(library);
    }
};

int PointsToPixels(double points) {
    // 96 pixels and 72 points both make an inch, so 10 pt gives 13.33 and rounds to 13 px.
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

void PrepareFontLookup() {
    FcInit();
}

namespace {

// Asks fontconfig for `request`; returns the file only when the match really is that family
// (fontconfig answers a missing family with some other font) or, with `anyJapanese`, when the
// match can show kana.
std::string MatchFont(const char* request, const char* family, bool anyJapanese) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(request));
    if (!pattern) return {};
    // Both substitutions have to be applied before matching: the first brings in the user's
    // configuration, the second fills in what the request left open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return {};
    std::string path;
    bool accepted = false;
    if (family) {
        FcChar8* name = nullptr;
        // A font can list its family under several names, for instance one per language, so each
        // is compared; the match must be exact.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
            if (std::strcmp(reinterpret_cast<const char*>(name), family) == 0) accepted = true;
        }
    }
    if (anyJapanese) {
        FcCharSet* chars = nullptr;
        // U+3042 and U+30A2 are the hiragana and the katakana letter A; a font must have both to
        // count.
        if (FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch && chars &&
            FcCharSetHasChar(chars, 0x3042) && FcCharSetHasChar(chars, 0x30A2)) {
            accepted = true;
        }
    }
    FcChar8* file = nullptr;
    if (accepted && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        // The string belongs to the match, so it is copied before the match is destroyed.
        path = reinterpret_cast<const char*>(file);
    }
    FcPatternDestroy(match);
    return path;
}

}  // namespace

// Tries three requests in order: the named Microsoft face, its IPA counterpart, then whatever
// fontconfig offers for Japanese, which is judged by its kana and not by its name. Once a face is
// open, further calls return true at once, whichever face they ask for. After a failure nothing is
// kept, so loading can be tried again.
bool Font::Load(FontFace face) {
    if (face_) return true;
    std::string file;
    if (face == FontFace::Gothic) {
        file = MatchFont("ＭＳ ゴシック", "ＭＳ ゴシック", false);
        if (file.empty()) file = MatchFont("IPAGothic", "IPAGothic", false);
        if (file.empty()) file = MatchFont("monospace:lang=ja", nullptr, true);
    } else {
        file = MatchFont("ＭＳ Ｐゴシック", "ＭＳ Ｐゴシック", false);
        if (file.empty()) file = MatchFont("IPAPGothic", "IPAPGothic", false);
        if (file.empty()) file = MatchFont("sans-serif:lang=ja", nullptr, true);
    }
    if (file.empty()) {
        std::fprintf(stderr, "zarvo: no Japanese font found; install fonts-ipafont-gothic\n");
        return false;
    }
    ft_ = std::make_unique<FreeTypeState>();
    FT_Face ftFace = nullptr;
    if (FT_Init_FreeType(&ft_->library) != 0 || FT_New_Face(ft_->library, file.c_str(), 0, &ftFace) != 0) {
        std::fprintf(stderr, "zarvo: cannot read the font %s\n", file.c_str());
        // Closes the library if it was opened; the destructor passes over a null one.
        ft_.reset();
        return false;
    }
    face_ = ftFace;
    path_ = file;
    return true;
}

bool Font::DrawsText() {
    if (!face_) return false;
    for (char32_t code : std::u32string_view(U"終了Zarvo")) {
        // One character with ink is enough, so the loop stops at the first.
        if (!GlyphFor(code, 16).runs.empty()) return true;
    }
    return false;
}

Font::Font() = default;

// The face must be closed before its library. This body runs before the members are destroyed, so
// `ft_` still holds the library open here.
Font::~Font() {
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

int Font::Ascender(int pixelSize) {
    auto it = ascenders_.find(pixelSize);
    if (it != ascenders_.end()) return it->second;
    auto face = static_cast<FT_Face>(face_);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    // FreeType measures in 64ths of a pixel; adding 63 rounds up, so 902 (about 14.1 px) becomes
    // 15 while 896 stays 14.
    const int ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    ascenders_[pixelSize] = ascender;
    return ascender;
}

// The key holds the size above the 32 bits of the code: U+3042 at 16 px is 0x1000003042. A
// character that fails to load is cached too, as an empty glyph with no advance, and is not tried
// again.
const Font::Glyph& Font::GlyphFor(char32_t code, int pixelSize) {
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | code;
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    Glyph glyph;
    auto face = static_cast<FT_Face>(face_);
    // All sizes share one face, so the size is set before each load.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = static_cast<int>(bm.width);
        glyph.rows = static_cast<int>(bm.rows);
        // Rounds to the nearest pixel: 672 / 64 is 10.5 and gives 11.
        glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        for (int y = 0; y < glyph.rows; ++y) {
            const unsigned char* row = bm.buffer + y * bm.pitch;
            auto inkAt = [&](int x) {
                // One-bit rows keep the leftmost pixel in the highest bit: x = 10 is byte 1, mask
                // 0x20. Other bitmaps are read as one byte a pixel and cut at half strength.
                return bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] & (0x80 >> (x & 7))) != 0
                                                           : row[x] >= 128;
            };
            for (int x = 0; x < glyph.width;) {
                if (!inkAt(x)) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < glyph.width && inkAt(x)) ++x;
                // A row with ink at columns 1, 2, 4, 5 and 6 gives two runs, (1, length 2) and (4,
                // length 3).
                glyph.runs.push_back({static_cast<std::int16_t>(y), static_cast<std::int16_t>(start),
                                      static_cast<std::int16_t>(x - start)});
            }
        }
    }
    // References into an unordered_map survive later insertions, so callers may hold the glyph
    // while others are added.
    return cache_.emplace(key, std::move(glyph)).first->second;
}

void Font::DrawGlyph(Surface& target, const Glyph& g, Rgb colour, int x, int baseline, Rect* ink) {
    const int top = baseline - g.top;
    const int left = x + g.left;
    // The box is that of the whole bitmap, including any part that falls off the surface.
    if (ink != nullptr) *ink = Union(*ink, Rect{left, top, left + g.width, top + g.rows});
    if (left >= 0 && top >= 0 && left + g.width <= target.Width() && top + g.rows <= target.Height()) {
        // Wholly on the surface, as nearly every character is: no run needs clipping.
        for (const Glyph::Run& run : g.runs) {
            Rgb* p = target.Row(top + run.row) + left + run.start;
            for (int i = 0; i < run.length; ++i) p[i] = colour;
        }
        return;
    }
    for (const Glyph::Run& run : g.runs) {
        const int ty = top + run.row;
        if (ty < 0 || ty >= target.Height()) continue;
        // A run of 5 starting at column -3 is cut to columns 0 and 1; one wholly outside ends up
        // with from >= to and is skipped.
        const int from = std::max(left + run.start, 0);
        const int to = std::min(left + run.start + run.length, target.Width());
        if (from < to) std::fill(target.Row(ty) + from, target.Row(ty) + to, colour);
    }
}

int Font::DrawCodePoint(Surface& target, char32_t code, int pixelSize, Rgb colour, int x, int y, Rect* ink) {
    if (!face_ || pixelSize <= 0) return 0;
    const int baseline = y + Ascender(pixelSize);
    const Glyph& g = GlyphFor(code, pixelSize);
    DrawGlyph(target, g, colour, x, baseline, ink);
    return g.advance;
}

// Merges all the offset copies of a glyph into one. The offsets go only right and down, so left
// and top stay as they were and just the width and height grow: an 8 x 12 bitmap becomes 18 x 22
// as a shadow. The advance is unchanged, which keeps the spread in step with the plain text.
const Font::Glyph& Font::SpreadGlyphFor(char32_t code, int pixelSize, Spread spread) {
    const std::uint64_t key =
        (static_cast<std::uint64_t>(spread) << 56) | (static_cast<std::uint64_t>(pixelSize) << 32) | code;
    auto it = spreadCache_.find(key);
    if (it != spreadCache_.end()) return it->second;
    const Glyph& g = GlyphFor(code, pixelSize);
    // The largest offset in either direction; the stamps below must not exceed it or they would
    // write outside the mask.
    const int reach = spread == Spread::Rim ? 2 : 10;
    Glyph out;
    out.left = g.left;
    out.top = g.top;
    out.advance = g.advance;
    // A glyph without a bitmap marks nothing at any offset.
    if (g.width > 0 && g.rows > 0) {
        out.width = g.width + reach;
        out.rows = g.rows + reach;
        std::vector<std::uint8_t> ink(static_cast<std::size_t>(out.width) * out.rows, 0);
        auto stamp = [&](int dx, int dy) {
            for (const Glyph::Run& run : g.runs) {
                std::uint8_t* row = ink.data() + static_cast<std::size_t>(run.row + dy) * out.width;
                std::fill(row + run.start + dx, row + run.start + dx + run.length, std::uint8_t{1});
            }
        };
        if (spread == Spread::Rim) {
            // Counts through the square row by row: i = 5 is the offset (2, 1).
            for (int i = 0; i < 9; ++i) stamp(i % 3, i / 3);
        } else {
            for (int i = 0; i <= 10; ++i) stamp(i, i);
        }
        for (int y = 0; y < out.rows; ++y) {
            const std::uint8_t* row = ink.data() + static_cast<std::size_t>(y) * out.width;
            for (int x = 0; x < out.width;) {
                if (row[x] == 0) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < out.width && row[x] != 0) ++x;
                // Overlapping copies have become one run here: a run of 2 at column 3, stamped at
                // 0, 1 and 2, is a single run of 4.
                out.runs.push_back({static_cast<std::int16_t>(y), static_cast<std::int16_t>(start),
                                    static_cast<std::int16_t>(x - start)});
            }
        }
    }
    return spreadCache_.emplace(key, std::move(out)).first->second;
}

// Painting the merged runs matches printing the copies in turn because they share one opaque
// colour, so overlaps and order make no difference.
Rect Font::DrawSpread(Surface& target, std::string_view utf8, int pixelSize, Rgb colour, int x, int y,
                      Spread spread) {
    Rect ink;
    if (!face_ || pixelSize <= 0) return ink;
    const int baseline = y + Ascender(pixelSize);
    int pen = x;
    zarvo::text::ForEachCodePoint(utf8, [&](char32_t code) {
        const Glyph& g = SpreadGlyphFor(code, pixelSize, spread);
        DrawGlyph(target, g, colour, pen, baseline, &ink);
        pen += g.advance;
    });
    return ink;
}

Rect Font::Draw(Surface& target, std::string_view utf8, int pixelSize, Rgb colour, int x, int y) {
    Rect ink;
    if (!face_ || pixelSize <= 0) return ink;
    int pen = x;
    zarvo::text::ForEachCodePoint(
        utf8, [&](char32_t code) { pen += DrawCodePoint(target, code, pixelSize, colour, pen, y, &ink); });
    return ink;
}

// Adds up the same cached advances that move the pen when drawing, so the result is how far the
// pen would travel, not the width of the ink.
int Font::Measure(std::string_view utf8, int pixelSize) {
    if (!face_ || pixelSize <= 0) return 0;
    int width = 0;
    zarvo::text::ForEachCodePoint(utf8, [&](char32_t code) { width += GlyphFor(code, pixelSize).advance; });
    return width;
}

}  // namespace zarvo::present
