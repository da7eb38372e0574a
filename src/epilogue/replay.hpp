// The arithmetic of the epilogue's captions and replays.
#pragma once

namespace zarvo::epilogue {

// Caption phases: 10 ticks of fade-in, 40 held, 10 of fade-out, the wipe at 60, the end at 70.
inline constexpr int kCaptionTicks = 71;
// Replay phases: motion on ticks 1..50, the curtain closing on 80..99, the end at 100.
inline constexpr int kReplayTicks = 101;
inline constexpr int kReplayMotionTicks = 50;
inline constexpr int kCaptionTop = 223;

// The grey of a caption on caption tick t: rising 25..250 on 0..9, falling 250..25 on 50..59,
// 0 (black) on 60; -1 when nothing is printed on that tick.
int CaptionGrey(int t);

// Left edge of a caption `width` pixels wide, centred on the window (negative when wider).
int CaptionLeft(int width);

// Window x of a replay runner on replay tick t (1..50).
int ReplayX(int startX, int endX, int t);

// SheetSurface row for riding action 1..4 and gallop frame 0..3. Unlike the race view the
// shoulder whip keeps the urging arms on frames 0 and 1.
int ReplayPoseRow(int action, int frame);

}  // namespace zarvo::epilogue
