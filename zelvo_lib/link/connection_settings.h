#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <optional>

// What a controller's connections need to know of the program, handed to
// them by their controller so that they read no global state.
struct ConnectionSettings {
    // Controller models this edition talks to; empty: any.
    QStringList targetModels;
    QString appName;
    QString appVersion;
    // The PC's RSA private key for the local handshake.
    QString privateKeyPem;
    // The PC's own identifier, sent with the login.
    std::optional<QString> uuid;
    // The relay carries the login in plain JSON; only TLS relays unless allowed.
    bool allowInsecureRelay = false;
    // Besides the stored relay's host, the one relay host a handshake may name.
    QString relayHost;
    // Where discovery asks when it follows a controller to a new address.
    QHostAddress discoveryAddress = QHostAddress(QHostAddress::Broadcast);
};
