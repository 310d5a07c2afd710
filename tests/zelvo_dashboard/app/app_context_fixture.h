#pragma once

#include "app/app_context.h"
#include "settings/installation_settings.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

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
inline AppContext& testContext(const InstallationSettings& installation = {}) {
    static QTemporaryDir* dataDir = new QTemporaryDir;
    static AppContext* context = [&installation] {
        AppContextConfig config = testConfig(dataDir->path());
        config.installation = installation;
        auto* made = new AppContext(std::move(config));
        QCoro::waitFor(made->load());
        return made;
    }();
    return *context;
}
