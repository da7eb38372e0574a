#include "platform/sdl/x11_present.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <vector>

namespace zarvo::platform {
namespace {

constexpr int kRowBytes = kImageWidth * 4;

// X reports a failed request later, to one handler for the whole process (SDL's ends the
// program): while a setup request is tried, errors are counted here instead.
int errorsSeen = 0;

int CountError(Display*, XErrorEvent*) {
    ++errorsSeen;
    return 0;
}

// True when the requests `attempt` makes all succeed.
template <typename Attempt>
bool Succeeds(Display* display, Attempt&& attempt) {
    XSync(display, False);
    errorsSeen = 0;
    auto* previous = XSetErrorHandler(CountError);
    attempt();
    XSync(display, False);
    XSetErrorHandler(previous);
    return errorsSeen == 0;
}

// Our pixels are 0x00RRGGBB words in the machine's order: the server must take them as they are.
// SDL picks a direct-colour visual where there is one (for gamma ramps) and gives it a linear
// colour map, which shows pixels as a true-colour one would.
bool TakesOurPixels(Display* display, const XWindowAttributes& window) {
    const Visual* v = window.visual;
    if (window.depth != 24 || v == nullptr || (v->c_class != TrueColor && v->c_class != DirectColor) ||
        v->red_mask != 0xFF0000 || v->green_mask != 0xFF00 || v->blue_mask != 0xFF) {
        return false;
    }
    const int order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    if (ImageByteOrder(display) != order) return false;
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool words = false;
    for (int i = 0; i < count; ++i) {
        if (formats[i].depth == 24) words = formats[i].bits_per_pixel == 32;
    }
    if (formats != nullptr) XFree(formats);
    return words;
}

}  // namespace

struct X11Present::State {
    Display* display = nullptr;
    ::Window window = 0;
    Pixmap pixmap = 0;
    GC gc = nullptr;
    ::Picture image = 0;   // the pixmap, sampled at the nearest pixel through the scale's transform
    ::Picture target = 0;  // the window
    int transformScale = 1;
    // Pixels sent through the socket come from here.
    std::vector<std::uint32_t> socketPixels;
    XImage* socketImage = nullptr;
    // Or through a segment both sides map; the server reads it when it gets to the request.
    XImage* sharedImage = nullptr;
    XShmSegmentInfo segment{};
    bool readPending = false;
    unsigned long putRequest = 0;  // the request that reads the segment
    int completionType = 0;        // the event the server sends when it has read it

    // Until the server has read the segment, its pixels must not change. The answer to any
    // later request, or any event, tells that it has; the completion event comes in any case.
    void AwaitRead();

    ~State();
    void AttachSegment(Visual* visual);
};

void X11Present::State::AttachSegment(Visual* visual) {
    XImage* shared =
        XShmCreateImage(display, visual, 24, ZPixmap, nullptr, &segment, kImageWidth, kImageHeight);
    if (shared == nullptr) return;
    if (shared->bits_per_pixel != 32 || shared->bytes_per_line != kRowBytes) {
        XDestroyImage(shared);
        return;
    }
    segment.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(kRowBytes) * kImageHeight, IPC_CREAT | 0600);
    if (segment.shmid < 0) {
        XDestroyImage(shared);
        return;
    }
    segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = False;
    const bool mapped = segment.shmaddr != reinterpret_cast<char*>(-1);
    // A server on another machine cannot map it.
    const bool attached = mapped && Succeeds(display, [&] { XShmAttach(display, &segment); });
    // Marked for removal now, it goes when both sides let go, even if the game dies.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (!attached) {
        if (mapped) shmdt(segment.shmaddr);
        XDestroyImage(shared);
        return;
    }
    shared->data = segment.shmaddr;
    sharedImage = shared;
    completionType = XShmGetEventBase(display) + ShmCompletion;
}

namespace {

struct Completion {
    int type;
    Drawable drawable;
};

Bool IsCompletion(Display*, XEvent* event, XPointer arg) {
    const auto* c = reinterpret_cast<const Completion*>(arg);
    return event->type == c->type &&
           reinterpret_cast<const XShmCompletionEvent*>(event)->drawable == c->drawable;
}

}  // namespace

void X11Present::State::AwaitRead() {
    if (!readPending) return;
    readPending = false;
    // What has come in (SDL may have read the completion already and dropped it) is enough
    // nearly always: a frame is presented long after the one before it.
    if (LastKnownRequestProcessed(display) >= putRequest) return;
    XEventsQueued(display, QueuedAfterReading);
    if (LastKnownRequestProcessed(display) >= putRequest) return;
    // Not yet: then its completion event has not been read by anyone, and is waited for.
    Completion wanted{completionType, pixmap};
    XEvent event;
    XIfEvent(display, &event, IsCompletion, reinterpret_cast<XPointer>(&wanted));
}

X11Present::State::~State() {
    if (sharedImage != nullptr) {
        XShmDetach(display, &segment);
        XSync(display, False);
        shmdt(segment.shmaddr);
        sharedImage->data = nullptr;
        XDestroyImage(sharedImage);
    }
    if (socketImage != nullptr) {
        socketImage->data = nullptr;  // the vector's
        XDestroyImage(socketImage);
    }
    if (target != 0) XRenderFreePicture(display, target);
    if (image != 0) XRenderFreePicture(display, image);
    if (gc != nullptr) XFreeGC(display, gc);
    if (pixmap != 0) XFreePixmap(display, pixmap);
    XFlush(display);
}

std::unique_ptr<X11Present> X11Present::Open(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    Display* display = info.info.x11.display;
    const ::Window xWindow = info.info.x11.window;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // Transforms and filters came with RENDER 0.6.
    if (!XRenderQueryExtension(display, &eventBase, &errorBase) ||
        !XRenderQueryVersion(display, &major, &minor) || (major == 0 && minor < 6)) {
        return nullptr;
    }
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, xWindow, &attributes) == 0 || !TakesOurPixels(display, attributes)) {
        return nullptr;
    }
    XRenderPictFormat* format = XRenderFindVisualFormat(display, attributes.visual);
    if (format == nullptr) return nullptr;

    auto state = std::make_unique<State>();
    state->display = display;
    state->window = xWindow;
    const bool made = Succeeds(display, [&] {
        state->pixmap = XCreatePixmap(display, xWindow, kImageWidth, kImageHeight, 24);
        state->gc = XCreateGC(display, state->pixmap, 0, nullptr);
        state->image = XRenderCreatePicture(display, state->pixmap, format, 0, nullptr);
        state->target = XRenderCreatePicture(display, xWindow, format, 0, nullptr);
        XRenderSetPictureFilter(display, state->image, const_cast<char*>(FilterNearest), nullptr, 0);
    });
    if (!made) {
        // Letting go of what was half made may fail too; say nothing of it.
        Succeeds(display, [&] { state.reset(); });
        return nullptr;
    }
    if (XShmQueryExtension(display)) state->AttachSegment(attributes.visual);
    if (state->sharedImage == nullptr) {
        state->socketPixels.assign(static_cast<std::size_t>(kImageWidth) * kImageHeight, 0);
        state->socketImage = XCreateImage(display, attributes.visual, 24, ZPixmap, 0,
                                          reinterpret_cast<char*>(state->socketPixels.data()), kImageWidth,
                                          kImageHeight, 32, kRowBytes);
        if (state->socketImage == nullptr || state->socketImage->bits_per_pixel != 32) return nullptr;
    }
    return std::unique_ptr<X11Present>(new X11Present(std::move(state)));
}

X11Present::X11Present(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11Present::~X11Present() = default;

bool X11Present::SharedMemory() const {
    return state_->sharedImage != nullptr;
}

std::uint32_t* X11Present::Image() {
    State& s = *state_;
    if (s.sharedImage == nullptr) return s.socketPixels.data();
    s.AwaitRead();
    return reinterpret_cast<std::uint32_t*>(s.sharedImage->data);
}

void X11Present::Upload(const ImageRect& area) {
    State& s = *state_;
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return;
    if (s.sharedImage == nullptr) {
        // Xlib copies the rows into its own buffer before it returns.
        XPutImage(s.display, s.pixmap, s.gc, s.socketImage, area.left, area.top, area.left, area.top, width,
                  height);
        return;
    }
    s.putRequest = NextRequest(s.display);
    XShmPutImage(s.display, s.pixmap, s.gc, s.sharedImage, area.left, area.top, area.left, area.top, width,
                 height, True);
    s.readPending = true;
}

void X11Present::Show(const ImageLayout& layout, const ImageRect& area) {
    State& s = *state_;
    const int k = layout.scale;
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return;
    if (k != s.transformScale) {
        // A window pixel samples the image at its centre divided by the scale. 1/k in 16.16
        // fixed point errs by under 2^-17 a pixel, far inside the half pixel of a square's
        // edge on any desktop.
        const XFixed step = XDoubleToFixed(1.0 / k);
        XTransform t{{{step, 0, 0}, {0, step, 0}, {0, 0, XDoubleToFixed(1)}}};
        XRenderSetPictureTransform(s.display, s.image, &t);
        s.transformScale = k;
    }
    // The source position is taken before the transform, in window pixels.
    XRenderComposite(s.display, PictOpSrc, s.image, None, s.target, area.left * k, area.top * k, 0, 0,
                     layout.left + area.left * k, layout.top + area.top * k, static_cast<unsigned>(width * k),
                     static_cast<unsigned>(height * k));
}

void X11Present::ClearBorders(const ImageLayout& layout) {
    State& s = *state_;
    const int w = layout.windowWidth;
    const int h = layout.windowHeight;
    const int left = std::max(0, layout.left);
    const int top = std::max(0, layout.top);
    const int right = std::min(w, layout.left + kImageWidth * layout.scale);
    const int bottom = std::min(h, layout.top + kImageHeight * layout.scale);
    XRectangle bands[4];
    int n = 0;
    auto add = [&](int x, int y, int bw, int bh) {
        if (bw > 0 && bh > 0) {
            bands[n++] = {static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(bw),
                          static_cast<unsigned short>(bh)};
        }
    };
    add(0, 0, w, top);
    add(0, bottom, w, h - bottom);
    add(0, top, left, bottom - top);
    add(right, top, w - right, bottom - top);
    if (n == 0) return;
    const XRenderColor black{0, 0, 0, 0xFFFF};
    XRenderFillRectangles(s.display, PictOpSrc, s.target, &black, bands, n);
}

void X11Present::Finish() {
    XFlush(state_->display);
}

}  // namespace zarvo::platform
