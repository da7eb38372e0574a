// Xlib stays in this file: its macros (None, Status, Bool) would clash with the game's names.
// XTest's library is loaded when it is wanted, as only these figures need it.
#include "pointer_mover.hpp"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace zarvo::bench {

struct PointerMover::Moves {
    using MoveBy = int (*)(Display*, int, int, unsigned long);

    void Run() {
        constexpr auto kEvery = std::chrono::milliseconds(10);
        auto due = std::chrono::steady_clock::now();
        int dy = 4;
        while (!stop) {
            move(display, 0, dy, 0);
            XFlush(display);
            dy = -dy;
            due += kEvery;
            std::this_thread::sleep_until(due);
        }
    }

    void* library = nullptr;
    MoveBy move = nullptr;
    Display* display = nullptr;
    std::thread thread;
    std::atomic<bool> stop{false};
};

PointerMover::PointerMover() : moves_(std::make_unique<Moves>()) {
    Moves& m = *moves_;
    m.library = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (m.library != nullptr)
        m.move = reinterpret_cast<Moves::MoveBy>(dlsym(m.library, "XTestFakeRelativeMotionEvent"));
    if (m.move != nullptr) m.display = XOpenDisplay(nullptr);
    if (m.display != nullptr) m.thread = std::thread([&m] { m.Run(); });
}

PointerMover::~PointerMover() {
    Moves& m = *moves_;
    m.stop = true;
    if (m.thread.joinable()) m.thread.join();
    if (m.display != nullptr) XCloseDisplay(m.display);
    if (m.library != nullptr) dlclose(m.library);
}

bool PointerMover::Moving() const {
    return moves_->display != nullptr;
}

}  // namespace zarvo::bench
