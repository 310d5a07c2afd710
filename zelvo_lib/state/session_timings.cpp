/*
 * Multiplies each wait by one shared scale factor at the moment it is asked for, so a new scale
 * leaves waits already handed out unchanged.
 */
#include "state/session_timings.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
double timingScale = 1.0;
}

void SessionTimings::setScale(double scale) {
    timingScale = scale > 0 ? scale : 1.0;
}

double SessionTimings::scale() {
    return timingScale;
}

SessionTimings::ms SessionTimings::scaled(ms value) {
    return ms{static_cast<ms::rep>(std::llround(static_cast<double>(value.count()) * timingScale))};
}

// Attempts below 0 count as 0 and those above 3 as 3; at scale 0.01, attempt 1 gives 600 ms.
SessionTimings::ms SessionTimings::loginRetry(int attempt) {
    static constexpr std::array<ms, 4> delays{ms{30'000}, ms{60'000}, ms{120'000}, ms{300'000}};
    return scaled(delays.at(
        std::clamp<std::size_t>(std::size_t(std::max(attempt, 0)), 0, delays.size() - 1)));
}
