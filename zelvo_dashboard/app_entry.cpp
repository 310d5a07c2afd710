#include "app_entry.h"

#include "console_log.h"
#include "global_access.h"
#include "installation_settings.h"
#include "zelvo_app.h"
#include "zelvo_style.h"

#include <QDir>
#include <QStandardPaths>

namespace AppEntry {

void prepare(const Arguments& arguments) {
    QString dataDir = arguments.dataDir;
    if (dataDir.isEmpty()) {
        dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    dataDir = QDir(dataDir).absolutePath();
    QDir().mkpath(dataDir);
    ConsoleLog::setLogFile(dataDir + QStringLiteral("/dashboard.log"));

    GlobalAccessConfig config;
    config.dataDir = dataDir;
    config.installation = InstallationSettings::load(arguments.installationFile.isEmpty()
                                                         ? InstallationSettings::defaultPath()
                                                         : arguments.installationFile);
    GlobalAccess::configure(std::move(config));
}

QWidget* run(const Arguments& arguments) {
    prepare(arguments);
    ZelvoStyle::applyTheme();
    return new ZelvoApp(GlobalAccess::rsys());
}

} // namespace AppEntry
