/*
 * Sends systemd the ready message and then repeats a watchdog ping from a timer. The timer starts
 * only in ready(), so no ping precedes READY=1.
 */
#include "service_notify.h"

#ifdef ZELVO_HAVE_SYSTEMD
#include <systemd/sd-daemon.h>
#endif

#include <chrono>

ServiceNotify::ServiceNotify(QObject* parent) : QObject(parent) {
    ping_.setTimerType(Qt::CoarseTimer);
#ifdef ZELVO_HAVE_SYSTEMD
    connect(&ping_, &QTimer::timeout, this, [] { sd_notify(0, "WATCHDOG=1"); });
#endif
}

bool ServiceNotify::built() {
#ifdef ZELVO_HAVE_SYSTEMD
    return true;
#else
    return false;
#endif
}

void ServiceNotify::ready() {
#ifdef ZELVO_HAVE_SYSTEMD
    sd_notify(0, "READY=1");
    uint64_t usec = 0;
    if (sd_watchdog_enabled(0, &usec) > 0 && usec > 0) {
        // Half the interval leaves room for a late ping: 200000 µs gives one every 100 ms.
        ping_.start(std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::microseconds(usec / 2)));
    }
#endif
}
