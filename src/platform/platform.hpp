// The platform boundary. The game sees only this interface; SDL lives behind it
// (src/platform/sdl) and the tests drive a fake (src/platform/fake_platform.hpp).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zarvo::platform {

// Key codes the game reacts to, as the classic virtual-key numbers.
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyReturn = 13;
inline constexpr int kKeyF4 = 115;
inline constexpr int kKeyF11 = 122;
inline constexpr int kKeyM = 'M';
inline constexpr int kKeyL = 'L';
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyPause = 19;
inline constexpr int kKeySpace = 32;
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;
// Shift-state bits of a key event.
inline constexpr int kShiftBit = 1;
inline constexpr int kCtrlBit = 2;
inline constexpr int kAltBit = 4;
// Mouse buttons.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;

enum class EventType : std::uint8_t {
    MouseMove,     // x, y: the cursor in image pixels
    MouseDown,     // button, x, y
    MouseUp,       // button, x, y
    KeyDown,       // key, shift (a key held down does not repeat it)
    KeyUp,         // key, shift (the state held when the key went down, see below)
    CloseRequest,  // the window manager asks the window to close (Alt+F4 under a WM, the close box)
    FocusLost,     // another window took the keyboard focus (Alt+Tab, a click elsewhere, minimised)
    FocusGained
};

// For KeyUp, `shift` is the modifier state the key was pressed with: X delivers Alt's release
// before F4's, so judging Alt+F4 at the release would miss it.
struct InputEvent {
    EventType type = EventType::MouseMove;
    int x = 0;
    int y = 0;
    int button = 0;
    int key = 0;
    int shift = 0;
};

// A rectangle of the 640 x 480 image, right and bottom exclusive; by default the whole image.
struct ImageRect {
    int left = 0;
    int top = 0;
    int right = 640;
    int bottom = 480;
    bool operator==(const ImageRect&) const = default;
};

// A decoded picture: 0x00RRGGBB pixels, row by row from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Pictures larger than this are refused: a damaged header must not make us allocate gigabytes.
inline constexpr int kMaxPictureSide = 4096;

// What the music device is doing, by the sequencer's own mode numbers.
enum class MusicMode : int { Stopped = 525, Playing = 526 };

// The music device: a sequencer that plays one MIDI file. Mode() answers Playing while the
// piece plays and Stopped once it is stopped or has ended.
class MusicDevice {
  public:
    virtual ~MusicDevice() = default;
    virtual bool Open(const std::string& path) = 0;  // false when the file cannot be opened
    virtual void Play() = 0;                         // from the kept position
    virtual void Stop() = 0;                         // keeps the position
    virtual void Close() = 0;
    virtual MusicMode Mode() = 0;
};

// The effect player: one wave at a time; starting one ends the one playing.
class WavePlayer {
  public:
    virtual ~WavePlayer() = default;
    // Plays `path` asynchronously. A missing or unplayable file plays the built-in chime when
    // `fallback` is set, otherwise nothing.
    virtual void Play(const std::string& path, bool loop, bool fallback) = 0;
};

class Platform {
  public:
    virtual ~Platform() = default;

    // Clock: the 32-bit millisecond count. It wraps; compare by unsigned difference.
    virtual std::uint32_t TickCount() = 0;

    // Waits at most `timeoutMs` for an input event; false when none came in time.
    virtual bool WaitEvent(InputEvent& event, std::uint32_t timeoutMs) = 0;

    // Window. The window shows a 640 x 480 image; Present hands it the finished frame, of which
    // only `changed` differs from the frame presented before. It reads only `changed`, and only
    // during the call: the window draws its controls into its image for that moment.
    // Full screen covers the desktop as it is (its mode is never changed) with the image scaled
    // by the largest whole factor that fits, centred, black around. Windowed is a normal framed
    // window at `scale` times the image (0: the largest that fits the desktop's usable area).
    virtual void ShowWindow(bool fullscreen, int scale) = 0;
    virtual void SetFullscreen(bool fullscreen) = 0;  // at any moment; the image is kept
    virtual bool Fullscreen() = 0;
    // Keeps a full-screen window above the others; a window is never kept on top.
    virtual bool MakeTopMost() = 0;
    virtual void Present(const std::uint32_t* pixels640x480, const ImageRect& changed) = 0;
    // The window's icon: `side` x `side` pixels 0xAARRGGBB, row by row from the top.
    virtual void SetWindowIcon(int side, const std::uint32_t* argb) = 0;

    // Cursor, in image pixels. While the cursor is hidden (a race) and the window has the
    // focus the game has the pointer: it is kept in the window, its motion moves a cursor of
    // the platform's own, and WarpCursor sets that cursor without a round trip to the display.
    // Without the focus the real pointer is left alone entirely.
    virtual void CursorPosition(int& x, int& y) = 0;
    virtual void WarpCursor(int x, int y) = 0;
    virtual void SetCursorHidden(bool hidden) = 0;

    // True when this is the only copy of the game running on the save file in `saveFolder`
    // (the lock is held until exit).
    virtual bool AcquireInstanceLock(const std::string& saveFolder) = 0;

    // The folder of the executable, ending in "/".
    virtual std::string ExecutableFolder() = 0;

    virtual MusicDevice& Music() = 0;
    virtual WavePlayer& Waves() = 0;
    // The loudness of the music and the effects together, 0 (silent) to 100.
    virtual void SetSoundLevel(int percent) = 0;
};

}  // namespace zarvo::platform
