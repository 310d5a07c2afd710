#pragma once

#include "account_book.h"
#include "controller_identity.h"
#include "reply_packer.h"

#include <QDateTime>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The simulator's command line.
struct SimOptions {
    static constexpr quint16 defaultPort = 52001;

    QHostAddress listenAddress = QHostAddress(QHostAddress::LocalHost);
    quint16 listenPort = defaultPort;

    bool relay = false;
    QHostAddress relayAddress = QHostAddress(QHostAddress::LocalHost);
    quint16 relayPort = 0;
    // Reported as the controller's relay address; default: the relay's own.
    QString relayUrl;

    // The maker's web host (HTTPS): tips and QR pages.
    bool web = false;
    QHostAddress webAddress = QHostAddress(QHostAddress::LocalHost);
    quint16 webPort = 0;

    bool discovery = false;
    quint16 discoveryPort = 52000;
    quint16 discoveryAnswerPort = 52001;
    QHostAddress discoveryAddress = QHostAddress(QHostAddress::AnyIPv4);

    // Empty: the platform's data folder.
    QString stateDir;
    bool demo = false;
    // Lighting points listed besides the demo building's.
    int extraPoints = 0;
    QList<std::pair<QString, AccountBook::Account>> users;

    // Nothing: the PC's local time at start.
    std::optional<QDateTime> clock;
    double clockRate = 1.0;
    int timeIntervalSeconds = 60;

    ReplyForm replyForm = ReplyForm::Zip;
    ControllerIdentity identity;
    QStringList faults;
    QString logFile;
    QString writeQrcDir;

    bool help = false;
    bool version = false;

    // arguments[0] is the program. Nothing for a bad command line; error says why.
    static std::optional<SimOptions> parse(const QStringList& arguments, QString* error);
    static QString helpText();
    // "ADDR[:PORT]" with "localhost" and "[v6]"; nothing for other text.
    static std::optional<std::pair<QHostAddress, quint16>> parseEndpoint(const QString& text,
                                                                         quint16 defaultPort);
};
