#pragma once

#include "state/global_access.h"

// A global state in a test's own data directory, secrets in a file.
inline GlobalAccessConfig testConfig(const QString& dataDir) {
    GlobalAccessConfig config;
    config.dataDir = dataDir;
    config.secretsBackend = ProtectedStore::Backend::File;
    return config;
}
