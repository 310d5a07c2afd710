#include "screen_care/burn_in_orbit.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace BurnInOrbit {

QPoint offset(long long hour) {
    const long long step = ((hour % stepsPerDay) + stepsPerDay) % stepsPerDay;
    const double angle = 2 * std::numbers::pi * double(step) / stepsPerDay;
    // A circle a little inside the reach gives every hour a pixel of its
    // own; a corner that still sticks out is pulled in.
    constexpr double radius = reach - 0.5;
    int x = int(std::lround(radius * std::cos(angle)));
    int y = int(std::lround(radius * std::sin(angle)));
    while (std::hypot(x, y) > reach) {
        int& longer = std::abs(x) >= std::abs(y) ? x : y;
        longer -= longer > 0 ? 1 : -1;
    }
    return {x, y};
}

} // namespace BurnInOrbit
