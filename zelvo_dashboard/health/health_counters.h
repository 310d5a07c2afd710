#pragma once

#include <QtGlobal>

// What a fleet's monitoring counts over the program's life: the sessions that
// became ready (all but the first are reconnects) and the refresh attempts
// that missed data.
struct HealthCounters {
    qint64 logins = 0;
    qint64 refreshFailures = 0;

    qint64 reconnects() const { return logins > 0 ? logins - 1 : 0; }
};
