/*
 * Checks a holder that creates one object for each type asked of it and returns the same object
 * from then on. References must stay good while other types are added, two holders share nothing,
 * and each destroys what it created.
 */
#include "core/owned_state.hpp"

#include <gtest/gtest.h>

#include <array>

namespace zarvo {
namespace {

struct Counters {
    int ticks = 0;
    std::array<int, 4> lanes{};
};
struct Other {
    int ticks = 7;
};
// The pointer is null until a test sets it, so an object that was not hooked up counts nothing.
struct Watched {
    int* destroyed = nullptr;
    ~Watched() {
        if (destroyed != nullptr) ++*destroyed;
    }
};

TEST(OwnedStateTest, EachTypeHasOneObjectThatKeepsItsValuesAndAddress) {
    OwnedState owned;
    Counters& c = owned.Of<Counters>();
    EXPECT_EQ(c.ticks, 0);
    EXPECT_EQ(c.lanes, (std::array<int, 4>{}));
    c.ticks = 3;
    EXPECT_EQ(owned.Of<Other>().ticks, 7);  // another type, another object, its own defaults
    for (int i = 0; i < 20; ++i) owned.Of<Other>().ticks += 1;
    EXPECT_EQ(&owned.Of<Counters>(), &c);  // later types do not move earlier ones
    EXPECT_EQ(owned.Of<Counters>().ticks, 3);
    // Starts at 7 and gains 1 on each of 20 separate requests, which proves that they all reached
    // one object.
    EXPECT_EQ(owned.Of<Other>().ticks, 27);
}

TEST(OwnedStateTest, TwoOwnersDoNotShareAndEachDestroysItsOwn) {
    int destroyed = 0;
    {
        OwnedState a;
        OwnedState b;
        a.Of<Watched>().destroyed = &destroyed;
        b.Of<Watched>().destroyed = &destroyed;
        EXPECT_NE(&a.Of<Watched>(), &b.Of<Watched>());
        a.Of<Counters>().ticks = 1;
        EXPECT_EQ(b.Of<Counters>().ticks, 0);
    }
    // One for each owner: a missed destruction would give 1, a doubled one 3 or more.
    EXPECT_EQ(destroyed, 2);
}

}  // namespace
}  // namespace zarvo
