// The tutorial's script: fifteen pages numbered 0..5 and 10..18, each shown on its 41st tick
// (page 0 at once), which then hands over to the page its entry names as next.
#pragma once

#include <string_view>

namespace zarvo::tutorial {

inline constexpr int kFirstStep = 0;
inline constexpr int kLastStep = 18;      // its 41st tick ends the tutorial
inline constexpr int kTicksPerPage = 40;  // a step shows its page once it has waited longer

// How a page is laid out in the message panel.
enum class PageKind {
    Welcome,    // three white lines over the panel as the builder left it
    Screen,     // red title, yellow subtitle at x 200, two white lines
    Interlude,  // one white line
    Technique,  // red title, yellow subtitle at x 180, the operation in cyan, one white line
    Farewell,   // two white lines
    None
};

struct Page {
    PageKind kind = PageKind::None;
    std::string_view title;
    std::string_view subtitle;
    std::string_view line2;
    std::string_view line3;
};

enum class Highlight { Keep, Show, Hide };

struct Oval {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct ScriptStep {
    int step = 0;
    int next = 0;
    Page page;
    Highlight highlight = Highlight::Keep;
    Oval oval;                // where the highlight goes when shown with this page
    int demoAction = -1;      // the riding act shown from this page on; -1 keeps it
    int staminaGain = 0;      // the whip's second wind
    int spurtPhase = -1;      // -1 keeps it
    int steeringWaiting = 2;  // 1 inward, 2 straight, 3 outward
    int steeringOnShow = 2;
};

// The entry numbered `step`; a number without one (6..9) gets the last entry, which ends the
// tutorial.
const ScriptStep& ScriptStepOf(int step);

}  // namespace zarvo::tutorial
