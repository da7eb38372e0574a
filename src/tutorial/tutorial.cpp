// The tutorial: the race screen with one horse alone on the track, explained page by page
// while the horse and a drawing of a mouse act the riding out.
#include "tutorial/tutorial.hpp"

#include "core/game.hpp"
#include "core/race_field.hpp"
#include "core/switchboard.hpp"
#include "data/horse_record.hpp"
#include "prep/runner_sprites.hpp"
#include "present/art/art.hpp"
#include "present/art/frame_table.hpp"
#include "present/primitives.hpp"
#include "race/race_layout.hpp"
#include "race/race_view.hpp"
#include "screens/screens.hpp"
#include "tutorial/tutorial_script.hpp"

namespace zarvo {
namespace tutorial {
namespace {

constexpr int kCell = present::art::kCellWidth;
constexpr int kCellHeight = present::art::kCellHeight;
constexpr int kHorseColumn = 219;
constexpr int kScrollPerFrame = 6;
using present::art::kMouseHeight;
using present::art::kMouseWidth;
constexpr int kDemoDistance = 2800;

void ShowMessage(Game& game, const Page& page) {
    present::Window& w = game.window;
    const present::Rgb white = present::kWhite;
    const present::Rgb red = present::kRed;
    const present::Rgb yellow = present::kYellow;
    const present::Rgb cyan = present::kCyan;
    if (page.kind == PageKind::None) return;
    // The welcome is written straight onto the fresh panel.
    if (page.kind != PageKind::Welcome) present::WindowFilledBox(w, 20, 40, 619, 100, present::kBlack);
    const bool redTitle = page.kind == PageKind::Screen || page.kind == PageKind::Technique;
    PrintColumnText(game, Tr(game, page.title), redTitle ? red : white, 20, 40);
    if (!page.subtitle.empty()) {
        PrintColumnText(game, Tr(game, page.subtitle), yellow, page.kind == PageKind::Technique ? 180 : 200,
                        40);
    }
    if (!page.line2.empty())
        PrintColumnText(game, Tr(game, page.line2), page.kind == PageKind::Technique ? cyan : white, 20, 60);
    if (!page.line3.empty()) PrintColumnText(game, Tr(game, page.line3), white, 20, 80);
}

// Runs the current step for this tick. Returns the steering of the tick, or 0 when the
// tutorial has ended and the title has been built.
int RunScript(Game& game) {
    race::Field& f = race::FieldOf(game);
    TutorialCounters& c = TutorialCountersOf(game);
    const ScriptStep& step = ScriptStepOf(c.TutorialPage);
    const bool show = c.TutorialPage == kFirstStep || ++c.PageTicks > kTicksPerPage;
    if (!show) return step.steeringWaiting;

    if (c.TutorialPage == kLastStep) {
        race::CloseCourseMap(game.window);
        RequestScreen(game, ScreenMode::Title);
        return 0;
    }
    ShowMessage(game, step.page);
    present::StudyShape& oval = game.window.study;
    if (step.highlight == Highlight::Show) {
        oval.left = step.oval.left;
        oval.top = step.oval.top;
        oval.width = step.oval.width;
        oval.height = step.oval.height;
        oval.visible = true;
    } else if (step.highlight == Highlight::Hide) {
        oval.visible = false;
    }
    if (step.staminaGain != 0) f.Stamina[0] += step.staminaGain;
    if (step.spurtPhase >= 0) f.SpurtPhase[0] = step.spurtPhase;
    if (step.demoAction >= 0) c.DemoAction = step.demoAction;
    c.PageTicks = 0;
    c.TutorialPage = static_cast<std::uint8_t>(step.next);
    return step.steeringOnShow;
}

// The highlight blinks between an outline and a cross-hatched oval, five times a second.
void BlinkHighlight(Game& game) {
    present::StudyShape& oval = game.window.study;
    if (!oval.visible) return;
    oval.fill = TutorialCountersOf(game).PageTicks % 2 == 1 ? present::ShapeFill::DiagonalCross
                                                            : present::ShapeFill::Transparent;
}

void DrawDemoHorse(GameState& s, const TutorialCounters& c, int lane) {
    const int sx = kScrollPerFrame * c.TutorialFrame;
    present::Blit(s.ViewSurface, 0, 0, 288, 200, s.BackSurface, sx, 0);
    present::Blit(s.ViewSurface, 288, 0, 196, 200, s.BackSurface, sx, 0);
    // Strong urging shows its finish-view arms on frame 1.
    const int row = race::PoseRow(static_cast<race::Ride>(c.DemoAction), c.TutorialFrame % 4, true);
    present::MaskedDraw(s.ViewSurface, kHorseColumn, lane, kCell, kCellHeight, s.SheetSurface, kCell,
                        kCellHeight * row, s.SheetSurface, 0, kCellHeight * row);
}

struct MousePlace {
    int x;
    int y;
};

// The mouse is pushed forward as the horse is urged, shifted sideways as it is steered, and its
// button lights up red on the first frame of each gallop while a whip is shown.
MousePlace PrepareMouse(Game& game, int steering) {
    race::Field& f = race::FieldOf(game);
    const TutorialCounters& c = TutorialCountersOf(game);
    present::PictureHolder& mouse = game.window.picMOUSE;
    mouse.Clear();
    const int g = c.TutorialFrame % 4;
    MousePlace at{440, 170};
    if (steering == race::SteerInward) {
        at.x = 400;
        --f.Lane[0];
    } else if (steering == race::SteerOutward) {
        at.x = 480;
        ++f.Lane[0];
    }
    switch (c.DemoAction) {
        case 1:
            if (g == 0) at.y = 165;
            break;
        case 2:
            if (g == 0) at.y = 150;
            if (g == 1) at.y = 165;
            break;
        case 3:
            if (g == 0)
                present::FloodFill(mouse.Image(), present::art::kLeftButtonX, present::art::kLeftButtonY,
                                   present::kBlack, present::kRed);
            break;
        case 4:
            if (g == 0)
                present::FloodFill(mouse.Image(), present::art::kRightButtonX, present::art::kRightButtonY,
                                   present::kBlack, present::kRed);
            break;
        default:
            break;
    }
    return at;
}

}  // namespace
}  // namespace tutorial

void TutorialScreen(Game& game) {
    GameState& s = game.state;
    race::Field& f = race::FieldOf(game);
    present::Window& w = game.window;
    BeginScreen(game);
    present::ShowBusyBadge(w, s.AppPath);
    present::DrawBackground(w, s.AppPath, game.random.Draw(present::kBackgroundCount));

    // Any horse a player could ride in the first five scenarios.
    const int scenario = game.random.Draw(5);
    const int horse = game.random.Draw(5);
    data::ParseHorseRecord(f.Runners[0], game.tables.Rideable(scenario, horse));
    prep::ComposeRunnerSprites(game, 0);

    const present::Rgb white = present::kWhite;
    present::PrintOutlined(w, Tr(game, "チュートリアル"), 24, white, 0, 0);
    present::DrawPanel(w, 17, 37, 622, 103);
    race::DrawRiderLabels(w, TrName(game, f.Runners[0].Name),
                          TrContext(game, "race card", data::StyleName(f.Runners[0].RunningStyle)));
    race::DrawRacePanels(w);
    race::OpenCourseMap(w);

    w.Refresh();
    EndScreen(game, ScreenMode::Tutorial);
    tutorial::TutorialCountersOf(game) = {};

    f.Lane[0] = 80;
    f.Stamina[0] = 100;
    f.SpurtPhase[0] = 0;
    f.DistanceRun[0] = 0;
    f.RaceDistance = tutorial::kDemoDistance;
    f.CourseSection = 7;
    w.picMOUSE.SetPersistent(true);
}

void TutorialTick(Game& game) {
    using namespace tutorial;
    GameState& s = game.state;
    race::Field& f = race::FieldOf(game);
    TutorialCounters& c = TutorialCountersOf(game);
    present::Window& w = game.window;
    f.DistanceRun[0] += 5;
    const int steering = RunScript(game);
    if (steering == 0) return;
    BlinkHighlight(game);

    DrawDemoHorse(s, c, f.Lane[0]);
    race::CopyViewToWindow(w, s.ViewSurface);
    race::DrawCourseMap(game, f.DistanceRun[0]);
    race::DrawSteeringArrow(w, steering);
    race::DrawStaminaBar(w, f.Stamina[0], f.SpurtPhase[0]);
    // No horse is ever in the demo horse's way.
    race::DrawFrontLamp(w, false);

    const MousePlace at = PrepareMouse(game, steering);
    f.Stamina[0] -= 0.25 * c.DemoAction + 2 * f.SpurtPhase[0];
    if (f.Stamina[0] < 1) f.Stamina[0] = 0;
    const present::Surface& mouse = w.picMOUSE.Image();
    present::MaskedDraw(w.image, at.x, at.y, kMouseWidth, kMouseHeight, mouse, 0, 0, mouse, kMouseWidth, 0);

    c.TutorialFrame = (c.TutorialFrame + 1) % 8;
    w.Refresh();
}

}  // namespace zarvo
