/*
 * Sets up the global state in order, configuration before strings and fonts, and stops before the
 * theme when either load fails.
 */
#include "bench_fixture.h"

#include "state/global_access.h"
#include "style/zelvo_style.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

bool initBench() {
    // Static, so the directory outlives this call.
    static QTemporaryDir dir;
    GlobalAccessConfig config;
    config.dataDir = dir.path();
    config.secretsBackend = ProtectedStore::Backend::File;
    GlobalAccess::configure(config);
    if (!QCoro::waitFor(GlobalAccess::rsys().stringTable().loadStringTable()) ||
        !ZelvoStyle::loadFonts()) {
        return false;
    }
    ZelvoStyle::applyTheme();
    return true;
}
