/*
 * Plays the platform in memory, without real sound or waiting. The music device logs its commands
 * and answers from a few flags. Input goes through one queue: the Queue methods stamp events with
 * a time on the clock `now`, and WaitEvent moves that clock forward as it hands them out. Present
 * keeps a copy of the frame and counts what was drawn.
 */
#include "platform/fake_platform.hpp"

#include <algorithm>

namespace zarvo::platform {

bool FakeMusicDevice::Open(const std::string& path) {
    commands.push_back("Open " + path);
    // A refused open is logged too, but leaves the piece opened before, and whether it plays,
    // unchanged.
    if (!openSucceeds) return false;
    isOpen = true;
    openPath = path;
    atStart_ = true;
    finished_ = false;
    return true;
}

void FakeMusicDevice::Play() {
    commands.push_back("Play");
    if (!isOpen) return;
    if (finished_) {
        // Playing a finished piece without reopening leaves it at its end.
        playing = false;
        return;
    }
    // Stop leaves atStart_ alone, so a Play after it goes on without counting; a successful Open
    // makes the next Play count again.
    if (atStart_) ++playsFromStart;
    atStart_ = false;
    playing = true;
}

void FakeMusicDevice::Stop() {
    commands.push_back("Stop");
    playing = false;
}

void FakeMusicDevice::Close() {
    commands.push_back("Close");
    isOpen = false;
    playing = false;
    finished_ = false;
}

MusicMode FakeMusicDevice::Mode() {
    if (finished_) playing = false;
    return playing ? MusicMode::Playing : MusicMode::Stopped;
}

FakePlatform::FakePlatform() = default;

bool FakePlatform::WaitEvent(InputEvent& event, std::uint32_t timeoutMs) {
    ++waits;
    longestWaitMs = std::max(longestWaitMs, timeoutMs);
    if (!pending_.empty()) {
        // Reading the unsigned difference as signed keeps the order right when the clock wraps.
        // With now at 100 and an event at 130, a timeout of 10 returns false at 110, while 50
        // returns the event at 130; an overdue event comes without moving the clock.
        const std::uint32_t due = pending_.front().at - now;
        if (static_cast<std::int32_t>(due) > 0 && due > timeoutMs) {
            now += timeoutMs;
            return false;
        }
        if (static_cast<std::int32_t>(due) > 0) now += due;
        event = pending_.front().event;
        pending_.pop_front();
        // Focus changes when the event is delivered, not when it is queued.
        if (event.type == EventType::FocusLost) focused = false;
        if (event.type == EventType::FocusGained) focused = true;
        return true;
    }
    now += timeoutMs;
    return false;
}

void FakePlatform::Present(const std::uint32_t* pixels, const ImageRect& changed) {
    // Before the first frame the window is black.
    if (lastFrame.size() != 640 * 480) lastFrame.assign(640 * 480, 0);
    // The far edge is never clamped below the near one, so a reversed rectangle copies nothing and
    // adds 0 pixels, yet still counts as a present.
    const int left = std::clamp(changed.left, 0, 640);
    const int right = std::clamp(changed.right, left, 640);
    const int top = std::clamp(changed.top, 0, 480);
    const int bottom = std::clamp(changed.bottom, top, 480);
    if (left == 0 && right == 640) {
        // Whole rows lie back to back: one copy.
        std::copy(pixels + top * 640, pixels + bottom * 640, lastFrame.begin() + top * 640);
    } else {
        for (int y = top; y < bottom; ++y) {
            std::copy(pixels + y * 640 + left, pixels + y * 640 + right, lastFrame.begin() + y * 640 + left);
        }
    }
    lastChanged = changed;
    presentedPixels += static_cast<long long>(right - left) * (bottom - top);
    ++presents;
}

void FakePlatform::Queue(const InputEvent& event, std::uint32_t delayMs) {
    const std::uint32_t at = now + delayMs;
    // Keep the queue in time order; equal times keep their queueing order.
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](const Pending& p) { return static_cast<std::int32_t>(p.at - at) > 0; });
    pending_.insert(it, Pending{at, event});
}

void FakePlatform::QueueKeyRelease(int key, int shift) {
    Queue({EventType::KeyDown, 0, 0, 0, key, shift});
    Queue({EventType::KeyUp, 0, 0, 0, key, shift});
}

void FakePlatform::QueueAltF4() {
    QueueKeyRelease(kKeyF4, kAltBit);
}

// All three share one due time, so the queue keeps them as move, press, release.
void FakePlatform::QueueClick(int x, int y, int button, std::uint32_t delayMs) {
    Queue({EventType::MouseMove, x, y, 0, 0, 0}, delayMs);
    Queue({EventType::MouseDown, x, y, button, 0, 0}, delayMs);
    Queue({EventType::MouseUp, x, y, button, 0, 0}, delayMs);
}

void FakePlatform::QueueMouseRelease(int button) {
    Queue({EventType::MouseUp, cursorX, cursorY, button, 0, 0});
}

void FakePlatform::QueueFocus(bool gained, std::uint32_t delayMs) {
    Queue({gained ? EventType::FocusGained : EventType::FocusLost, 0, 0, 0, 0, 0}, delayMs);
}

// The position changes at once, while the event waits its turn.
void FakePlatform::MoveCursor(int x, int y) {
    cursorX = x;
    cursorY = y;
    Queue({EventType::MouseMove, x, y, 0, 0, 0});
}

}  // namespace zarvo::platform
