#pragma once

#include <QString>

// Values the installation chooses, from an INI file beside the program or
// named with --installation; each has a default.
struct InstallationSettings {
    static constexpr QLatin1StringView fileName{"installation.ini"};

    // The maker's web host that serves the tips document and the QR pages.
    QString webHost = QStringLiteral("www.zelvo.example");
    // Stored as the settings-unlock password on a PC that has none yet.
    QString initialUnlockPassword = QStringLiteral("tulip");
    // The relay carries the login in plain JSON; only TLS relays unless allowed.
    bool allowInsecureRelay = false;

    // Missing keys keep their defaults; a missing file gives all defaults.
    static InstallationSettings load(const QString& path);
    static QString defaultPath();
};
