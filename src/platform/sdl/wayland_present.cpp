#include "platform/sdl/wayland_present.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstring>
#include <vector>

#include "viewporter-client-protocol.h"

namespace zarvo::platform {
namespace {

constexpr ImageRect kNothing{0, 0, 0, 0};

bool Empty(const ImageRect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

ImageRect Union(const ImageRect& a, const ImageRect& b) {
    if (Empty(a)) return b;
    if (Empty(b)) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool SameLayout(const ImageLayout& a, const ImageLayout& b) {
    return a.windowWidth == b.windowWidth && a.windowHeight == b.windowHeight && a.scale == b.scale &&
           a.left == b.left && a.top == b.top;
}

// One shared-memory buffer, 0x00RRGGBB words as the compositor's XRGB8888 has them.
struct Buffer {
    wl_buffer* buffer = nullptr;
    std::uint32_t* pixels = nullptr;
    std::size_t bytes = 0;
    int width = 0;
    int height = 0;
    bool busy = false;           // the compositor may read it until it gives it back
    bool blank = true;           // nothing written in it yet
    ImageRect stale = kNothing;  // what of the image changed since it was written

    void Free() {
        if (buffer != nullptr) wl_buffer_destroy(buffer);
        if (pixels != nullptr) munmap(pixels, bytes);
        *this = Buffer{};
    }
};

void Released(void* data, wl_buffer*) {
    static_cast<Buffer*>(data)->busy = false;
}

constexpr wl_buffer_listener kBufferListener{Released};

}  // namespace

struct WaylandPresent::State {
    wl_display* display = nullptr;
    wl_surface* window = nullptr;  // SDL's
    // Our objects have a queue of their own, so that SDL's dispatching never runs our handlers
    // and ours never runs SDL's.
    wl_event_queue* queue = nullptr;
    wl_display* wrapper = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    std::uint32_t compositorVersion = 0;
    wl_subcompositor* subcompositor = nullptr;
    wl_shm* shm = nullptr;
    wp_viewporter* viewporter = nullptr;
    // With the viewporter: the image on a sub-surface of its own, scaled by the compositor.
    wl_surface* picture = nullptr;
    wl_subsurface* pictureRole = nullptr;
    wp_viewport* pictureView = nullptr;
    wp_viewport* windowView = nullptr;
    Buffer black;
    std::vector<std::uint32_t> image =
        std::vector<std::uint32_t>(static_cast<std::size_t>(kImageWidth) * kImageHeight);
    // Two in turn; a third only when the compositor keeps both.
    std::array<Buffer, 3> buffers;
    int bufferCount = 2;
    ImageRect unshown = kNothing;  // changed since the last frame the compositor was given
    ImageLayout shown;
    bool everShown = false;
    bool noBuffer = false;  // the last frame found every buffer held: ShowHeld tries again

    ~State();
    bool MakeBuffer(Buffer& b, int width, int height);
    Buffer* FreeBuffer(int waitMs);
    void Damage(wl_surface* surface, const WindowRect& area) const;
};

WaylandPresent::State::~State() {
    for (Buffer& b : buffers) b.Free();
    black.Free();
    if (pictureView != nullptr) wp_viewport_destroy(pictureView);
    if (windowView != nullptr) wp_viewport_destroy(windowView);
    if (pictureRole != nullptr) wl_subsurface_destroy(pictureRole);
    if (picture != nullptr) wl_surface_destroy(picture);
    if (viewporter != nullptr) wp_viewporter_destroy(viewporter);
    if (subcompositor != nullptr) wl_subcompositor_destroy(subcompositor);
    if (shm != nullptr) wl_shm_destroy(shm);
    if (compositor != nullptr) wl_compositor_destroy(compositor);
    if (registry != nullptr) wl_registry_destroy(registry);
    if (wrapper != nullptr) wl_proxy_wrapper_destroy(wrapper);
    if (display != nullptr) wl_display_flush(display);
    if (queue != nullptr) wl_event_queue_destroy(queue);
}

bool WaylandPresent::State::MakeBuffer(Buffer& b, int width, int height) {
    b.Free();
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    const std::size_t bytes = stride * static_cast<std::size_t>(height);
    if (width <= 0 || height <= 0 || bytes > INT_MAX) return false;
    const int fd = memfd_create("zarvo-frame", MFD_CLOEXEC);
    if (fd < 0) return false;
    void* pixels = MAP_FAILED;
    if (ftruncate(fd, static_cast<off_t>(bytes)) == 0) {
        pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    if (pixels == MAP_FAILED) {
        close(fd);
        return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(bytes));
    b.buffer = wl_shm_pool_create_buffer(pool, 0, width, height, static_cast<std::int32_t>(stride),
                                         WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_buffer_add_listener(b.buffer, &kBufferListener, &b);
    b.pixels = static_cast<std::uint32_t*>(pixels);
    b.bytes = bytes;
    b.width = width;
    b.height = height;
    return true;
}

// A buffer the compositor is not reading. When it holds all of them it gives one back once it
// has the newer frame: sleep on the connection until then, `waitMs` at most. The connection
// also wakes for SDL's events (the pointer's motion), so the bound is the clock's.
Buffer* WaylandPresent::State::FreeBuffer(int waitMs) {
    wl_display_dispatch_queue_pending(display, queue);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (bool first = true;; first = false) {
        for (int i = 0; i < bufferCount; ++i) {
            if (!buffers[i].busy) return &buffers[i];
        }
        // What has come is read at least once, without waiting when there is no time.
        const auto left = std::max<std::int64_t>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now())
                   .count());
        if ((left == 0 && !first) || wl_display_get_error(display) != 0) break;
        if (wl_display_prepare_read_queue(display, queue) != 0) {
            wl_display_dispatch_queue_pending(display, queue);
            continue;
        }
        wl_display_flush(display);
        pollfd connection{wl_display_get_fd(display), POLLIN, 0};
        if (poll(&connection, 1, static_cast<int>(left)) > 0) {
            wl_display_read_events(display);
        } else {
            wl_display_cancel_read(display);
        }
        wl_display_dispatch_queue_pending(display, queue);
    }
    // A compositor that keeps both (one not drawing a hidden window, say): one more.
    if (bufferCount < static_cast<int>(buffers.size())) return &buffers[bufferCount++];
    return nullptr;
}

void WaylandPresent::State::Damage(wl_surface* surface, const WindowRect& area) const {
    if (compositorVersion >= 4) {
        // In buffer pixels, whatever the viewport cuts.
        wl_surface_damage_buffer(surface, area.x, area.y, area.width, area.height);
    } else {
        wl_surface_damage(surface, area.x, area.y, area.width, area.height);
    }
}

namespace {

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version) {
    auto& s = *static_cast<WaylandPresent::State*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
        s.compositorVersion = std::min<std::uint32_t>(version, 4);
        s.compositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, s.compositorVersion));
    } else if (std::strcmp(interface, wl_subcompositor_interface.name) == 0) {
        s.subcompositor =
            static_cast<wl_subcompositor*>(wl_registry_bind(registry, name, &wl_subcompositor_interface, 1));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        s.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (std::strcmp(interface, wp_viewporter_interface.name) == 0) {
        s.viewporter =
            static_cast<wp_viewporter*>(wl_registry_bind(registry, name, &wp_viewporter_interface, 1));
    }
}

void GlobalRemoved(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener kRegistryListener{Global, GlobalRemoved};

}  // namespace

WaylandPresent::WaylandPresent(std::unique_ptr<State> state) : state_(std::move(state)) {}
WaylandPresent::~WaylandPresent() = default;

std::unique_ptr<WaylandPresent> WaylandPresent::Open(SDL_Window* window, bool useViewporter) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return nullptr;
    auto state = std::make_unique<State>();
    State& s = *state;
    s.display = info.info.wl.display;
    s.window = info.info.wl.surface;
    if (s.display == nullptr || s.window == nullptr) return nullptr;
    s.queue = wl_display_create_queue(s.display);
    s.wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(s.display));
    if (s.queue == nullptr || s.wrapper == nullptr) return nullptr;
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(s.wrapper), s.queue);
    s.registry = wl_display_get_registry(s.wrapper);
    wl_registry_add_listener(s.registry, &kRegistryListener, &s);
    if (wl_display_roundtrip_queue(s.display, s.queue) < 0 || s.compositor == nullptr || s.shm == nullptr) {
        return nullptr;
    }
    if (useViewporter && s.viewporter != nullptr && s.subcompositor != nullptr) {
        s.picture = wl_compositor_create_surface(s.compositor);
        s.pictureRole = wl_subcompositor_get_subsurface(s.subcompositor, s.picture, s.window);
        // Drawn as soon as it is committed, not held for the window's next commit.
        wl_subsurface_set_desync(s.pictureRole);
        // The pointer goes through it to SDL's surface, which SDL reads the pointer on.
        wl_region* none = wl_compositor_create_region(s.compositor);
        wl_surface_set_input_region(s.picture, none);
        wl_region_destroy(none);
        s.pictureView = wp_viewporter_get_viewport(s.viewporter, s.picture);
        s.windowView = wp_viewporter_get_viewport(s.viewporter, s.window);
        if (!s.MakeBuffer(s.black, 1, 1)) return nullptr;
        s.black.pixels[0] = 0;
    }
    wl_display_flush(s.display);
    return std::unique_ptr<WaylandPresent>(new WaylandPresent(std::move(state)));
}

bool WaylandPresent::ImageOnItsOwn() const {
    return state_->picture != nullptr;
}

std::uint32_t* WaylandPresent::Image() {
    return state_->image.data();
}

void WaylandPresent::Upload(const ImageRect& area) {
    State& s = *state_;
    for (Buffer& b : s.buffers) b.stale = Union(b.stale, area);
    s.unshown = Union(s.unshown, area);
}

void WaylandPresent::Show(const ImageLayout& layout, const ImageRect& area) {
    state_->unshown = Union(state_->unshown, area);
    // A short wait: a frame that finds no buffer is shown later, and the game is not held up.
    Commit(layout, 4);
}

bool WaylandPresent::HoldsFrame() const {
    return state_->noBuffer && !Empty(state_->unshown);
}

void WaylandPresent::ShowHeld(const ImageLayout& layout) {
    Commit(layout, 0);
}

void WaylandPresent::Commit(const ImageLayout& layout, int waitMs) {
    State& s = *state_;
    const WindowRect visible = layout.WindowArea(ImageRect{});
    if (visible.width == 0 || Empty(s.unshown)) return;
    Buffer* b = s.FreeBuffer(waitMs);
    s.noBuffer = b == nullptr;
    if (b == nullptr) return;  // kept in `unshown` until a buffer comes back (ShowHeld)
    const bool moved = !s.everShown || !SameLayout(layout, s.shown);
    if (s.picture != nullptr) {
        // The image's own rectangle, scaled by us: the compositor may filter what it scales
        // (weston blends neighbouring pixels), which would blur every edge.
        const int k = layout.scale;
        ImageLayout own;
        own.windowWidth = kImageWidth * k;
        own.windowHeight = kImageHeight * k;
        own.scale = k;
        if (b->width != own.windowWidth || b->height != own.windowHeight) {
            if (!s.MakeBuffer(*b, own.windowWidth, own.windowHeight)) return;
        }
        ScaleInto(s.image.data(), b->blank ? ImageRect{} : b->stale, own, b->pixels, b->width);
        if (moved) {
            // Only the part inside the window is shown: a window smaller than the image (at x1)
            // cuts it.
            wp_viewport_set_source(s.pictureView, wl_fixed_from_int(visible.x - layout.left),
                                   wl_fixed_from_int(visible.y - layout.top),
                                   wl_fixed_from_int(visible.width), wl_fixed_from_int(visible.height));
            wp_viewport_set_destination(s.pictureView, visible.width, visible.height);
            wl_subsurface_set_position(s.pictureRole, visible.x, visible.y);
        }
        wl_surface_attach(s.picture, b->buffer, 0, 0);
        const WindowRect d =
            moved ? WindowRect{0, 0, own.windowWidth, own.windowHeight} : own.WindowArea(s.unshown);
        s.Damage(s.picture, d);
        wl_surface_commit(s.picture);
        // The sub-surface's place is the window's state.
        if (moved) wl_surface_commit(s.window);
    } else {
        if (b->width != layout.windowWidth || b->height != layout.windowHeight) {
            if (!s.MakeBuffer(*b, layout.windowWidth, layout.windowHeight)) return;
        }
        if (b->blank || moved) {
            std::memset(b->pixels, 0, b->bytes);
            ScaleInto(s.image.data(), ImageRect{}, layout, b->pixels, b->width);
        } else {
            ScaleInto(s.image.data(), b->stale, layout, b->pixels, b->width);
        }
        wl_surface_attach(s.window, b->buffer, 0, 0);
        const WindowRect d =
            moved ? WindowRect{0, 0, layout.windowWidth, layout.windowHeight} : layout.WindowArea(s.unshown);
        s.Damage(s.window, d);
        wl_surface_commit(s.window);
    }
    b->busy = true;
    b->blank = false;
    b->stale = kNothing;
    for (Buffer& other : s.buffers) {
        if (&other != b) other.stale = Union(other.stale, s.unshown);
    }
    if (moved && s.picture == nullptr) {
        // Written for another layout: drawn whole next time.
        for (Buffer& other : s.buffers) {
            if (&other != b) other.blank = true;
        }
    }
    s.unshown = kNothing;
    s.shown = layout;
    s.everShown = true;
}

void WaylandPresent::ClearBorders(const ImageLayout& layout) {
    State& s = *state_;
    // The next frame is shown whole, wherever the layout puts it.
    s.everShown = false;
    s.unshown = ImageRect{};
    if (s.picture == nullptr || layout.windowWidth <= 0 || layout.windowHeight <= 0) return;
    // Attached again each time: SDL detaches the window's buffer when it shows the window.
    wl_surface_attach(s.window, s.black.buffer, 0, 0);
    wp_viewport_set_destination(s.windowView, layout.windowWidth, layout.windowHeight);
    wl_surface_damage(s.window, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(s.window);
}

void WaylandPresent::Finish() {
    wl_display_flush(state_->display);
}

}  // namespace zarvo::platform
