/*
 * Turns incoming UDP datagrams into identity answers. start() binds the socket, and readyRead then
 * drives readPending(), which drains the queue, parses each datagram as JSON and matches its
 * "model" text. Requests that do not parse or match get no answer, so the asker sees silence, not
 * an error.
 */
#include "discovery_responder.h"

#include "state/json.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace {

// A request is a few bytes; anything much longer is not one.
constexpr qint64 maxRequestBytes = 4096;

} // namespace

DiscoveryResponder::DiscoveryResponder(ControllerIdentity identity, QObject* parent)
    : QObject(parent), m_identity(std::move(identity)), m_socket(new QUdpSocket(this)) {
    connect(m_socket, &QUdpSocket::readyRead, this, &DiscoveryResponder::readPending);
}

bool DiscoveryResponder::start(quint16 port, quint16 answerPort, const QHostAddress& address,
                               QString* error) {
    m_answerPort = answerPort;
    // Sharing the address lets other sockets on this host bind the same port.
    if (!m_socket->bind(address, port,
                        QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        if (error != nullptr) {
            *error = m_socket->errorString();
        }
        return false;
    }
    return true;
}

quint16 DiscoveryResponder::port() const {
    return m_socket->localPort();
}

void DiscoveryResponder::readPending() {
    while (m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram(maxRequestBytes);
        const std::optional<Json> request = JsonText::parse(datagram.data());
        const std::optional<QString> model =
            request ? JsonValue::text(*request, "model") : std::nullopt;
        if (!model || (*model != QLatin1String("all") && *model != m_identity.model)) {
            continue;
        }
        const QByteArray answer =
            QByteArray::fromStdString(JsonText::dump(m_identity.discoveryAnswer()));
        // The answer goes to the fixed answer port, not to the port the request was sent from.
        m_socket->writeDatagram(answer, datagram.senderAddress(), m_answerPort);
    }
}
