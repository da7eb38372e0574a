#include "platform/sdl/key_memory.hpp"

#include <gtest/gtest.h>

#include "platform/platform.hpp"

namespace zarvo::platform {
namespace {

constexpr int kAltScancode = 226;
constexpr int kF4Scancode = 61;
constexpr int kShiftScancode = 225;

TEST(KeyMemory, AltF4ReleasedAltFirstStillReportsAlt) {
    // The order X delivers: Alt down, F4 down with Alt, Alt up, F4 up with no modifier.
    KeyMemory keys;
    keys.Press(kAltScancode, 0, false);
    keys.Press(kF4Scancode, kAltBit, false);
    EXPECT_EQ(keys.Release(kAltScancode, 0), 0);
    EXPECT_EQ(keys.Release(kF4Scancode, 0), kAltBit);
}

TEST(KeyMemory, ModifiersAddedAfterThePressDoNotCount) {
    KeyMemory keys;
    keys.Press(kAltScancode, 0, false);
    keys.Press(kF4Scancode, kAltBit, false);
    keys.Press(kShiftScancode, kAltBit, false);
    // Shift joined while F4 was held; F4 went down with Alt alone.
    EXPECT_EQ(keys.Release(kF4Scancode, kAltBit | kShiftBit), kAltBit);
}

TEST(KeyMemory, AutoRepeatKeepsTheFirstPress) {
    KeyMemory keys;
    keys.Press(kF4Scancode, 0, false);
    keys.Press(kF4Scancode, kAltBit, true);
    EXPECT_EQ(keys.Release(kF4Scancode, kAltBit), 0);
}

TEST(KeyMemory, AReleaseWithoutASeenPressUsesTheStateNow) {
    KeyMemory keys;
    EXPECT_EQ(keys.Release(kF4Scancode, kCtrlBit), kCtrlBit);
    keys.Press(kF4Scancode, kAltBit, false);
    keys.Forget();  // the window lost the keyboard
    EXPECT_EQ(keys.Release(kF4Scancode, 0), 0);
    keys.Press(kF4Scancode, kAltBit, false);
    EXPECT_EQ(keys.Release(kF4Scancode, 0), kAltBit);
    EXPECT_EQ(keys.Release(kF4Scancode, 0), 0) << "a press is reported once";
}

}  // namespace
}  // namespace zarvo::platform
