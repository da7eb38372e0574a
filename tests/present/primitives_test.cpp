/*
 * Exercises the drawing layer pixel by pixel: text, panels, block copies, masks, fills, picture
 * files, and the window that lays its controls over an image and presents the result. Tests that
 * need a window share a fixture, which draws into a 640 x 480 image through a fake platform and
 * keeps picture files in a temporary folder. Many tests first fill the ground with a known colour,
 * so that both missing and stray pixels show. Others do the same work a second, simpler way and
 * compare the two results whole. The picture files are encoded in memory, and the decoder is also
 * fed cut or altered bytes.
 */
#include "present/primitives.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/bmp.hpp"
#include "platform/fake_platform.hpp"
#include "support/bmp_file.hpp"
#include "support/test_game.hpp"

namespace zarvo::present {
namespace {

// The window keeps hold of the platform, so the platform is declared first: members are built in
// that order and destroyed in reverse. A fatal failure in SetUp skips the test body, so no text
// test runs without its fonts.
class PrimitivesTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(window.LoadFonts()); }
    platform::FakePlatform platform;
    Window window{platform};
    test::TempFolder folder;
};

// Serves as untouched ground: it differs from the colours the tests draw with, and its three
// channels differ from one another, so a swapped channel would show as well.
constexpr Rgb kGrey = 0x406080;

TEST_F(PrimitivesTest, PrintOutlinedGivesColouredTextWithABlackRim) {
    window.image.Fill(kGrey);
    PrintOutlined(window, "Zarvo 一着", 24, kYellow, 20, 20);
    int coloured = 0;
    // Both loops stay one pixel inside the 640 x 480 image, so the 3 x 3 neighbourhoods read below
    // run from 0 to 479 and from 0 to 639 at most.
    for (int y = 1; y < 479; ++y) {
        for (int x = 1; x < 639; ++x) {
            const Rgb p = window.image.Pixel(x, y);
            if (p == kYellow) {
                ++coloured;
                // No coloured pixel touches the ground: the rim closes it in.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        ASSERT_NE(window.image.Pixel(x + dx, y + dy), kGrey) << x << "," << y;
            } else if (p == kBlack) {
                // Every rim pixel is next to a coloured one.
                bool near = false;
                // Searches the same 3 x 3 block the other way round. Together the two checks make
                // the rim one pixel thick: no gap next to the text, and no black farther away from
                // it.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) near |= window.image.Pixel(x + dx, y + dy) == kYellow;
                EXPECT_TRUE(near) << x << "," << y;
            }
        }
    }
    // Without this the test would pass on an image where nothing was printed, since both branches
    // above would simply not be reached.
    EXPECT_GT(coloured, 100);
}

TEST_F(PrimitivesTest, TextPrintsAreIdempotentAndEraseInBlackWithoutTrace) {
    window.image.Fill(kBlack);
    // Text whose edges were blended with the ground would fail here: a second print would brighten
    // the half-lit pixels, and a print in black would leave some of them behind. So each print has
    // to set a pixel fully or leave it alone.
    PrintAt(window, "ゲームスタート　難易度：低", 14.25, kWhite, 30, 40);
    const auto once = window.image.Pixels();
    PrintAt(window, "ゲームスタート　難易度：低", 14.25, kWhite, 30, 40);
    EXPECT_EQ(window.image.Pixels(), once);
    PrintAt(window, "ゲームスタート　難易度：低", 14.25, kBlack, 30, 40);
    for (Rgb p : window.image.Pixels()) ASSERT_EQ(p, kBlack);
}

TEST_F(PrimitivesTest, PrintSpacedPutsEachCharacterTwentyPixelsOn) {
    window.image.Fill(kBlack);
    PrintSpaced(window, "一一", kWhite, 100, 100);
    // The expected image is built by hand from two separate characters of 16 pixels, the second at
    // 100 + 20 = 120.
    Surface single(640, 480);
    window.GothicFont().Draw(single, "一", 16, kWhite, 100, 100);
    window.GothicFont().Draw(single, "一", 16, kWhite, 120, 100);
    EXPECT_EQ(window.image.Pixels(), single.Pixels());

    // Leaves a different size and colour in the window's text state, so the 12.0 and kRed checked
    // below can only come from the PrintSpaced call. At 96 dots per inch 12 points are 12 * 96 /
    // 72 = 16 pixels, the size drawn above.
    PrintAt(window, "x", 30, kGrey, 0, 0);
    PrintSpaced(window, "", kRed, 0, 0);
    EXPECT_EQ(window.textPoints, 12.0);
    EXPECT_EQ(window.textColour, kRed);
}

TEST_F(PrimitivesTest, DrawPanelHasTwoWhiteRingsAroundBlack) {
    window.image.Fill(kGrey);
    // The far corner belongs to the panel. Going inwards from (10, 20) the colours are white,
    // black, white and then black, and from the other side the inner ring is met at 110 - 2 = 108
    // and 80 - 2 = 78.
    DrawPanel(window, 10, 20, 110, 80);
    EXPECT_EQ(window.image.Pixel(10, 20), kWhite);
    EXPECT_EQ(window.image.Pixel(110, 80), kWhite);
    EXPECT_EQ(window.image.Pixel(11, 21), kBlack);
    EXPECT_EQ(window.image.Pixel(12, 22), kWhite);
    EXPECT_EQ(window.image.Pixel(108, 78), kWhite);
    EXPECT_EQ(window.image.Pixel(13, 23), kBlack);
    EXPECT_EQ(window.image.Pixel(60, 50), kBlack);
    EXPECT_EQ(window.image.Pixel(9, 20), kGrey);
    EXPECT_EQ(window.image.Pixel(111, 80), kGrey);
}

TEST(SurfaceTest, BoxesIncludeBothCorners) {
    Surface s(8, 8, kGrey);
    // Columns 2 to 4 and rows 2 to 4, both ends included, make 3 * 3 = 9 pixels. With an exclusive
    // far corner there would be 4.
    FillBox(s, 2, 2, 4, 4, kWhite);
    int white = 0;
    for (Rgb p : s.Pixels()) white += p == kWhite;
    EXPECT_EQ(white, 9);
    // Ends on the last row and column of the 8 x 8 surface. Only the outline is drawn, so (1, 1)
    // keeps the ground.
    DrawBox(s, 0, 0, 7, 7, kBlack);
    EXPECT_EQ(s.Pixel(7, 7), kBlack);
    EXPECT_EQ(s.Pixel(0, 7), kBlack);
    EXPECT_EQ(s.Pixel(1, 1), kGrey);
}

TEST(SurfaceTest, MaskedDrawKeepsTheGroundWhereTheMaskIsWhite) {
    Surface ground(4, 1, kGrey);
    Surface picture(4, 1, kBlack);
    Surface mask(4, 1, kWhite);
    picture.SetPixel(1, 0, 0xFF0000);
    mask.SetPixel(1, 0, kBlack);
    mask.SetPixel(2, 0, kBlack);  // opaque and black in the picture: a black pixel of the sprite
    // Pixels 0 and 3 have a white mask and a black picture, and keep the ground. Pixels 1 and 2
    // have a black mask and take the picture's colour, even where that colour is black; the mask
    // alone decides, not a key colour.
    MaskedDraw(ground, 0, 0, 4, 1, picture, 0, 0, mask, 0, 0);
    EXPECT_EQ(ground.Pixel(0, 0), kGrey);
    EXPECT_EQ(ground.Pixel(1, 0), 0xFF0000u);
    EXPECT_EQ(ground.Pixel(2, 0), kBlack);
    EXPECT_EQ(ground.Pixel(3, 0), kGrey);
}

TEST(SurfaceTest, FloodFillStopsAtTheBorderColourOnly) {
    // A black ring with a grey inside and a white spot in it; outside is grey too.
    Surface s(9, 9, kGrey);
    // The ring leaves a strip of ground one pixel wide on the outside, so a fill that leaked
    // through it would reach (0, 0).
    DrawBox(s, 1, 1, 7, 7, kBlack);
    s.SetPixel(4, 4, kWhite);
    FloodFill(s, 3, 3, kBlack, 0xFF0000);
    EXPECT_EQ(s.Pixel(3, 3), 0xFF0000u);
    EXPECT_EQ(s.Pixel(4, 4), 0xFF0000u);  // any colour but the border is filled over
    EXPECT_EQ(s.Pixel(6, 6), 0xFF0000u);
    EXPECT_EQ(s.Pixel(0, 0), kGrey);
    EXPECT_EQ(s.Pixel(1, 1), kBlack);
    FloodFill(s, 1, 1, kBlack, kWhite);  // starting on the border does nothing
    EXPECT_EQ(s.Pixel(1, 1), kBlack);
}

TEST(SurfaceTest, BlitClipsAtEveryEdge) {
    Surface src(4, 4, kWhite);
    Surface dst(4, 4, kBlack);
    // Only destination columns and rows 0 and 1 are left after clipping, so (1, 1) is the last
    // pixel written and (2, 2) stays black.
    Blit(dst, -2, -2, 4, 4, src, 0, 0);
    EXPECT_EQ(dst.Pixel(1, 1), kWhite);
    EXPECT_EQ(dst.Pixel(2, 2), kBlack);
    Blit(dst, 3, 3, 10, 10, src, 0, 0);
    EXPECT_EQ(dst.Pixel(3, 3), kWhite);
    // The one source pixel, (3, 3), lands on (0, 0), and And with black clears it. Destination (1,
    // 1) would need source (4, 4), which does not exist, so it keeps its white instead of being
    // treated as black.
    const Surface black(4, 4, kBlack);
    Blit(dst, 0, 0, 4, 4, black, 3, 3, RasterOp::And);  // only one source pixel exists there
    EXPECT_EQ(dst.Pixel(0, 0), kBlack);
    EXPECT_EQ(dst.Pixel(1, 1), kWhite);
}

struct CentredCase {
    int width;
    int height;
    int expectX;
    int expectY;
};

// Takes the parameter through WithParamInterface because PrimitivesTest already brings in
// ::testing::Test; TestWithParam would add that base a second time.
class DrawPictureCentred : public PrimitivesTest, public ::testing::WithParamInterface<CentredCase> {};

TEST_P(DrawPictureCentred, RoundsHalvesToEven) {
    const CentredCase c = GetParam();
    folder.WriteFile("pic.dat", test::EncodeBmp24(c.width, c.height,
                                                  std::vector<std::uint32_t>(c.width * c.height, 0xFF0000)));
    window.image.Fill(kBlack);
    // A centred picture takes its place from its size alone. The 99, 99 passed here would move the
    // picture off the expected pixel if it were used.
    DrawPicture(window, folder.Path(), "pic.dat", PlaceCentred, 99, 99);
    EXPECT_EQ(window.image.Pixel(c.expectX, c.expectY), 0xFF0000u);
    // The pixels just left of and above the corner prove that the picture starts there. For the
    // 639 x 479 case they lie at -1, so this also needs Pixel to answer black outside the surface.
    EXPECT_EQ(window.image.Pixel(c.expectX - 1, c.expectY), kBlack);
    EXPECT_EQ(window.image.Pixel(c.expectX, c.expectY - 1), kBlack);
}

// Half the free space is the position, and a half goes to the even neighbour. Width 3 gives 637 /
// 2 = 318.5, so 318, while height 5 gives 475 / 2 = 237.5, so 238; plain truncation or rounding up
// would fail one of the two. The 170 x 28 case divides evenly and needs no rounding.
INSTANTIATE_TEST_SUITE_P(Sizes, DrawPictureCentred,
                         ::testing::Values(CentredCase{639, 479, 0, 0}, CentredCase{3, 5, 318, 238},
                                           CentredCase{5, 3, 318, 238}, CentredCase{170, 28, 235, 226}));

TEST_F(PrimitivesTest, DrawPictureStretchedFillsTheWholeWindow) {
    // Each of the four pixels must cover a quarter of 320 x 240. That puts the border between
    // column 319 and 320 and between row 239 and 240, with no blended colours at the two pixels
    // checked there.
    folder.WriteFile("bg.dat", test::EncodeBmp24(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}));
    window.image.Fill(kGrey);
    DrawPicture(window, folder.Path(), "bg.dat", PlaceStretched, 0, 0);
    EXPECT_EQ(window.image.Pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(window.image.Pixel(639, 0), 0x00FF00u);
    EXPECT_EQ(window.image.Pixel(0, 479), 0x0000FFu);
    EXPECT_EQ(window.image.Pixel(639, 479), kWhite);
    EXPECT_EQ(window.image.Pixel(319, 239), 0xFF0000u);
    EXPECT_EQ(window.image.Pixel(320, 240), kWhite);

    // A picture larger than the window is squeezed onto it just the same.
    std::vector<std::uint32_t> big(800 * 600, 0x00FF00);
    folder.WriteFile("big.dat", test::EncodeBmp24(800, 600, big));
    DrawPicture(window, folder.Path(), "big.dat", PlaceStretched, 0, 0);
    for (Rgb p : window.image.Pixels()) ASSERT_EQ(p, 0x00FF00u);
}

// Every pixel its own colour, so that a row or a column out of place shows.
std::vector<std::uint32_t> Pattern(int width, int height) {
    // Row by row from the top, pixel (x, y) at y * width + x. Surface::Pixels and the decoded
    // picture use the same layout, so the vectors can be assigned and compared directly.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * width + x] = MakeRgb(x, y, x + y * 7);
    return pixels;
}

struct PlacedCase {
    int width;
    int height;
    int mode;
    int x;
    int y;
    int expectX;  // where the picture's top-left pixel lands
    int expectY;
};

class DrawPicturePlaced : public PrimitivesTest, public ::testing::WithParamInterface<PlacedCase> {};

// Works out for each window pixel which picture pixel should lie there, and compares the whole
// window instead of a few samples. The expected corner is given by the case, so the placement sum
// under test is not repeated here.
TEST_P(DrawPicturePlaced, PutsEveryPixelInItsPlaceAndNoneElsewhere) {
    const PlacedCase c = GetParam();
    const auto pattern = Pattern(c.width, c.height);
    folder.WriteFile("pic.dat", test::EncodeBmp24(c.width, c.height, pattern));
    // A picture drawn before must not leave anything behind either.
    folder.WriteFile("other.dat", test::EncodeBmp24(640, 480, std::vector<std::uint32_t>(640 * 480, kWhite)));
    DrawPicture(window, folder.Path(), "other.dat", PlaceAt, 0, 0);
    window.image.Fill(kGrey);
    DrawPicture(window, folder.Path(), "pic.dat", c.mode, c.x, c.y);
    for (int y = 0; y < kWindowHeight; ++y) {
        for (int x = 0; x < kWindowWidth; ++x) {
            // Position within the picture. For the 7 x 5 picture at (636, -2), window pixel (636,
            // 0) gives px 0 and py 2, so the picture's first two rows are cut off, and so are its
            // columns from px 4 on.
            const int px = x - c.expectX;
            const int py = y - c.expectY;
            const bool inside = px >= 0 && py >= 0 && px < c.width && py < c.height;
            const Rgb want = inside ? pattern[static_cast<std::size_t>(py) * c.width + px] : kGrey;
            ASSERT_EQ(window.image.Pixel(x, y), want) << x << "," << y;
        }
    }
}

// A stretch at the window's own size has to be a plain copy. The picture at (633, 475) ends
// exactly on the last pixel, the next one is cut at the right and the top, and the 9 x 3 one is
// centred at 315.5 and 238.5, which round to 316 and 238.
INSTANTIATE_TEST_SUITE_P(Placements, DrawPicturePlaced,
                         ::testing::Values(PlacedCase{640, 480, PlaceStretched, 0, 0, 0, 0},
                                           PlacedCase{640, 480, PlaceAt, 0, 0, 0, 0},
                                           PlacedCase{170, 28, PlaceAt, 465, 450, 465, 450},
                                           PlacedCase{7, 5, PlaceAt, 633, 475, 633, 475},
                                           PlacedCase{7, 5, PlaceAt, 636, -2, 636, -2},
                                           PlacedCase{9, 3, PlaceCentred, 0, 0, 316, 238}));

TEST_F(PrimitivesTest, MissingOrDamagedPictureDrawsNothingAndIsReportedOnce) {
    window.image.Fill(kGrey);
    std::string bmp = test::EncodeBmp24(10, 10, std::vector<std::uint32_t>(100, kWhite));
    // Keeps the 54 bytes of headers and 26 of pixel data, less than the first row's 30. The size
    // it declares is believable, but the rows are not there.
    folder.WriteFile("short.dat", bmp.substr(0, 80));
    ::testing::internal::CaptureStderr();
    DrawPicture(window, folder.Path(), "none.dat", PlaceAt, 0, 0);
    DrawPicture(window, folder.Path(), "none.dat", PlaceAt, 0, 0);
    DrawPicture(window, folder.Path(), "short.dat", PlaceAt, 0, 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Three failed draws but two lines: the second attempt at none.dat stays silent, which keeps a
    // picture drawn over and over from flooding the log.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_NE(err.find("none.dat"), std::string::npos);
    EXPECT_NE(err.find("short.dat"), std::string::npos);
    for (Rgb p : window.image.Pixels()) ASSERT_EQ(p, kGrey);
}

TEST(BmpDecodeTest, ReadsEveryRowWhateverItsPadding) {
    // Rows in the file are padded to a multiple of 4 bytes. Widths 1, 2, 3 and 4 take 3, 6, 9 and
    // 12 bytes and so need 1, 2, 3 and 0 bytes of padding, which covers every remainder.
    for (int width : {1, 2, 3, 4, 5, 6, 7, 8, 37}) {
        const auto pattern = Pattern(width, 3);
        const std::string bmp = test::EncodeBmp24(width, 3, pattern);
        // Exactly the file's bytes, so that a read past its end is caught.
        const std::vector<std::uint8_t> exact(bmp.begin(), bmp.end());
        const auto picture = platform::DecodeBmp(exact);
        ASSERT_TRUE(picture) << width;
        EXPECT_EQ(picture->pixels, pattern) << width;
        // One byte short is refused even where that last byte is mere padding, as it is for width
        // 1.
        EXPECT_FALSE(platform::DecodeBmp(std::span(exact).first(exact.size() - 1))) << width;
    }
}

TEST(SurfaceTest, AnUnscaledStretchCopiesAndClipsLikeABlockTransfer) {
    Surface src(6, 4);
    src.Pixels() = Pattern(6, 4);
    for (const auto& [dx, dy, sx, sy] :
         {std::array{0, 0, 0, 0}, std::array{-2, 1, 1, -1}, std::array{3, 2, 2, 0}}) {
        Surface stretched(5, 5, kGrey);
        Surface blitted(5, 5, kGrey);
        // Source and destination sizes are equal, so scaling drops out and only clipping can
        // differ. In the second case destination column 0 shows source column 1 + 2 = 3, and row 1
        // stays grey because it would come from source row -1.
        StretchBlit(stretched, dx, dy, 6, 4, src, sx, sy, 6, 4);
        Blit(blitted, dx, dy, 6, 4, src, sx, sy);
        EXPECT_EQ(stretched.Pixels(), blitted.Pixels()) << dx << "," << dy << " from " << sx << "," << sy;
    }
}

TEST_F(PrimitivesTest, ComposingAPartOverTheLastFrameGivesTheWholeFrame) {
    // Controls that overlap each other and the part's edges: the map, the oval, buttons.
    window.image.Pixels() = Pattern(640, 480);
    window.picMAP.picture.Reset(200, 100, 0x00FF00);
    window.mapBox.visible = true;
    window.study = {250, 300, 300, 120, true, ShapeFill::DiagonalCross, 0xFF0000};
    ShowButton(window, 0, "一", 240, 330, 100, 33);
    ShowButton(window, 1, "二", 0, 0, 620, 33);
    // Holds the last full frame. The partial compose below writes into this same surface, so
    // whatever it wrongly skips or paints outside the part stays visible in the comparison.
    Surface shown;
    window.ComposeFrame(shown);

    const Rect part{270, 20, 420, 360};
    for (int y = part.top; y < part.bottom; ++y)
        for (int x = part.left; x < part.right; ++x) window.image.SetPixel(x, y, kWhite);
    // Controls cut by the part's edges must be drawn clipped but otherwise unshifted, hatching
    // included, or they would not join up with the pixels kept from the first frame.
    window.ComposeFrame(shown, part);
    Surface whole;
    window.ComposeFrame(whole);
    EXPECT_EQ(shown.Pixels(), whole.Pixels());
}

TEST_F(PrimitivesTest, APresentShowsTheControlsAndLeavesTheImageAsDrawn) {
    // Controls over one another and over the window's edge, the first-run window on top.
    window.image.Pixels() = Pattern(640, 480);
    window.picMAP.picture.Reset(200, 100, 0x00FF00);
    window.mapBox.visible = true;
    window.study = {250, 300, 300, 120, true, ShapeFill::DiagonalCross, 0xFF0000};
    ShowButton(window, 0, "一", 240, 330, 100, 33);
    ShowButton(window, 1, "二", 560, -10, 200, 33);
    window.intro.picture.Reset(389, 200, 0x0000FF);
    window.intro.visible = true;
    // Copied before the first present, to show that the controls get into the shown frame only and
    // are not left in the image.
    const std::vector<Rgb> drawn = window.image.Pixels();
    Surface expected;

    window.Refresh();
    window.ComposeFrame(expected);
    EXPECT_EQ(platform.lastFrame, expected.Pixels());
    EXPECT_EQ(window.image.Pixels(), drawn);

    // A part changed under the controls: only it is handed over, and the window shows the
    // whole frame as it now is.
    const Rect part{270, 20, 420, 360};
    // FillBox includes its far corner while a Rect's right and bottom lie just outside it, hence
    // the - 1 on both.
    FillBox(window.image, part.left, part.top, part.right - 1, part.bottom - 1, kWhite);
    window.MarkDirty(part);
    const std::vector<Rgb> redrawn = window.image.Pixels();
    window.RefreshChanged();
    EXPECT_EQ(platform.lastChanged, (platform::ImageRect{part.left, part.top, part.right, part.bottom}));
    // Composed afresh in full, although only the part was handed over: the rest of lastFrame has
    // to survive from the earlier Refresh.
    window.ComposeFrame(expected);
    EXPECT_EQ(platform.lastFrame, expected.Pixels());
    EXPECT_EQ(window.image.Pixels(), redrawn);
}

TEST_F(PrimitivesTest, ARimOrShadowIsTheTextPrintedAtEachOfItsOffsets) {
    struct Case {
        Spread spread;
        int reach;     // offsets (i % 3, i / 3) for the rim, (i, i) for the shadow
        int x, y, px;  // over every edge of the window and inside it
    };
    for (const Case& c : {Case{Spread::Rim, 9, 20, 20, 24}, Case{Spread::Rim, 9, -7, -5, 19},
                          Case{Spread::Shadow, 11, 600, 440, 96}, Case{Spread::Shadow, 11, -30, 400, 32}}) {
        Font& font = window.GothicFont();
        const std::string_view text = "Zarvo　一着 g";
        Surface one(640, 480, kGrey);
        Surface each(640, 480, kGrey);
        // Draws all the copies in one call and returns the box they cover. The loop below prints
        // them one at a time, and both the pixels and the joined box must agree.
        const Rect box = font.DrawSpread(one, text, c.px, kBlack, c.x, c.y, c.spread);
        Rect boxes;
        for (int i = 0; i < c.reach; ++i) {
            // For i = 5 the rim's offset is (2, 1) and the shadow's (5, 5). Nine rim steps cover 0
            // to 2 both ways, and eleven shadow steps run down the diagonal to (10, 10).
            const int dx = c.spread == Spread::Rim ? i % 3 : i;
            const int dy = c.spread == Spread::Rim ? i / 3 : i;
            boxes = Union(boxes, font.Draw(each, text, c.px, kBlack, c.x + dx, c.y + dy));
        }
        EXPECT_EQ(one.Pixels(), each.Pixels()) << c.x << "," << c.y << " at " << c.px;
        EXPECT_EQ(box, boxes) << c.x << "," << c.y << " at " << c.px;
    }
}

TEST(SurfaceTest, ACopiedRowOfAnyWidthIsExactlyItsPixels) {
    // Every remainder of the short rows' copy, a long row, and the pixels either side untouched.
    Surface src(80, 3);
    src.Pixels() = Pattern(80, 3);
    for (const int w : {1, 2, 3, 4, 5, 6, 7, 42, 63, 64, 65, 80}) {
        // Two columns wider than the widest copy, so that even for 80 pixels columns 0 and 81
        // remain to show a write past either end.
        Surface dst(82, 3, kGrey);
        Blit(dst, 1, 1, w, 1, src, 0, 2);
        for (int x = 0; x < 82; ++x) {
            EXPECT_EQ(dst.Pixel(x, 1), x >= 1 && x <= w ? src.Pixel(x - 1, 2) : kGrey) << w << " at " << x;
        }
        EXPECT_EQ(dst.Pixel(1, 0), kGrey);
        EXPECT_EQ(dst.Pixel(1, 2), kGrey);
    }
}

TEST(SurfaceTest, AMaskedBlitIsTheMaskAndedThenThePictureOred) {
    // One source holds both the picture (left) and the mask (right), as the sprite sheet does.
    Surface sheet(12, 6);
    sheet.Pixels() = Pattern(12, 6);
    // The picture is not blanked where the mask is white, so there the ground and the picture are
    // mixed by Or. A shortcut that merely chose one of the two would give another colour and fail.
    for (int y = 0; y < 6; ++y)
        for (int x = 6; x < 12; ++x) sheet.SetPixel(x, y, (x + y) % 2 ? kWhite : kBlack);
    struct Case {
        int dx, dy, w, h, px, py, mx, my;
    };
    // Inside; over each edge of the destination; a source rectangle over its surface's edges.
    for (const Case& c :
         {Case{1, 1, 6, 6, 0, 0, 6, 0}, Case{-2, -3, 6, 6, 0, 0, 6, 0}, Case{4, 2, 6, 6, 0, 0, 6, 0},
          Case{1, 1, 6, 6, 0, 2, 7, -1}, Case{0, 0, 5, 4, -1, 0, 6, 3}}) {
        Surface one(8, 7, kGrey);
        Surface two(8, 7, kGrey);
        // Each of the two sources is clipped on its own. In the case with picture row 2 and mask
        // row -1, the first row has no mask and is only Ored, while the last two have no picture
        // left and are only Anded.
        MaskedBlit(one, c.dx, c.dy, c.w, c.h, sheet, c.px, c.py, sheet, c.mx, c.my);
        Blit(two, c.dx, c.dy, c.w, c.h, sheet, c.mx, c.my, RasterOp::And);
        Blit(two, c.dx, c.dy, c.w, c.h, sheet, c.px, c.py, RasterOp::Or);
        EXPECT_EQ(one.Pixels(), two.Pixels()) << c.dx << "," << c.dy << " from " << c.px << "," << c.py;
    }
    // Within one surface the picture may lie under the destination.
    Surface one = sheet;
    Surface two = sheet;
    // The destination, columns 2 to 7 and rows 1 to 5, overlaps the picture at columns 0 to 5 and
    // rows 0 to 4. In the two-step version the Or therefore reads pixels the And has already
    // changed, and MaskedBlit must come out the same.
    MaskedBlit(one, 2, 1, 6, 5, one, 0, 0, one, 6, 0);
    Blit(two, 2, 1, 6, 5, two, 6, 0, RasterOp::And);
    Blit(two, 2, 1, 6, 5, two, 0, 0, RasterOp::Or);
    EXPECT_EQ(one.Pixels(), two.Pixels());
}

TEST(SurfaceTest, FillGivesEveryPixelTheColourWhateverItsBytes) {
    // Four equal bytes take the quick path; the others do not.
    for (const Rgb colour : {kBlack, Rgb{0x01010101}, Rgb{0xFFFFFFFF}, kWhite, kGrey, Rgb{0x00000001}}) {
        Surface s(7, 5);
        s.Pixels() = Pattern(7, 5);
        s.Fill(colour);
        EXPECT_EQ(s.Pixels(), std::vector<Rgb>(35, colour)) << std::hex << colour;
    }
    // A surface made without a size has no pixels, and Fill must cope with that.
    Surface empty;
    empty.Fill(kWhite);
    EXPECT_TRUE(empty.Pixels().empty());
}

TEST(FakePresentTest, OnlyTheChangedRowsOrColumnsReachTheShownFrame) {
    platform::FakePlatform platform;
    const std::vector<std::uint32_t> first = Pattern(640, 480);
    // Each call passes a whole frame, and the rectangle, with its right and bottom excluded, says
    // which part of it counts. This first one sets every pixel, so later differences come from the
    // later calls.
    platform.Present(first.data(), {0, 0, 640, 480});
    const std::vector<std::uint32_t> second(640 * 480, kWhite);
    // A band of whole rows, then a part of rows.
    platform.Present(second.data(), {0, 100, 640, 200});
    platform.Present(second.data(), {10, 300, 20, 302});
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool changed = (y >= 100 && y < 200) || (y >= 300 && y < 302 && x >= 10 && x < 20);
            const std::size_t i = static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x);
            ASSERT_EQ(platform.lastFrame[i], changed ? kWhite : first[i]) << x << "," << y;
        }
    }
}

TEST(BmpDecodeTest, RefusesAbsurdOrTruncatedPictures) {
    std::string bmp = test::EncodeBmp24(4, 4, std::vector<std::uint32_t>(16, 0x123456));
    // Only a view: the string has to outlive the call. The substr results below do, since a
    // temporary lives until the end of its full expression.
    auto bytes = [](const std::string& s) {
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    };
    auto good = platform::DecodeBmp(bytes(bmp));
    ASSERT_TRUE(good);
    EXPECT_EQ(good->pixels[5], 0x123456u);

    std::string huge = bmp;
    // Bytes 18 to 21 hold the width, lowest byte first, so this is 0x00FFFFFF = 16777215. The file
    // has nowhere near that much data.
    huge[18] = '\xFF';
    huge[19] = '\xFF';
    huge[20] = '\xFF';
    huge[21] = '\x00';  // 16 million pixels wide
    EXPECT_FALSE(platform::DecodeBmp(bytes(huge)));
    EXPECT_FALSE(platform::DecodeBmp(bytes(bmp.substr(0, bmp.size() - 1))));
    // Ends in the middle of the width field, so the headers must be checked for length before they
    // are read.
    EXPECT_FALSE(platform::DecodeBmp(bytes(bmp.substr(0, 20))));
    std::string negative = bmp;
    // A negative height in a bitmap means rows stored from the top down. This one cannot be
    // negated in 32 bits, so it has to be refused before its sign is turned.
    negative[22] = '\x00';
    negative[23] = '\x00';
    negative[24] = '\x00';
    negative[25] = '\x80';  // INT32_MIN rows
    EXPECT_FALSE(platform::DecodeBmp(bytes(negative)));
}

// A working copy that says where it was drawn on is put back there alone; told of more places
// than it keeps, it is put back whole.
TEST(PictureHolderTest, ClearingWhatWasDrawnGivesThePictureBack) {
    struct Case {
        const char* what;
        int places;
    };
    for (const Case c :
         {Case{"one place", 1}, Case{"as many as it keeps", 4}, Case{"more than it keeps", 7}}) {
        PictureHolder holder;
        holder.picture.Reset(60, 40, kGrey);
        // The white diagonal makes a restore from the wrong place visible, which plain grey would
        // hide.
        for (int y = 0; y < 40; ++y) holder.picture.SetPixel(y, y, kWhite);
        holder.SetPersistent(true);
        const Surface picture = holder.picture;
        // Boxes partly outside the picture, one of them at its corner.
        for (int i = 0; i < c.places; ++i) {
            // Nine pixels square, each 8 to the right of and 5 below the one before, so neighbours
            // overlap. The first starts at (-3, -2) and has to be clipped both when it is painted
            // and when it is put back.
            const Rect box{8 * i - 3, 5 * i - 2, 8 * i + 6, 5 * i + 7};
            FillBox(holder.Image(), box.left, box.top, box.right - 1, box.bottom - 1, kRed);
            holder.Drawn(box);
        }
        holder.ClearDrawn();
        // The working copy must equal the picture again, and the picture itself must be unchanged,
        // which shows that the red went into the copy alone.
        EXPECT_EQ(holder.work.Pixels(), picture.Pixels()) << c.what;
        EXPECT_EQ(holder.picture.Pixels(), picture.Pixels()) << c.what;
    }
}

}  // namespace
}  // namespace zarvo::present
