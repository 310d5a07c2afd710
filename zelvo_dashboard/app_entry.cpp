/*
 * Sets up the global state and builds the application's root widget. run calls prepare first,
 * which settles the data directory, log file, installation settings and restart arguments, and
 * only then applies the theme, starts the event watcher and creates the ZelvoApp.
 */
#include "app_entry.h"

#include "settings/installation_settings.h"
#include "state/console_log.h"
#include "state/global_access.h"
#include "style/zelvo_style.h"
#include "watchdog/event_watcher.h"
#include "watchdog/restart_script.h"
#include "zelvo_app.h"

#include <QCoro/QCoroTask>

#include <QDir>
#include <QStandardPaths>

namespace AppEntry {

void prepare(const Arguments& arguments) {
    QString dataDir = arguments.dataDir;
    if (dataDir.isEmpty()) {
        dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    // Made absolute so that a later change of working directory cannot move it.
    dataDir = QDir(dataDir).absolutePath();
    // The log file is placed in this directory, so the directory is created first.
    QDir().mkpath(dataDir);
    ConsoleLog::setLogFile(dataDir + QStringLiteral("/dashboard.log"));

    GlobalAccessConfig config;
    config.dataDir = dataDir;
    config.installation = InstallationSettings::load(arguments.installationFile.isEmpty()
                                                         ? InstallationSettings::defaultPath()
                                                         : arguments.installationFile);
    GlobalAccess::configure(std::move(config));
    RestartScript::setProgramArguments(arguments.restartArguments);
}

QWidget* run(const Arguments& arguments) {
    prepare(arguments);
    ZelvoStyle::applyTheme();
    // The baseline of display-driver resets, taken while the start-up runs.
    QCoro::connect(EventWatcher::instance().init(), &EventWatcher::instance(), [] {});
    // Created without a parent, so its lifetime is up to the caller.
    return new ZelvoApp;
}

} // namespace AppEntry
