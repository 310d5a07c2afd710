/*
 * Reads the installation's INI file into a struct that starts out with all defaults, so a key only
 * has to be handled where it holds something usable. Values that do not read are reported on the
 * console and loading goes on.
 */
#include "settings/installation_settings.h"

#include "link/address_literal.h"
#include "state/console_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

InstallationSettings InstallationSettings::load(const QString& path) {
    InstallationSettings result;
    const QSettings file(path, QSettings::IniFormat);
    // An empty or blank value counts as missing here; web_host is read without this helper because
    // empty has a meaning there.
    const auto text = [&file](const char* key, const QString& fallback) {
        const QString value = file.value(QLatin1StringView(key)).toString().trimmed();
        return value.isEmpty() ? fallback : value;
    };
    // Named but empty: a building without internet access, no downloads.
    if (file.contains(QStringLiteral("web_host"))) {
        result.webHost = file.value(QStringLiteral("web_host")).toString().trimmed();
    }
    // An absolute name stays as it is, and an empty one stays empty instead of becoming the folder
    // itself.
    const auto besideTheFile = [&path](const QString& name) {
        return name.isEmpty() ? name
                              : QDir::cleanPath(QFileInfo(path).absoluteDir().filePath(name));
    };
    result.webCaFile = besideTheFile(text("web_ca_file", QString()));
    result.metricsFile = besideTheFile(text("metrics_file", QString()));
    // The INI reader splits a value at its commas.
    const QVariant schedule = file.value(QStringLiteral("display_schedule"));
    // Joining the list restores the text that parse expects; a single entry arrives as a plain
    // string. A missing key gives an empty text, which parse accepts as always on, without a
    // console line.
    const QString scheduleText = schedule.typeId() == QMetaType::QStringList
                                     ? schedule.toStringList().join(QLatin1Char(','))
                                     : schedule.toString();
    QString error;
    if (const auto parsed = DisplaySchedule::parse(scheduleText, &error)) {
        result.displaySchedule = *parsed;
    } else {
        ConsoleLog::line(QStringLiteral("ERR: display_schedule is refused (") + error +
                         QStringLiteral("); the screen stays always on"));
    }
    result.initialUnlockPassword = text("initial_unlock_password", result.initialUnlockPassword);
    result.allowInsecureRelay =
        file.value(QStringLiteral("allow_insecure_relay"), result.allowInsecureRelay).toBool();
    // Lower case, because ZelvoController::relayAllowed compares relay hosts in lower case.
    result.relayHost = text("relay_host", QString()).toLower();
    const QString discovery = text("discovery_address", QString());
    if (const auto address = AddressLiteral::ipv4(discovery)) {
        result.discoveryAddress = *address;
    } else if (!discovery.isEmpty()) {
        ConsoleLog::line(QStringLiteral("ERR: discovery_address is not an IPv4 address; "
                                        "discovery goes to the broadcast address"));
    }
    return result;
}

QString InstallationSettings::defaultPath() {
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QString(fileName);
}
