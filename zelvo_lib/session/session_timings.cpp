/*
 * Holds one process-wide factor that stretches or shortens durations, rounding to whole units.
 */
#include "session/session_timings.h"

#include <cmath>

namespace {
double timingScale = 1.0;
}

void SessionTimings::setScale(double scale) {
    // Zero, negative and NaN factors fall back to 1.0.
    timingScale = scale > 0 ? scale : 1.0;
}

double SessionTimings::scale() {
    return timingScale;
}

SessionTimings::ms SessionTimings::scaled(ms value) {
    return ms{static_cast<ms::rep>(std::llround(static_cast<double>(value.count()) * timingScale))};
}
