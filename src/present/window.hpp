// The main window: its persistent 640 x 480 image, the controls drawn over it (ten menu
// buttons, the course-map box, the tutorial's oval, the first-run window), the hidden picture
// holders and the window font.
#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

#include "platform/bmp.hpp"
#include "platform/platform.hpp"
#include "present/font.hpp"
#include "present/surface.hpp"

namespace zarvo::present {

inline constexpr int kWindowWidth = 640;
inline constexpr int kWindowHeight = 480;
inline constexpr int kButtonCount = 10;
// The first-run window's OK, where a button index would be.
inline constexpr int kIntroOk = kButtonCount;

struct Button {
    std::string caption;
    int left = 8;
    int top = 48;
    int width = 81;
    int height = 33;
    bool visible = false;
    bool pressed = false;  // held down under the pointer
    bool Contains(int x, int y) const {
        return x >= left && y >= top && x < left + width && y < top + height;
    }
};

// A hidden picture control. One with a persistent image draws into its working copy; clearing
// it restores the working copy from the stored picture.
struct PictureHolder {
    Surface picture;
    Surface work;
    bool persistent = false;

    void SetPersistent(bool on) {
        if (on && !persistent) Clear();
        persistent = on;
    }
    void Clear() {
        work = picture;
        drawnCount_ = 0;
    }
    // What Clear gives, for one that tells where it draws (Drawn): only those places are put
    // back, not the whole picture, as the race's map does ten times a second.
    void ClearDrawn();
    // The working copy was drawn on within `area` (nothing outside it changed).
    void Drawn(const Rect& area);
    Surface& Image() { return persistent ? work : picture; }
    const Surface& Image() const { return persistent ? work : picture; }

  private:
    std::array<Rect, 4> drawn_{};
    int drawnCount_ = 0;  // past the array's size: too much to keep, the whole is put back
};

// The course-map box: `picMAP` shown as a control at (left, top).
struct MapBox {
    int left = 300;
    int top = 352;
    bool visible = false;
};

// The tutorial's highlight oval, `shpSTUDY`.
enum class ShapeFill : std::uint8_t { Transparent, DiagonalCross };
struct StudyShape {
    int left = 0;
    int top = 0;
    int width = 377;
    int height = 145;
    bool visible = false;
    ShapeFill fill = ShapeFill::Transparent;
    Rgb colour = 0xFF0000;
};

// The first-run window, shown modally over the main window.
struct IntroWindowControl {
    bool visible = false;
    int left = 125;
    int top = 140;
    Surface picture;  // 389 x 200
    Button ok{"OK", 8, 160, 369, 33, true, false};
};

// A small opaque mark at the top of the window, in the middle: the race, its replay, the
// tutorial and the epilogue leave that place to their background (the replay's own mark is on
// the right, the race's and the tutorial's titles on the left).
struct TopMark {
    bool visible = false;
    int left = 0;
    int top = 0;
    Surface picture;
};

class Window {
  public:
    explicit Window(platform::Platform& platform);

    platform::Platform& Platform() { return platform_; }

    // The persistent image. Drawing into it through the primitives below marks what changed
    // for showing when the loop is next idle; block transfers do not, so whoever makes them
    // refreshes.
    Surface image{kWindowWidth, kWindowHeight};
    void MarkDirty() { dirty_ = WholeWindow(); }
    void MarkDirty(const Rect& changed) { dirty_ = Union(dirty_, Intersection(changed, WholeWindow())); }
    bool Dirty() const { return !dirty_.Empty(); }
    const Rect& DirtyRect() const { return dirty_; }

    // Fills the image with black and resets the print position.
    void Clear();
    // Composes image and controls and hands the whole frame to the platform.
    void Refresh();
    // The same for only what was marked since the last refresh: a title tick that recolours
    // one word shows that word.
    void RefreshChanged();
    // The frame as the player sees it (image plus controls), for Refresh and for tests; only
    // the pixels inside `area` are composed.
    void ComposeFrame(Surface& frame) { ComposeFrame(frame, WholeWindow()); }
    void ComposeFrame(Surface& frame, const Rect& area);
    static constexpr Rect WholeWindow() { return {0, 0, kWindowWidth, kWindowHeight}; }

    // Headless (the balance simulator): nobody looks, so nothing is composed or presented and
    // no picture is decoded. The game plays on exactly as it would on screen.
    void SetHeadless(bool on) { headless_ = on; }
    bool Headless() const { return headless_; }

    std::array<Button, kButtonCount> buttons;
    MapBox mapBox;
    StudyShape study;
    IntroWindowControl intro;
    TopMark topMark;
    // The keyboard's focus: a button's index, kIntroOk, or -1. Its mark, a dotted frame inside
    // the button, shows once a menu key has been used, so that mouse play looks as it always did.
    int focus = -1;
    bool focusMarkShown = false;
    // White text in a black box with a white edge, at the top in the middle.
    void ShowTopMark(std::string_view text);
    void HideTopMark();

    // The hidden picture holders.
    PictureHolder picTEMP;
    PictureHolder picUMA;
    PictureHolder picUMAM;
    PictureHolder picKISYU;
    PictureHolder picKISYUM;
    PictureHolder picBASOU;
    PictureHolder picBACK;
    PictureHolder picGATE;
    PictureHolder picMAP;
    PictureHolder picMOUSE;

    // Cursor: hidden (the race's transparent pointer) or the default arrow.
    void SetCursorHidden(bool hidden);
    bool CursorHidden() const { return cursorHidden_; }

    Font& GothicFont() { return gothic_; }
    Font& ProportionalFont() { return proportional_; }
    bool LoadFonts();

    // The current text attributes, as the last PrintAt or PrintSpaced left them.
    double textPoints = 12.0;
    Rgb textColour = kBlack;
    int printX = 0;
    int printY = 0;

    // Loads a picture file; a missing or damaged file is reported once on stderr.
    bool LoadPicture(const std::string& path, Surface& into);
    // Reads a picture file and its headers, for decoding where the caller wants the pixels;
    // nothing (reported as above) when it cannot be used. Valid until the next read.
    const platform::BmpLayout* ReadPicture(const std::string& path);
    // Decodes the picture last read, `rowPixels` apart from one row to the next.
    void DecodeReadPicture(std::uint32_t* pixels, std::size_t rowPixels) const;

  private:
    // A button's face is drawn once per look and reused: the title repaints ten times a second.
    struct ButtonFace {
        std::string caption;
        int width = 0;
        int height = 0;
        bool pressed = false;
        bool focused = false;
        const Font* font = nullptr;
        Surface pixels;
    };
    void DrawButton(Surface& frame, const Rect& area, const Button& button, bool focused, Font& font,
                    ButtonFace& cache);
    static void PaintButtonFace(Surface& face, const Button& button, bool focused, Font& font);
    std::array<ButtonFace, kButtonCount + 1> faces_;
    void DrawStudy(Surface& frame, const Rect& area) const;
    platform::Platform& platform_;
    void Present(Rect area);  // by value: it may be dirty_ itself, which it clears
    bool ControlsShown() const;
    void DrawControls(Surface& frame, const Rect& area);
    // What the shown controls cover of the image while they are drawn over it for a present.
    void SaveUnderControls(const Rect& area);
    void RestoreUnderControls();
    struct UnderControls {
        std::array<Rect, kButtonCount + 5> rects;
        int count = 0;
        std::vector<Rgb> pixels;
    };
    UnderControls under_;
    bool controlsWereShown_ = false;
    Rect dirty_ = WholeWindow();
    bool headless_ = false;
    // The last picture file read, kept so that loading is no new allocation each time.
    std::vector<std::uint8_t> fileBytes_;
    std::size_t fileSize_ = 0;
    platform::BmpLayout layout_;
    bool cursorHidden_ = false;
    Font gothic_;
    Font proportional_;
    std::set<std::string> reported_;
};

}  // namespace zarvo::present
