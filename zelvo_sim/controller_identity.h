#pragma once

#include "state/json.h"

#include <QString>

#include <optional>

// Who the simulated controller says it is: in the handshake, discovery
// answers, registration files and its information reply.
class ControllerIdentity {
public:
    QString macaddr = QStringLiteral("02:00:00:00:01:02");
    QString model = QStringLiteral("MX4");
    QString version = QStringLiteral("3.2.1");
    QString name = QStringLiteral("Zelvo Demo Tower");
    QString location = QStringLiteral("Harbourside");
    QString size = QStringLiteral("12500");
    // The relay address the controller reports; empty without a relay.
    QString relayUrl;

    // "xx:xx:xx:xx:xx:xx" in either case; nothing for any other text.
    static std::optional<quint64> macValue(const QString& macaddr);
    // The relay's client key: the 48-bit MAC value in decimal.
    QString clientKey() const;

    bool cloud() const { return !relayUrl.isEmpty(); }

    Json sysInfo(const QString& commonKeyText) const;
    Json discoveryAnswer() const;
    Json controllerInfo() const;
    // The decoded content of a registration file.
    Json registration(const QString& ipaddr) const;
};
