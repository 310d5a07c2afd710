#pragma once

#include "controller_identity.h"

#include <QHostAddress>
#include <QObject>

class QUdpSocket;

// Answers discovery requests ({"model": "all"} or this controller's model) on
// a UDP port with {"model", "version", "macaddr", "name"}, sent to the
// asking host's answer port.
class DiscoveryResponder : public QObject {
    Q_OBJECT

public:
    static constexpr quint16 defaultPort = 52000;
    static constexpr quint16 defaultAnswerPort = 52001;

    explicit DiscoveryResponder(ControllerIdentity identity, QObject* parent = nullptr);

    // Port 0 takes any free port. Broadcasts only reach a socket bound to
    // every interface, hence the default address.
    bool start(quint16 port = defaultPort, quint16 answerPort = defaultAnswerPort,
               const QHostAddress& address = QHostAddress::AnyIPv4, QString* error = nullptr);
    quint16 port() const;

private:
    void readPending();

    ControllerIdentity m_identity;
    QUdpSocket* m_socket;
    quint16 m_answerPort = defaultAnswerPort;
};
