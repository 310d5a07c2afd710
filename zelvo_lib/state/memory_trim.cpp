/*
 * Sets glibc's allocator thresholds and merges trim requests through one pending flag and a
 * single-shot timer; without glibc both functions are empty.
 */
#include "state/memory_trim.h"

#include <QCoreApplication>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

void MemoryTrim::fixThresholds() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, int(largeBlockBytes));
    mallopt(M_TRIM_THRESHOLD, int(largeBlockBytes));
#endif
}

void MemoryTrim::soon() {
#ifdef __GLIBC__
    static bool pending = false;
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application the flag stays clear, so a later ask can still schedule a trim.
    if (pending || application == nullptr) {
        return;
    }
    pending = true;
    QTimer::singleShot(delay, application, [] {
        pending = false;
        malloc_trim(0);
    });
#endif
}
