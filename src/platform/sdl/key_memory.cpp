/*
 * Pairs each press with its release by scancode.
 */
#include "platform/sdl/key_memory.hpp"

namespace zarvo::platform {

void KeyMemory::Press(int scancode, int shift, bool repeat) {
    // A repeat of a key whose press went unseen is still recorded, with the current state.
    if (repeat && held_.contains(scancode)) return;
    held_[scancode] = shift;
}

int KeyMemory::Release(int scancode, int shiftNow) {
    const auto it = held_.find(scancode);
    if (it == held_.end()) return shiftNow;
    const int shift = it->second;
    held_.erase(it);
    return shift;
}

}  // namespace zarvo::platform
