// A platform for tests: a clock the test advances, scripted input, recorded audio commands,
// a window that remembers how it was asked to show, and a fake instance lock. Nothing here touches a display
// or a sound card.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace zarvo::platform {

class FakeMusicDevice final : public MusicDevice {
  public:
    bool Open(const std::string& path) override;
    void Play() override;
    void Stop() override;
    void Close() override;
    MusicMode Mode() override;

    // Test controls.
    bool openSucceeds = true;                 // false: every Open fails (a missing or broken file)
    void FinishPiece() { finished_ = true; }  // the piece reaches its end while playing
    std::vector<std::string> commands;        // "Open <path>", "Play", "Stop", "Close"
    std::string openPath;
    bool isOpen = false;
    bool playing = false;
    int playsFromStart = 0;  // Play commands that started the piece from its beginning
  private:
    bool finished_ = false;
    bool atStart_ = true;
};

class FakeWavePlayer final : public WavePlayer {
  public:
    struct Command {
        std::string path;
        bool loop;
        bool fallback;
    };
    void Play(const std::string& path, bool loop, bool fallback) override {
        commands.push_back({path, loop, fallback});
    }
    std::vector<Command> commands;
};

class FakePlatform final : public Platform {
  public:
    FakePlatform();

    // Clock and events. WaitEvent hands out queued events whose time has come; when none is due
    // it advances the clock by the timeout (or to the next event's time) and reports a timeout.
    std::uint32_t TickCount() override { return now; }
    bool WaitEvent(InputEvent& event, std::uint32_t timeoutMs) override;

    void ShowWindow(bool fullscreen, int scale) override {
        windowShown = true;
        shownFullscreen = fullscreen;
        shownScale = scale;
    }
    void SetFullscreen(bool fullscreen) override {
        shownFullscreen = fullscreen;
        ++fullscreenChanges;
    }
    bool Fullscreen() override { return shownFullscreen; }
    bool MakeTopMost() override { return topMostAttempts++ >= topMostFailures; }
    // Copies only the changed rectangle into lastFrame, as a window keeps what it showed.
    void Present(const std::uint32_t* pixels, const ImageRect& changed) override;
    void SetWindowIcon(int side, const std::uint32_t* argb) override {
        icon.assign(argb, argb + side * side);
    }

    void CursorPosition(int& x, int& y) override {
        x = cursorX;
        y = cursorY;
    }
    void WarpCursor(int x, int y) override {
        if (!focused) ++warpsWithoutFocus;
        cursorX = x;
        cursorY = y;
        warps.push_back({x, y});
    }
    void SetCursorHidden(bool hidden) override { cursorHidden = hidden; }

    bool AcquireInstanceLock(const std::string& saveFolder) override {
        lockFolder = saveFolder;
        return !otherInstanceRunning;
    }
    std::string ExecutableFolder() override { return folder; }

    MusicDevice& Music() override { return music; }
    WavePlayer& Waves() override { return waves; }
    void SetSoundLevel(int percent) override { soundLevel = percent; }

    // Scripting helpers: queue input at the current time (or later with `delayMs`).
    void Queue(const InputEvent& event, std::uint32_t delayMs = 0);
    void QueueKeyRelease(int key, int shift = 0);
    void QueueAltF4();
    void QueueClick(int x, int y, int button = kLeftButton, std::uint32_t delayMs = 0);
    void QueueMouseRelease(int button);
    void MoveCursor(int x, int y);                            // moves now and queues the motion event
    void QueueFocus(bool gained, std::uint32_t delayMs = 0);  // `focused` follows when it is handed out
    void Advance(std::uint32_t ms) { now += ms; }
    bool HasPendingEvents() const { return !pending_.empty(); }

    // State a test reads or sets.
    std::uint32_t now = 1000;
    std::string folder = "/nonexistent/";
    bool otherInstanceRunning = false;
    std::string lockFolder;  // what the lock was asked for
    bool windowShown = false;
    bool shownFullscreen = false;
    int shownScale = -1;
    int fullscreenChanges = 0;
    std::vector<std::uint32_t> icon;
    bool focused = true;
    int warpsWithoutFocus = 0;
    int topMostFailures = 0;
    int topMostAttempts = 0;
    int cursorX = 320;
    int cursorY = 240;
    bool cursorHidden = false;
    std::vector<std::pair<int, int>> warps;
    std::vector<std::uint32_t> lastFrame;  // the last presented 640 x 480 image
    int presents = 0;
    ImageRect lastChanged;          // the changed rectangle of the last present
    long long presentedPixels = 0;  // summed over the changed rectangles
    std::uint32_t longestWaitMs = 0;
    int waits = 0;
    FakeMusicDevice music;
    FakeWavePlayer waves;
    int soundLevel = -1;  // -1 until the game sets one

  private:
    struct Pending {
        std::uint32_t at;
        InputEvent event;
    };
    std::deque<Pending> pending_;
};

}  // namespace zarvo::platform
