// Writes PNG previews of the built-in pictures into a folder: every picture at 4x with its mask
// beside it, a sheet of composed runners, race views at the gate, in the stretch and at the
// finish, the course map with its disc and text, and the mouse with each button filled. Given a
// Data folder it adds a thumbnail sheet of the backgrounds.
//   art-preview OUT_DIR [DATA_DIR]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/game_state.hpp"
#include "core/race_field.hpp"
#include "platform/bmp.hpp"
#include "platform/fake_platform.hpp"
#include "png_writer.hpp"
#include "prep/runner_identity.hpp"
#include "prep/silk_pixel_lists.hpp"
#include "present/art/art.hpp"
#include "present/art/frame_table.hpp"
#include "present/font.hpp"
#include "present/primitives.hpp"
#include "present/resources.hpp"
#include "present/window.hpp"

namespace fs = std::filesystem;
using namespace zarvo;
using present::Rgb;
using present::Surface;
namespace art = present::art;

namespace {

constexpr Rgb kBackdrop = present::MakeRgb(96, 104, 120);

// Several surfaces side by side on a neutral backdrop, 4 px apart.
Surface SideBySide(const std::vector<const Surface*>& parts) {
    // Starts with the left margin; each part then brings its own width and the gap to its right.
    // Parts 10 and 20 wide give 4 + 14 + 24 = 42.
    int w = 4, h = 0;
    for (const Surface* p : parts) {
        w += p->Width() + 4;
        h = std::max(h, p->Height());
    }
    Surface out(w, h + 8, kBackdrop);
    int x = 4;
    for (const Surface* p : parts) {
        present::Blit(out, x, 4, p->Width(), p->Height(), *p, 0, 0);
        x += p->Width() + 4;
    }
    return out;
}

// Reports a failure and returns false instead of stopping the program, so the caller can go on to
// the other pictures.
bool Save(const fs::path& dir, const std::string& name, const Surface& s, int zoom) {
    const std::string path = (dir / name).string();
    if (!tools::WritePng(path, s, zoom)) {
        std::fprintf(stderr, "art-preview: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

void PlotList(Surface& s, int x, int y, std::string_view list, Rgb colour) {
    // Each pixel is four decimal digits, two for x and two for y, relative to the given corner:
    // "0312" sets (3, 12). Offsets thus run from 0 to 99, and a tail shorter than four digits is
    // ignored.
    for (std::size_t i = 0; i + 4 <= list.size(); i += 4) {
        const int px = (list[i] - '0') * 10 + (list[i + 1] - '0');
        const int py = (list[i + 2] - '0') * 10 + (list[i + 3] - '0');
        s.SetPixel(x + px, y + py, colour);
    }
}

// Values are indices into the pictures, colour tables and pixel lists. A hood or noseband of
// kNoGear or more, a body pattern of 17 or more and a sleeve pattern of 2 or more mean that none
// is drawn.
struct SampleRunner {
    int coat, hood, noseband, body, sleeve, bodyPattern, bodyPatternColour, sleevePattern,
        sleevePatternColour, bracket;
};

// A spread of coats, gear and silks, so every picture gets seen under several colours.
constexpr SampleRunner kSamples[] = {
    {0, 5, 0, 2, 4, 0, 3, 0, 3, 0},    {1, 14, 14, 3, 0, 16, 4, 18, 0, 1}, {2, 4, 2, 4, 2, 3, 0, 1, 5, 2},
    {3, 14, 0, 6, 4, 7, 4, 18, 0, 3},  {4, 10, 14, 1, 2, 15, 2, 0, 1, 4},  {5, 3, 14, 0, 3, 1, 3, 1, 2, 5},
    {0, 14, 14, 5, 0, 6, 0, 0, 4, 6},  {1, 1, 0, 13, 1, 14, 1, 18, 0, 7},  {2, 14, 14, 8, 6, 2, 6, 1, 6, 0},
    {3, 12, 12, 9, 4, 4, 4, 0, 4, 1},  {4, 14, 14, 7, 5, 12, 5, 18, 0, 2}, {5, 6, 6, 10, 10, 18, 0, 1, 4, 3},
    {0, 2, 14, 11, 0, 9, 0, 0, 2, 4},  {1, 14, 3, 12, 1, 8, 1, 18, 0, 5},  {2, 0, 0, 2, 2, 14, 0, 1, 0, 6},
    {3, 14, 14, 3, 3, 15, 4, 0, 4, 7},
};

// The runner sheet as the race sees it: column 0 masks, column s + 1 runner s.
Surface ComposeSheet(present::Window& w) {
    // One column more than there are runners, because the mask column is shared. kSamples has 16
    // entries, which kMaxRunners must not exceed.
    Surface sheet(art::kCellWidth * (1 + race::kMaxRunners), art::kCellHeight * art::kFrameCount, kBackdrop);
    for (int f = 0; f < art::kFrameCount; ++f) {
        // The frame's row picks the horse pose and the rider image separately, so gear is placed
        // by pose while the silk lists go by frame.
        const art::FrameRow& row = art::FrameTable[static_cast<std::size_t>(f)];
        const art::GearPlace& gear = art::GearPlacement[static_cast<std::size_t>(row.horsePose)];
        const int y = art::kCellHeight * f;
        present::Blit(sheet, 0, y, art::kCellWidth, art::kCellHeight, w.picUMAM.picture, 0,
                      art::kCellHeight * row.horsePose);
        // Black in a mask marks what is drawn. And keeps a pixel black if either mask has it
        // black, so the cell ends up with the outlines of horse and rider joined.
        present::Blit(sheet, row.jockeyX, y + row.jockeyY, art::kJockeyWidth, row.jockeyHeight,
                      w.picKISYUM.picture, 0, row.jockeyTop, present::RasterOp::And);
        for (int s = 0; s < race::kMaxRunners; ++s) {
            const SampleRunner& r = kSamples[s];
            const int x = art::kCellWidth * (s + 1);
            present::Blit(sheet, x, y, art::kCellWidth, art::kCellHeight, w.picUMA.picture,
                          art::kCellWidth * r.coat, art::kCellHeight * row.horsePose);
            // The fill changes the picture, so it works on a copy; otherwise one runner's colour
            // would remain for the next.
            Surface basou = w.picBASOU.picture;
            if (r.hood < art::kNoGear) {
                present::FloodFill(basou, art::kHoodSeedX, art::kHoodSeedY, present::kBlack,
                                   prep::SilkColour(r.hood));
                present::MaskedDraw(sheet, x + gear.hoodX, y + gear.hoodY, art::kHoodSize, art::kHoodSize,
                                    basou, art::kHoodImageX, art::kHoodImageY, basou, art::kHoodMaskX,
                                    art::kHoodMaskY);
            }
            // A fresh copy again, so that the noseband starts from the undyed picture and not from
            // the one with the hood filled.
            basou = w.picBASOU.picture;
            if (r.noseband < art::kNoGear) {
                present::FloodFill(basou, art::kNosebandSeedX, art::kNosebandSeedY, present::kBlack,
                                   prep::SilkColour(r.noseband));
                present::MaskedDraw(sheet, x + gear.nosebandX, y + gear.nosebandY, art::kNosebandSize,
                                    art::kNosebandSize, basou, art::kNosebandImageX, art::kNosebandImageY,
                                    basou, art::kNosebandMaskX, art::kNosebandMaskY);
            }
            const int jx = x + row.jockeyX, jy = y + row.jockeyY;
            // Drawn after the horse and its gear so that the rider covers them; the cap and silks
            // then recolour pixels on top of the rider.
            present::MaskedDraw(sheet, jx, jy, art::kJockeyWidth, row.jockeyHeight, w.picKISYU.picture, 0,
                                row.jockeyTop, w.picKISYUM.picture, 0, row.jockeyTop);
            // Box corners are inclusive, so the cap is 4 by 2 pixels.
            present::FillBox(sheet, jx + row.capX, jy + row.capY, jx + row.capX + 3, jy + row.capY + 1,
                             prep::BracketColour(r.bracket));
            PlotList(sheet, jx, jy, prep::BodyPixels[static_cast<std::size_t>(f)], prep::SilkColour(r.body));
            PlotList(sheet, jx, jy, prep::SleevePixels[static_cast<std::size_t>(f)],
                     prep::SilkColour(r.sleeve));
            // Patterns must follow the plain body and sleeves: they overwrite some of the same
            // area, and plotting the base colour later would wipe them out.
            if (r.bodyPattern < 17) {
                PlotList(sheet, jx, jy,
                         prep::BodyPatternPixels[static_cast<std::size_t>(r.bodyPattern)]
                                                [static_cast<std::size_t>(f)],
                         prep::SilkColour(r.bodyPatternColour));
            }
            if (r.sleevePattern < 2) {
                PlotList(sheet, jx, jy,
                         prep::SleevePatternPixels[static_cast<std::size_t>(r.sleevePattern)]
                                                  [static_cast<std::size_t>(f)],
                         prep::SilkColour(r.sleevePatternColour));
            }
        }
    }
    return sheet;
}

void DrawRunner(Surface& view, const Surface& sheet, int slot, int frame, int x, int y) {
    // The image comes from the runner's own column and the mask from column 0 of the same frame
    // row. Slot 2 therefore reads its image from column 3.
    present::MaskedDraw(view, x, y, art::kCellWidth, art::kCellHeight, sheet, art::kCellWidth * (slot + 1),
                        art::kCellHeight * frame, sheet, 0, art::kCellHeight * frame);
}

// Three race views: the field in the gate, the field strung out mid-race, the finish.
Surface RaceViews(present::Window& w, const Surface& sheet) {
    const Surface& back = w.picBACK.picture;
    // Three views of 200 rows, each followed by a 4 px gap, so they start at 0, 204 and 408.
    Surface out(480, 3 * 204, kBackdrop);
    // At the gate.
    Surface view(489, 200);
    present::Blit(view, 0, 0, 288, 200, back, 0, 0);
    // The turf strip is 288 px long, six periods of 48, so a second copy continues it without a
    // seam. The two reach x = 484, enough for the 480 columns copied out.
    present::Blit(view, 288, 0, 196, 200, back, 0, 0);
    // Slots go from the top lane down, so a runner lower in the view overlaps the one above it.
    for (int s = 0; s < 16; ++s) DrawRunner(view, sheet, s, 0, 219, 10 * s + 8);
    // Comes after the runners so that the gate stands in front of them. Its mask lies in the same
    // picture, 44 px to the right of the image.
    present::MaskedDraw(view, 218, 0, 44, 200, w.picGATE.picture, 0, 0, w.picGATE.picture, 44, 0);
    present::Blit(out, 0, 0, 480, 200, view, 0, 0);
    // Mid-race, scrolled by an offset that is not a multiple of the period.
    const int o = 1237 % 48;
    present::Blit(view, 0, 0, 288, 200, back, o, 0);
    present::Blit(view, 288, 0, 196, 200, back, o, 0);
    const int spread[16] = {0, 40, -60, 90, 20, -120, 150, -30, 60, -200, 110, -80, 200, 10, -150, 70};
    const int lanes[16] = {-5, 4, 12, 20, 30, 38, 47, 60, 72, 80, 95, 104, 118, 130, 144, 158};
    // The multiplier spreads the runners over the 14 frames so that neighbours differ: slots 0 to
    // 3 show frames 0, 5, 10 and 1. Lanes rise with the slot, which keeps the overlap order right.
    for (int s = 0; s < 16; ++s) DrawRunner(view, sheet, s, (s * 5) % 14, 219 + spread[s], lanes[s] + 8);
    present::Blit(out, 0, 204, 480, 200, view, 0, 0);
    // The finish view.
    present::Blit(view, 0, 0, 480, 200, back, 0, 0);
    // The spread is subtracted here, so the field faces the other way round from the mid-race
    // view: a spread of 0 stands at x = 398, and 200, furthest right before, at 248.
    for (int s = 0; s < 16; ++s)
        DrawRunner(view, sheet, s, (s * 3 + 1) % 14, 418 - 3 * spread[s] / 4 - 20, lanes[s] + 8);
    present::Blit(out, 0, 408, 480, 200, view, 0, 0);
    return out;
}

Surface MapSamples(present::Window& w) {
    present::Font font;
    // Without the font the maps are still written, only with no text on them.
    const bool haveFont = font.Load(present::FontFace::Gothic);
    const Surface& map = w.picMAP.picture;
    Surface out(320, 3 * 84, kBackdrop);
    struct Sample {
        const char* text;
        int x, y;
    };
    const Sample samples[3] = {{"Last 2400m", 220, 70}, {"Last 1200m", 180, 34}, {"Finish!", 280, 70}};
    for (int i = 0; i < 3; ++i) {
        // A new copy for each sample, or the earlier text and disc would show through on the later
        // maps.
        Surface m = map;
        if (haveFont) font.Draw(m, samples[i].text, present::PointsToPixels(12.0), present::kBlack, 0, 0);
        present::FillCircle(m, samples[i].x, samples[i].y, 5, present::MakeRgb(255, 0, 0));
        // The ring has the disc's radius, so it has to be drawn second to stay visible.
        present::DrawCircle(m, samples[i].x, samples[i].y, 5, present::kDarkRed);
        present::Blit(out, 0, 84 * i, 320, 80, m, 0, 0);
    }
    return out;
}

Surface MouseSamples(present::Window& w) {
    // Each button is filled on its own copy, which leaves the loaded picture unfilled for the
    // first place in the row.
    Surface left = w.picMOUSE.picture;
    present::FloodFill(left, art::kLeftButtonX, art::kLeftButtonY, present::kBlack,
                       present::MakeRgb(255, 0, 0));
    Surface right = w.picMOUSE.picture;
    present::FloodFill(right, art::kRightButtonX, art::kRightButtonY, present::kBlack,
                       present::MakeRgb(255, 0, 0));
    return SideBySide({&w.picMOUSE.picture, &left, &right});
}

// The backgrounds as 160 x 120 thumbnails, six to a row.
bool BackgroundSheet(const fs::path& dataDir, Surface& sheet) {
    std::vector<Surface> thumbs;
    // Files that are absent or cannot be decoded are passed over and later ones close up, so a
    // thumbnail's place does not give its number.
    for (int n = 0; n < 26; ++n) {
        char name[24];
        std::snprintf(name, sizeof name, "Bg_%02d.dat", n);
        std::ifstream in(dataDir / name, std::ios::binary);
        if (!in) continue;
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        const auto picture = platform::DecodeBmp(bytes);
        if (!picture) continue;
        Surface full(picture->width, picture->height);
        full.Pixels() = picture->pixels;
        Surface t(160, 120);
        present::StretchBlit(t, 0, 0, 160, 120, full, 0, 0, full.Width(), full.Height());
        thumbs.push_back(std::move(t));
    }
    // The caller's sheet is left untouched when nothing could be read.
    if (thumbs.empty()) return false;
    // Rounds up so that a part-filled last row gets its space: 7 thumbnails give 12 / 6 = 2 rows.
    const int rows = (static_cast<int>(thumbs.size()) + 5) / 6;
    sheet.Reset(6 * 164 + 4, rows * 124 + 4, kBackdrop);
    for (std::size_t i = 0; i < thumbs.size(); ++i) {
        // Cells are the thumbnail plus a 4 px gap. Index 7 is column 1 of row 1 and lands at (168,
        // 128).
        present::Blit(sheet, 4 + 164 * static_cast<int>(i % 6), 4 + 124 * static_cast<int>(i / 6), 160, 120,
                      thumbs[i], 0, 0);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: art-preview OUT_DIR [DATA_DIR]\n");
        return 2;
    }
    const fs::path dir = argv[1];
    std::error_code ec;
    // An error is not reported at this point; if the folder cannot be used, each Save below fails
    // and says so.
    fs::create_directories(dir, ec);
    platform::FakePlatform platform;
    present::Window w(platform);
    // Has to come before the first Save, since everything below reads the window's pictures.
    present::LoadResourcePictures(w);

    bool ok = true;
    // &= evaluates its right side even when ok is already false, so one failed file does not keep
    // the others from being written.
    ok &= Save(dir, "picUMA.png", SideBySide({&w.picUMA.picture, &w.picUMAM.picture}), 4);
    ok &= Save(dir, "picKISYU.png", SideBySide({&w.picKISYU.picture, &w.picKISYUM.picture}), 4);
    ok &= Save(dir, "picBASOU.png", SideBySide({&w.picBASOU.picture}), 4);
    ok &= Save(dir, "picBACK.png", SideBySide({&w.picBACK.picture}), 4);
    ok &= Save(dir, "picGATE.png", SideBySide({&w.picGATE.picture}), 4);
    ok &= Save(dir, "picMAP.png", SideBySide({&w.picMAP.picture}), 4);
    ok &= Save(dir, "picMOUSE.png", MouseSamples(w), 4);
    // Composed once and used twice: saved as a picture itself and passed on as the source of the
    // runners in the race views.
    const Surface sheet = ComposeSheet(w);
    ok &= Save(dir, "runners.png", sheet, 4);
    ok &= Save(dir, "race_views.png", RaceViews(w, sheet), 2);
    ok &= Save(dir, "course_map_samples.png", MapSamples(w), 3);
    if (argc > 2) {
        Surface bg;
        if (BackgroundSheet(argv[2], bg)) {
            ok &= Save(dir, "backgrounds.png", bg, 1);
        } else {
            // Finding no backgrounds is only mentioned and leaves the exit status alone; failing
            // to write their sheet does count.
            std::printf("no backgrounds in %s\n", argv[2]);
        }
    }
    return ok ? 0 : 1;
}
