#include "race/race_view.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "core/game.hpp"
#include "model/race_rules.hpp"
#include "present/art/art.hpp"
#include "present/art/frame_table.hpp"
#include "present/primitives.hpp"
#include "race/ghost.hpp"

namespace zarvo::race {
namespace {

constexpr int kCell = present::art::kCellWidth;
static_assert(kCell == kRunnerLength, "a runner's sprite is as many pixels wide as it is metres long");
constexpr int kCellHeight = present::art::kCellHeight;
constexpr int kViewWidth = 480;
constexpr int kViewHeight = present::art::kTurfHeight;
// Where the view sits in the window.
constexpr int kViewLeft = 80;
constexpr int kViewTop = 123;
using present::art::kStripPeriod;  // the turf strip repeats
constexpr int kPlayerColumn = 219;
constexpr int kFinishColumn = 418;  // a runner at exactly the race distance has its nose on the post
constexpr int kGateColumn = 218;
using present::art::kGateWidth;
constexpr int kGateShownUnder = 265;

// Rows by ride state and gallop frame; strong urging on frame 1 uses row 7 in the finish view.
constexpr std::array<std::array<int, 4>, 5> kPoseRows = {{
    {0, 1, 2, 3},
    {4, 5, 2, 3},
    {6, 5, 2, 3},
    {8, 9, 10, 11},
    {6, 7, 12, 13},
}};

}  // namespace

int PoseRow(Ride ride, int animFrame, bool finishView) {
    if (finishView && ride == Ride::StrongUrge && animFrame == 1) return 7;
    return kPoseRows[static_cast<std::size_t>(ride)][static_cast<std::size_t>(animFrame)];
}

void ComposeRaceView(Game& game, bool finish) {
    ComposeRaceView(game, FieldOf(game), finish);
}

namespace {

// The w x h rectangle at (x, y) of `dst` cut to `view`, the sources' corners moved with it.
struct Cut {
    int x, y, w, h, dx, dy;
};
Cut CutToView(const present::Rect& view, int x, int y, int w, int h) {
    const int left = std::max(x, view.left);
    const int top = std::max(y, view.top);
    const int right = std::min(x + w, view.right);
    const int bottom = std::min(y + h, view.bottom);
    return {left, top, right - left, bottom - top, left - x, top - y};
}

void BlitInView(present::Surface& dst, const present::Rect& view, int x, int y, int w, int h,
                const present::Surface& src, int sx, int sy) {
    const Cut c = CutToView(view, x, y, w, h);
    if (c.w > 0 && c.h > 0) present::Blit(dst, c.x, c.y, c.w, c.h, src, sx + c.dx, sy + c.dy);
}

void MaskedDrawInView(present::Surface& dst, const present::Rect& view, int x, int y, int w, int h,
                      const present::Surface& picture, int px, int py, const present::Surface& mask, int mx,
                      int my) {
    const Cut c = CutToView(view, x, y, w, h);
    if (c.w > 0 && c.h > 0) {
        present::MaskedDraw(dst, c.x, c.y, c.w, c.h, picture, px + c.dx, py + c.dy, mask, mx + c.dx,
                            my + c.dy);
    }
}

// The view of `f` drawn with its top-left corner at `view`'s and nothing outside it.
void ComposeRaceViewInto(Game& game, const Field& f, bool finish, present::Surface& dst,
                         const present::Rect& view) {
    GameState& s = game.state;
    const int player = f.DistanceRun[f.PlayerSlot];
    const int ox = view.left;
    const int oy = view.top;

    // Runners nearer the rail are drawn first so the ones further out, lower on the screen, cover them.
    std::array<int, kMaxRunners> order{};
    int count = 0;
    for (int slot = 0; slot <= f.LastRunner; ++slot) {
        int at = 0;
        while (at < count && f.Lane[order[at]] <= f.Lane[slot]) ++at;
        for (int k = count; k > at; --k) order[k] = order[k - 1];
        order[at] = slot;
        ++count;
    }

    if (finish) {
        BlitInView(dst, view, ox, oy, kViewWidth, kViewHeight, s.BackSurface, 0, 0);
    } else {
        // The strip repeats, so the scroll is only an offset into it and two copies side by side.
        const int o = ((player % kStripPeriod) + kStripPeriod) % kStripPeriod;
        BlitInView(dst, view, ox, oy, 288, kViewHeight, s.BackSurface, o, 0);
        BlitInView(dst, view, ox + 288, oy, 196, kViewHeight, s.BackSurface, o, 0);
    }

    for (int k = 0; k < count; ++k) {
        const int slot = order[k];
        const int x = finish ? f.DistanceRun[slot] - f.RaceDistance + kFinishColumn
                             : f.DistanceRun[slot] - player + kPlayerColumn;
        const int row = PoseRow(f.RideState[slot], f.AnimFrame[slot], finish);
        MaskedDrawInView(dst, view, ox + x, oy + f.Lane[slot] + 8, kCell, kCellHeight, s.SheetSurface,
                         kCell * (slot + 1), kCellHeight * row, s.SheetSurface, 0, kCellHeight * row);
    }

    if (!finish && player < kGateShownUnder) {
        MaskedDrawInView(dst, view, ox + kGateColumn - player, oy, kGateWidth, kViewHeight, s.GateSurface, 0,
                         0, s.GateSurface, kGateWidth, 0);
    }
}

}  // namespace

void ComposeRaceView(Game& game, const Field& f, bool finish) {
    present::Surface& view = game.state.ViewSurface;
    ComposeRaceViewInto(game, f, finish, view, {0, 0, view.Width(), view.Height()});
}

void ComposeRaceViewInWindow(Game& game, const Field& f, bool finish) {
    present::Window& w = game.window;
    const present::Rect view{kViewLeft, kViewTop, kViewLeft + kViewWidth, kViewTop + kViewHeight};
    ComposeRaceViewInto(game, f, finish, w.image, view);
    w.MarkDirty(view);
}

void DrawCourseMap(Game& game, int r) {
    DrawCourseMap(game, FieldOf(game), r);
}

void DrawCourseMap(Game& game, Field& f, int r) {
    const MapSpot m = SpotOnMap(f.CourseSection, r, f.RaceDistance);
    DrawCourseMapAt(game, f, r, m);
    f.CourseSection = static_cast<std::uint8_t>(m.section);
}

void DrawCourseMapAt(Game& game, const Field& f, int r, const MapSpot& m) {
    present::PictureHolder& map = game.window.picMAP;
    const int d = f.RaceDistance;
    map.ClearDrawn();
    present::Surface& image = map.Image();

    // The remaining distance in the box's top-left corner.
    char text[32];
    if (r < d) {
        std::snprintf(text, sizeof text, "Last %dm", d - r);
    } else {
        std::snprintf(text, sizeof text, "Finish!");
    }
    map.Drawn(
        game.window.GothicFont().Draw(image, text, present::PointsToPixels(12.0), present::kBlack, 0, 0));

    map.Drawn(DrawGhostOnMap(game, image));
    constexpr int kDot = 5;
    present::FillCircle(image, m.x, m.y, kDot, present::kRed);
    present::DrawCircle(image, m.x, m.y, kDot, present::kDarkRed);
    map.Drawn({m.x - kDot, m.y - kDot, m.x + kDot + 1, m.y + kDot + 1});
    const present::MapBox& box = game.window.mapBox;
    game.window.MarkDirty({box.left, box.top, box.left + image.Width(), box.top + image.Height()});
}

}  // namespace zarvo::race
