// State that a subsystem above core owns (the race its field of runners, a screen its
// counters), kept in the one Game without core knowing its type. Each type is made, zeroed by
// its own initialisers, on first use and lives as long as the Game, at a fixed address.
#pragma once

#include <memory>
#include <vector>

namespace zarvo {

class OwnedState {
  public:
    template <typename T>
    T& Of() {
        const void* key = &kKey<T>;
        for (Slot& slot : slots_) {
            if (slot.key == key) return *static_cast<T*>(slot.object.get());
        }
        slots_.push_back(Slot{key, Object(new T{}, [](void* p) { delete static_cast<T*>(p); })});
        return *static_cast<T*>(slots_.back().object.get());
    }

  private:
    // One address per type, the same in every translation unit.
    template <typename T>
    static constexpr char kKey = 0;

    using Object = std::unique_ptr<void, void (*)(void*)>;
    struct Slot {
        const void* key;
        Object object;
    };
    std::vector<Slot> slots_;
};

}  // namespace zarvo
