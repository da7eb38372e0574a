// Remembers the shift state each key went down with, so that its release reports that state.
// X delivers Alt's release before F4's, so Alt+F4 judged at F4's release would see no Alt.
#pragma once

#include <map>

namespace zarvo::platform {

class KeyMemory {
  public:
    // A key went down (auto-repeats included) with `shift` held; repeats keep the first state.
    void Press(int scancode, int shift, bool repeat);
    // A key came up; the state it went down with, or `shiftNow` when its press was not seen
    // (it was pressed before the window had the keyboard).
    int Release(int scancode, int shiftNow);
    void Forget() { held_.clear(); }

  private:
    std::map<int, int> held_;
};

}  // namespace zarvo::platform
