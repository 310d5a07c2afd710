/*
 * Builds and loads one AppContext on the first call and returns the same object afterwards, so
 * settings passed by later calls have no effect.
 */
#include "app_context_fixture.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

AppContext& testContext(const InstallationSettings& installation) {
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
