/*
 * Turns a tick or frame number into a grey, a position or a sprite row; the functions keep no
 * state, so calls may come in any order.
 */
#include "epilogue/replay.hpp"

#include <cmath>

#include "present/window.hpp"

namespace zarvo::epilogue {

int CaptionGrey(int t) {
    if (t >= 0 && t <= 9) return 25 * (t + 1);
    if (t >= 50 && t <= 59) return 25 * (60 - t);
    if (t == 60) return 0;
    return -1;
}

int CaptionLeft(int width) {
    // Halves go to the even neighbour, as every rounding in the game does.
    return static_cast<int>(std::nearbyint((present::kWindowWidth - width) / 2.0));
}

int ReplayX(int startX, int endX, int t) {
    return static_cast<int>(
        std::nearbyint(startX + t * (endX - startX) / static_cast<double>(kReplayMotionTicks)));
}

int ReplayPoseRow(int action, int frame) {
    if (frame >= 2) {
        if (action == 3) return frame + 8;
        if (action == 4) return frame + 10;
        return frame;
    }
    // Action 2 is on row 6 at frame 0 but shares row 5 with action 1 here; the sum below would
    // give 7.
    if (frame == 1 && action == 2) return 5;
    return 4 + frame + (action >= 2 ? 2 : 0);
}

}  // namespace zarvo::epilogue
