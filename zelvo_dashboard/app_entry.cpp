/*
 * Turns the host's arguments into a context configuration and builds the root widget from it.
 * prepare() settles the directory, log and installation settings, and run() needs them before it
 * can make the context.
 */
#include "app_entry.h"

#include "app/app_context.h"
#include "settings/installation_settings.h"
#include "state/console_log.h"
#include "style/zelvo_style.h"
#include "watchdog/event_watcher.h"
#include "watchdog/restart_script.h"
#include "zelvo_app.h"

#include <QCoro/QCoroTask>

#include <QDir>
#include <QStandardPaths>

namespace AppEntry {

AppContextConfig prepare(const Arguments& arguments) {
    QString dataDir = arguments.dataDir;
    if (dataDir.isEmpty()) {
        dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    // Made absolute because the path also becomes part of the secrets' service name: "data"
    // started from /opt/x becomes /opt/x/data, whatever the working directory is later.
    dataDir = QDir(dataDir).absolutePath();
    // The directory must exist before the log file is placed in it.
    QDir().mkpath(dataDir);
    ConsoleLog::setLogFile(dataDir + QStringLiteral("/dashboard.log"));

    AppContextConfig config;
    config.dataDir = dataDir;
    config.installation = InstallationSettings::load(arguments.installationFile.isEmpty()
                                                         ? InstallationSettings::defaultPath()
                                                         : arguments.installationFile);
    RestartScript::setProgramArguments(arguments.restartArguments);
    return config;
}

QWidget* run(const Arguments& arguments) {
    auto context = std::make_unique<AppContext>(prepare(arguments));
    ZelvoStyle::applyTheme();
    // The baseline of display-driver resets, taken while the start-up runs.
    QCoro::connect(EventWatcher::instance().init(), &EventWatcher::instance(), [] {});
    // The root widget takes over the context, so the context is not destroyed when this function
    // returns.
    return new ZelvoApp(std::move(context));
}

} // namespace AppEntry
