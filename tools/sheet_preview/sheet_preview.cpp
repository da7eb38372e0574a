// Composes a sheet of sixteen runners with every coat, every pattern and every kind of gear, and
// writes it twice: as the sheet itself (masks in the first column) and as the runners masked
// onto turf, the way every screen draws them.
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <string>

#include "core/game.hpp"
#include "core/race_field.hpp"
#include "platform/fake_platform.hpp"
#include "png_writer.hpp"
#include "prep/runner_sprites.hpp"
#include "prep/surfaces.hpp"
#include "present/art/frame_table.hpp"
#include "present/primitives.hpp"
#include "present/resources.hpp"

namespace {

// Dresses sixteen runners from a fixed table, has the game's own code compose their sprite sheet
// on the fake platform, and saves two pictures of it. Each row of the table goes into the race
// field's record for its slot, which ComposeRunnerSprites works from. The resource pictures and
// surfaces are set up before that, and the finished sheet is then read from the game state. The
// exit code is 1 when either picture can't be written.
struct Silks {
    int coat, body, bodyPattern, bodyPatternColour, sleeve, sleevePattern, sleevePatternColour, hood,
        noseband;
};

// Sixteen runners: six coats, the thirteen body patterns and the plain jacket, both sleeve
// patterns, and gear none, hood, noseband or both.
constexpr std::array<Silks, 16> kField = {{
    {0, 0, 0, 2, 0, 18, 0, 14, 14},
    {1, 1, 1, 4, 1, 0, 4, 2, 14},
    {2, 2, 2, 0, 2, 1, 0, 14, 4},
    {3, 3, 3, 4, 3, 18, 0, 0, 1},
    {4, 4, 4, 3, 4, 0, 3, 14, 14},
    {5, 5, 6, 4, 5, 1, 4, 1, 14},
    {0, 6, 7, 4, 6, 2, 0, 14, 0},
    {1, 7, 8, 3, 7, 0, 3, 8, 13},
    {2, 8, 9, 1, 8, 18, 0, 14, 14},
    {3, 9, 12, 4, 9, 1, 4, 13, 14},
    {4, 10, 14, 0, 10, 0, 0, 14, 2},
    {5, 11, 15, 6, 11, 1, 6, 11, 9},
    {0, 12, 16, 2, 12, 18, 0, 14, 14},
    {1, 13, 18, 0, 13, 0, 1, 3, 14},
    {2, 2, 0, 0, 0, 1, 2, 14, 12},
    {5, 1, 15, 2, 1, 0, 2, 6, 5},
}};

}  // namespace

int main(int argc, char** argv) {
    using namespace zarvo;
    const std::string folder = argc > 1 ? argv[1] : "art";
    // The result is not checked: a folder that already exists is fine, and one that can't be made
    // shows up when the pictures are written. Only the last level of the path is created.
    mkdir(folder.c_str(), 0755);

    platform::FakePlatform platform;
    Game game(platform);
    present::LoadResourcePictures(game.window);
    CreateSurfaces(game.state, game.window);
    for (std::size_t slot = 0; slot < kField.size(); ++slot) {
        const Silks& k = kField[slot];
        // A reference into the game's field, so the assignments below dress the runner itself.
        data::HorseRecord& r = race::FieldOf(game).Runners[slot];
        r.Name = "Runner " + std::to_string(slot + 1);
        r.Coat = static_cast<std::uint8_t>(k.coat);
        r.BodyColour = static_cast<std::uint8_t>(k.body);
        r.BodyPattern = static_cast<std::uint8_t>(k.bodyPattern);
        r.BodyPatternColour = static_cast<std::uint8_t>(k.bodyPatternColour);
        r.SleeveColour = static_cast<std::uint8_t>(k.sleeve);
        r.SleevePattern = static_cast<std::uint8_t>(k.sleevePattern);
        r.SleevePatternColour = static_cast<std::uint8_t>(k.sleevePatternColour);
        r.HoodColour = static_cast<std::uint8_t>(k.hood);
        r.NosebandColour = static_cast<std::uint8_t>(k.noseband);
    }
    // 15 is the last slot filled above. The records must be complete by now, as the sheet is
    // composed from them.
    prep::ComposeRunnerSprites(game, 15);
    const present::Surface& sheet = game.state.SheetSurface;

    present::Surface onTurf(sheet.Width(), sheet.Height(), present::MakeRgb(40, 120, 40));
    // The mask column is copied as it is, so this picture keeps the same layout as the sheet.
    present::Blit(onTurf, 0, 0, present::art::kCellWidth, sheet.Height(), sheet, 0, 0);
    for (int slot = 0; slot < 16; ++slot) {
        for (int f = 0; f < present::art::kFrameCount; ++f) {
            // Column 0 holds the masks, so slot 0 is drawn at one cell width and slot 15 in the
            // seventeenth column.
            const int x = present::art::kCellWidth * (slot + 1);
            const int y = present::art::kCellHeight * f;
            // Every runner shares the masks: frame f uses the one in column 0 of its own row,
            // hence the source 0, y.
            present::MaskedDraw(onTurf, x, y, present::art::kCellWidth, present::art::kCellHeight, sheet, x,
                                y, sheet, 0, y);
        }
    }

    bool ok = tools::WritePng(folder + "/runner_sheet.png", sheet, 2);
    // The call stands before ok, so the second picture is attempted even when the first failed.
    ok = tools::WritePng(folder + "/runner_sheet_on_turf.png", onTurf, 2) && ok;
    if (!ok) {
        std::fprintf(stderr, "sheet-preview: cannot write into %s\n", folder.c_str());
        return 1;
    }
    std::printf("%s/runner_sheet.png\n%s/runner_sheet_on_turf.png\n", folder.c_str(), folder.c_str());
    return 0;
}
