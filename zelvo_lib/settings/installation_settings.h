#pragma once

#include "settings/display_schedule.h"

#include <QHostAddress>
#include <QString>

// Values the installation chooses, from an INI file beside the program or
// named with --installation; each has a default.
struct InstallationSettings {
    static constexpr QLatin1StringView fileName{"installation.ini"};

    // The maker's web host that serves the tips document and the QR pages,
    // "host" or "host:port"; empty where the building has no internet access.
    QString webHost = QStringLiteral("www.zelvo.example");
    // PEM certificates trusted for the web host besides the system's (a
    // private authority); empty: the system's alone. Absolute once loaded.
    QString webCaFile;
    // Stored as the settings-unlock password on a PC that has none yet.
    QString initialUnlockPassword = QStringLiteral("tulip");
    // The relay carries the login in plain JSON; only TLS relays unless allowed.
    bool allowInsecureRelay = false;
    // A relay host that a controller may name in its handshake besides the
    // host of the stored relay address; empty: that host alone.
    QString relayHost;
    // Where discovery requests go: the broadcast address leaves only by the
    // interface of the default route, so a subnet's broadcast address or a
    // single controller's address can be named instead (IPv4, dotted form).
    QHostAddress discoveryAddress{QHostAddress::Broadcast};
    // Where the health figures for a fleet's monitoring are written once a
    // minute; empty: nowhere.
    QString metricsFile;
    // When the screen is lit; always, unless the installation names hours.
    DisplaySchedule displaySchedule;

    // Missing keys keep their defaults; a missing file gives all defaults. A
    // discovery address that is not one keeps its default, with a console line.
    // A schedule that does not read keeps the screen always on, with a
    // console line. A relative web_ca_file or metrics_file is taken from the
    // INI file's folder.
    static InstallationSettings load(const QString& path);
    static QString defaultPath();
};
