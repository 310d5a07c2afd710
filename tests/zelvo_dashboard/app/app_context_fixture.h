#pragma once

#include "app/app_context.h"
#include "settings/installation_settings.h"

// A context in a test's own data directory, secrets in a file.
inline AppContextConfig testConfig(const QString& dataDir) {
    AppContextConfig config;
    config.dataDir = dataDir;
    config.secretsBackend = ProtectedStore::Backend::File;
    return config;
}

// The context that the fixtures of one test program hand to what they
// test: made and loaded by the first call, in a data directory of its own,
// with the installation settings of that call.
AppContext& testContext(const InstallationSettings& installation = {});
