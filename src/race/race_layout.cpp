/*
 * Draws the fixed frames of the race screen and the indicators inside them, at hard-coded window
 * coordinates. The panels are drawn first; the per-tick functions then repaint just the inside of
 * each box, so the frames survive without being redrawn. Most panels lie 3 pixels outside their
 * contents, so moving one means moving the matching drawing below.
 */
#include "race/race_layout.hpp"

#include <array>
#include <cmath>

#include "data/horse_record.hpp"
#include "present/art/frame_table.hpp"
#include "present/primitives.hpp"

namespace zarvo::race {
namespace {

// Shared by the socket and the lamp, which must stay concentric.
constexpr int kLampX = 187;
constexpr int kLampY = 360;

}  // namespace

void DrawRiderLabels(present::Window& window, std::string_view horseName, std::string_view styleName) {
    const present::Rgb white = present::kWhite;
    present::PrintOutlined(window, "DIRECTION", 12, white, 10, 353);
    present::PrintOutlined(window, "FRONT", 12, white, 130, 353);
    present::PrintOutlined(window, "STAMINA", 12, white, 10, 383);
    present::PrintOutlined(window, horseName, 12, white, 10, 413);
    present::PrintOutlined(window, styleName, 12, white, 210, 413);
}

void DrawRacePanels(present::Window& window) {
    const present::Rgb black = present::kBlack;
    const present::Rgb white = present::kWhite;
    present::DrawPanel(window, 77, 120, 562, 325);
    present::DrawPanel(window, 87, 349, 112, 372);
    // The lamp's socket: a black disc inside a double white ring.
    present::WindowFilledCircle(window, kLampX, kLampY, 12, black, black);
    present::WindowFilledCircle(window, kLampX, kLampY, 12, white, black);
    present::WindowFilledCircle(window, kLampX, kLampY, 10, white, black);
    present::DrawPanel(window, 87, 381, 292, 400);
    present::DrawPanel(window, 297, 349, 622, 434);
}

void OpenCourseMap(present::Window& window) {
    window.mapBox.left = 300;
    window.mapBox.top = 352;
    window.picMAP.SetPersistent(true);
    window.mapBox.visible = true;
    window.picMAP.Clear();
    window.MarkDirty();
}

// Position and contents stay as they are; OpenCourseMap sets both again.
void CloseCourseMap(present::Window& window) {
    window.picMAP.SetPersistent(false);
    window.mapBox.visible = false;
    window.MarkDirty();
}

// Overwrites the whole view, so whatever is drawn over it, such as the player's marker, has to
// follow this copy.
void CopyViewToWindow(present::Window& window, const present::Surface& view) {
    present::Blit(window.image, 80, 123, 480, 200, view, 0, 0);
    window.MarkDirty({80, 123, 80 + 480, 123 + 200});
}

// Only the height varies: lane 20 puts the top at 151, while the left edge stays at 299.
void DrawPlayerMarker(present::Window& window, int lane) {
    // A box the size of a sprite cell around the player's horse.
    const int top = 131 + lane;
    present::WindowBox(window, 299, top, 299 + present::art::kCellWidth, top + present::art::kCellHeight,
                       present::kWhite);
}

void DrawSteeringArrow(present::Window& window, int steering) {
    static constexpr std::array<std::string_view, 4> kArrows = {"←", "↑", "→", "↓"};
    present::WindowFilledBox(window, 90, 352, 109, 369, present::kBlack);
    // A negative value turns into a huge index, so it too falls back to the first arrow.
    const std::size_t index = static_cast<std::size_t>(steering) < kArrows.size() ? steering : 0;
    present::PrintAt(window, kArrows[index], 12, present::kWhite, 92, 353);
}

// Painted in layers: black clears the bar, blue marks the reach of the phase, red covers it from
// the left. Blue ends at 189, 239 or 289 for phases 0, 1 and 2, the last filling the bar. Stamina
// 120 ends red at 210, leaving blue visible to 239 in phase 1.
void DrawStaminaBar(present::Window& window, double stamina, int spurtPhase) {
    present::WindowFilledBox(window, 90, 384, 289, 397, present::kBlack);
    present::WindowFilledBox(window, 90, 384, 189 + 50 * spurtPhase, 397, present::kBlue);
    const int redEnd = 90 + static_cast<int>(std::nearbyint(stamina));
    present::WindowFilledBox(window, 90, 384, redEnd, 397, present::kRed);
}

void DrawFrontLamp(present::Window& window, bool blocked) {
    const present::Rgb colour = blocked ? present::kRed : present::kBlue;
    // Radius 9 stays inside the inner ring of radius 10, so the ring is not painted over.
    present::WindowFilledCircle(window, kLampX, kLampY, 9, colour, colour);
}

}  // namespace zarvo::race
