// Sizes and layouts of the built-in pictures, and masks that agree with their pictures.
#include <gtest/gtest.h>

#include <map>

#include "present/art/frame_table.hpp"
#include "resource_pictures.hpp"

namespace zarvo::test {
namespace {

using present::kBlack;
using present::kWhite;
using present::MakeRgb;
using present::Rgb;
using present::Surface;

// The picture is held by reference, so a Size must not outlive the ResourcePictures it was taken
// from.
struct Size {
    const char* name;
    const Surface& picture;
    int width, height;
};

TEST(ResourcePictures, EveryHolderHasItsSize) {
    ResourcePictures r;
    const present::Window& w = r.window;
    // Several sizes are products of the layouts checked further down: picUMA is 6 coats x 42 by 4
    // poses x 32, picUMAM is one such column, and picGATE (2 x 44) and picMOUSE (2 x 75) hold
    // picture and mask side by side.
    const Size sizes[] = {
        {"picUMA", w.picUMA.picture, 252, 128},     {"picUMAM", w.picUMAM.picture, 42, 128},
        {"picKISYU", w.picKISYU.picture, 23, 228},  {"picKISYUM", w.picKISYUM.picture, 23, 228},
        {"picBASOU", w.picBASOU.picture, 16, 22},   {"picBACK", w.picBACK.picture, 489, 200},
        {"picGATE", w.picGATE.picture, 88, 200},    {"picMAP", w.picMAP.picture, 320, 80},
        {"picMOUSE", w.picMOUSE.picture, 150, 101},
    };
    for (const Size& s : sizes) {
        EXPECT_EQ(s.picture.Width(), s.width) << s.name;
        EXPECT_EQ(s.picture.Height(), s.height) << s.name;
    }
}

// A sprite and its mask: the mask is black and white only, every pixel the sprite shows lies on
// the mask's black, and the mask's black hugs the sprite (each black pixel is shown or touches a
// shown one: the outline).
struct SpritePair {
    // The name only labels failure messages; (px, py) and (mx, my) are the top left corners of the
    // two cells, which share the size w x h and may lie on the same surface.
    const char* name;
    const Surface& picture;
    int px, py;
    const Surface& mask;
    int mx, my;
    int w, h;
};

// Black in the picture counts as not shown, so a sprite's black outline is known only from its
// mask. A failed ASSERT leaves this function alone: the caller's loop goes on, and a bad cell
// reports its first wrong pixel instead of flooding the log.
void ExpectMaskAgrees(const SpritePair& s) {
    int opaque = 0;
    for (int y = 0; y < s.h; ++y) {
        for (int x = 0; x < s.w; ++x) {
            const Rgb m = s.mask.Pixel(s.mx + x, s.my + y);
            ASSERT_TRUE(m == kBlack || m == kWhite) << s.name << " mask at " << x << "," << y;
            const bool shown = s.picture.Pixel(s.px + x, s.py + y) != kBlack;
            if (shown) {
                ASSERT_EQ(m, kBlack) << s.name << " shows " << x << "," << y << " outside its mask";
            }
            // White mask pixels are finished here, since a shown pixel on white has already failed
            // above.
            if (m != kBlack) continue;
            ++opaque;
            bool near = shown;
            for (int ny = y - 1; ny <= y + 1; ++ny) {
                for (int nx = x - 1; nx <= x + 1; ++nx) {
                    // The neighbourhood includes diagonals but is cut at the cell's edge. Without
                    // the cut, x = 41 of coat 0 would look at column 42, which is coat 1, and a
                    // stray mask pixel could pass thanks to the wrong sprite.
                    if (nx >= 0 && ny >= 0 && nx < s.w && ny < s.h)
                        near |= s.picture.Pixel(s.px + nx, s.py + ny) != kBlack;
                }
            }
            ASSERT_TRUE(near) << s.name << " mask black at " << x << "," << y << " far from the picture";
        }
    }
    // An empty sprite with an all-white mask would pass the loop without a single check, so some
    // black is required.
    EXPECT_GT(opaque, 0) << s.name;
}

TEST(ResourcePictures, EveryCoatOfEveryPoseLiesOnThePosesMask) {
    ResourcePictures r;
    const present::Window& w = r.window;
    for (int pose = 0; pose < 4; ++pose) {
        for (int coat = 0; coat < 6; ++coat) {
            SCOPED_TRACE(testing::Message() << "pose " << pose << " coat " << coat);
            // The mask's column stays 0 while the picture's moves with the coat: pose 1, coat 2
            // compares picture (84, 32) with mask (0, 32).
            ExpectMaskAgrees(
                {"picUMA", w.picUMA.picture, 42 * coat, 32 * pose, w.picUMAM.picture, 0, 32 * pose, 42, 32});
        }
    }
}

TEST(ResourcePictures, EveryCoatHasTheSameSilhouetteInEachPose) {
    // One mask per pose serves all six coats only if no coat has a pixel of its own.
    ResourcePictures r;
    const Surface& uma = r.window.picUMA.picture;
    for (int pose = 0; pose < 4; ++pose) {
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 42; ++x) {
                // Coat 0 is the reference. Only shown or not shown is compared, so the coats are
                // free to differ in colour.
                const bool first = uma.Pixel(x, 32 * pose + y) != kBlack;
                for (int coat = 1; coat < 6; ++coat) {
                    ASSERT_EQ(uma.Pixel(42 * coat + x, 32 * pose + y) != kBlack, first)
                        << "pose " << pose << " coat " << coat << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(ResourcePictures, EachPosesMaskIsOnePiece) {
    ResourcePictures r;
    for (int pose = 0; pose < 4; ++pose) {
        // Indexed by row and then column, as the y and x loops fill it. CountPieces joins cells
        // along their sides only, so a part hanging on by a corner counts as a second piece.
        std::vector<std::vector<bool>> opaque(32, std::vector<bool>(42));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 42; ++x)
                opaque[y][x] = r.window.picUMAM.picture.Pixel(x, 32 * pose + y) == kBlack;
        EXPECT_EQ(CountPieces(opaque), 1) << "pose " << pose;
    }
}

TEST(ResourcePictures, CoatsShowTheirMainColours) {
    ResourcePictures r;
    const Surface& uma = r.window.picUMA.picture;
    const Rgb main[6] = {MakeRgb(128, 64, 0),   MakeRgb(255, 128, 64),  MakeRgb(64, 64, 64),
                         MakeRgb(176, 166, 52), MakeRgb(192, 192, 192), MakeRgb(255, 255, 255)};
    for (int coat = 0; coat < 6; ++coat) {
        // The tally runs over all four poses of one coat, so the thresholds below apply to the
        // four together.
        std::map<Rgb, int> count;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 42; ++x) {
                const Rgb c = uma.Pixel(42 * coat + x, y);
                if (c != kBlack) ++count[c];
            }
        Rgb most = kBlack;
        // Black is never a key here, so it can stand for "none yet"; testing it first also keeps
        // count[most] from adding a black entry. On a tie the lower colour value stays.
        for (const auto& [c, n] : count)
            if (most == kBlack || n > count[most]) most = c;
        EXPECT_EQ(most, main[coat]) << "coat " << coat;
        if (coat == 0) {
            EXPECT_GT(count[MakeRgb(128, 0, 0)], 20) << "the brown's dark red mane and tail";
        }
        if (coat == 5) {
            EXPECT_GT(count[MakeRgb(192, 192, 192)], 20) << "the white's light grey shading";
        }
    }
}

TEST(ResourcePictures, EveryRiderPoseLiesOnItsMask) {
    ResourcePictures r;
    const present::Window& w = r.window;
    for (int f = 0; f < present::art::kFrameCount; ++f) {
        const present::art::FrameRow& row = present::art::FrameTable[static_cast<std::size_t>(f)];
        SCOPED_TRACE(testing::Message() << "frame " << f);
        // Unlike the coats, each rider frame has its own mask at the same top row, and its height
        // comes from the frame table.
        ExpectMaskAgrees({"picKISYU", w.picKISYU.picture, 0, row.jockeyTop, w.picKISYUM.picture, 0,
                          row.jockeyTop, present::art::kJockeyWidth, row.jockeyHeight});
    }
    // The 23rd column is never copied: nothing may depend on it.
    for (int y = 0; y < 228; ++y) {
        // Black in the picture and white in the mask are the values ExpectMaskAgrees reads as
        // nothing shown and nothing covered.
        EXPECT_EQ(w.picKISYU.picture.Pixel(22, y), kBlack) << y;
        EXPECT_EQ(w.picKISYUM.picture.Pixel(22, y), kWhite) << y;
    }
}

TEST(ResourcePictures, RidersHaveSkinColouredFacesAndHands) {
    ResourcePictures r;
    for (int f = 0; f < present::art::kFrameCount; ++f) {
        const present::art::FrameRow& row = present::art::FrameTable[static_cast<std::size_t>(f)];
        // Counted afresh for each frame, so a frame without enough skin or white cannot hide
        // behind the others.
        int skin = 0, white = 0;
        for (int y = 0; y < row.jockeyHeight; ++y)
            for (int x = 0; x < present::art::kJockeyWidth; ++x) {
                const Rgb c = r.window.picKISYU.picture.Pixel(x, row.jockeyTop + y);
                skin += c == MakeRgb(255, 204, 153);
                white += c == kWhite;
            }
        EXPECT_GE(skin, 5) << "frame " << f;
        EXPECT_GE(white, 30) << "frame " << f;
    }
}

TEST(ResourcePictures, GateAndMouseMasksAgreeWithTheirPictures) {
    ResourcePictures r;
    const present::Window& w = r.window;
    // Picture and mask are halves of one surface, the mask starting 44 or 75 columns to the right.
    // Cutting the neighbourhood at the cell's edge matters here too, because white in the mask
    // half would otherwise count as a shown pixel.
    ExpectMaskAgrees({"picGATE", w.picGATE.picture, 0, 0, w.picGATE.picture, 44, 0, 44, 200});
    ExpectMaskAgrees({"picMOUSE", w.picMOUSE.picture, 0, 0, w.picMOUSE.picture, 75, 0, 75, 101});
}

}  // namespace
}  // namespace zarvo::test
