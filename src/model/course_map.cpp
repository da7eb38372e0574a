// The course map's sections: where the marker stands and when the race enters the next one.
#include <cmath>

#include "model/race_step.hpp"

namespace zarvo::race {
namespace {

int Rounded(double value) {
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace

// Only d - r, the metres left, matters. The spot is worked out with the section passed in, while
// m.section names the one for the next call, so a change of section shows one call later.
MapSpot SpotOnMap(int section, int r, int d) {
    MapSpot m;
    m.section = section;
    switch (section) {
        case 0:
            m.x = Rounded((r - d + 1400) / 5.0);
            m.y = 70;
            break;
        case 7: {
            const int v = Rounded((r - d + 2600) / 5.0);
            m.x = 180 + v;
            m.y = 70;
            // With 2000 metres left v is 120, so x has reached 300, the column section 6 runs
            // along.
            if (v >= 120) m.section = 6;
            break;
        }
        case 6: {
            const int v = Rounded((d - r - 1600) / 6.7);
            m.x = 300;
            m.y = 10 + v;
            if (v <= 0) m.section = 3;
            break;
        }
        case 5: {
            const int v = Rounded((d - r - 1200) / 5.0);
            m.x = 140 + v;
            m.y = 10;
            if (v <= 0) m.section = 4;
            break;
        }
        case 4: {
            const int v = Rounded((r + 1200 - d) / 8.3);
            m.x = 140;
            m.y = 10 + v;
            if (v >= 60) m.section = 1;
            break;
        }
        case 3: {
            const int v = Rounded((d - r - 1000) / 5.0);
            m.x = 180 + v;
            m.y = 10;
            if (v <= 0) m.section = 2;
            break;
        }
        case 2: {
            const int v = Rounded((r + 1000 - d) / 8.3);
            m.x = 180;
            m.y = 10 + v;
            // The marker drops 60 pixels, from y 10 to the 70 of section 1. 494 / 8.3 rounds to
            // 60, so this ends with 506 metres left.
            if (v >= 60) m.section = 1;
            break;
        }
        case 1:
        default: {
            const int v = Rounded((r - d + 500) / 5.0);
            m.x = 180 + v;
            m.y = 70;
            break;
        }
    }
    return m;
}

// Moves on by at most one section a call, starting from the stored one; sections 0 and 1 have no
// exit.
void FollowCourseSection(Field& f, int r) {
    f.CourseSection = static_cast<std::uint8_t>(SpotOnMap(f.CourseSection, r, f.RaceDistance).section);
}

}  // namespace zarvo::race
