/*
 * Merges requests to return freed heap memory into one delayed trim, using a flag and a
 * single-shot timer.
 */
#include "state/memory_trim.h"

#include <QCoreApplication>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

void MemoryTrim::soon() {
#ifdef __GLIBC__
    static bool pending = false;
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application the ask is dropped before the flag is set, so a later one still
    // works.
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
