/*
 * Accepts WebSocket connections for one kind of link and keeps a session object for each in a map
 * by connection number. accept() adds a session and remove() takes it out when it signals its end;
 * broadcast() and dropAll() work on the sessions in the map. The address and port of a successful
 * listen() are remembered, so setRefusing() can close the server and later open it at the same
 * place.
 */
#include "session_server.h"

#include "local_session.h"
#include "relay_session.h"
#include "state/console_log.h"

#include <QWebSocket>
#include <QWebSocketServer>

namespace {

// Connection numbers run on across both servers, so that the packet log
// never has two connections of the same number.
int nextConnection = 1;

} // namespace

SessionServer::SessionServer(Link link, const SimContext& context, QObject* parent)
    : QObject(parent), m_link(link), m_context(context),
      m_server(new QWebSocketServer(QStringLiteral("zelvo-sim"), QWebSocketServer::NonSecureMode,
                                    this)) {
    connect(m_server, &QWebSocketServer::newConnection, this, &SessionServer::accept);
}

SessionServer::~SessionServer() {
    for (auto& [id, session] : m_sessions) {
        // Disconnected first so that a session ending during its destruction cannot call remove(),
        // which would erase from the map while this loop walks it.
        session->disconnect(this);
        delete session;
    }
}

bool SessionServer::listen(const QHostAddress& address, quint16 port, QString* error) {
    if (!m_server->listen(address, port)) {
        if (error != nullptr) {
            *error = m_server->errorString();
        }
        return false;
    }
    m_address = address;
    // Asks the server instead of keeping the argument: for port 0 the system chooses one, and
    // url() and a later reopening need the real number.
    m_port = m_server->serverPort();
    return true;
}

QString SessionServer::url() const {
    QString host = m_address.toString();
    // An IPv6 address has colons of its own, so brackets are needed to tell it from the port.
    if (m_address.protocol() == QAbstractSocket::IPv6Protocol) {
        host = QLatin1Char('[') + host + QLatin1Char(']');
    }
    return QStringLiteral("ws://%1:%2").arg(host).arg(m_port);
}

void SessionServer::setRefusing(bool refusing) {
    if (refusing) {
        // Stops new connections; the sessions in the map are not touched.
        m_server->close();
        return;
    }
    // A port of 0 means that listen() has not succeeded yet, so there is nothing to reopen. An
    // already listening server is left alone, which makes repeated calls harmless.
    if (!m_server->isListening() && m_port != 0 && !m_server->listen(m_address, m_port)) {
        ConsoleLog::line(QStringLiteral("zelvo-sim: cannot listen again on port %1: %2")
                             .arg(m_port)
                             .arg(m_server->errorString()));
    }
}

void SessionServer::broadcast(const Json& message) {
    for (auto& [id, session] : m_sessions) {
        session->sendEvent(message);
    }
}

void SessionServer::dropAll() {
    // Dropping ends sessions, which takes them out of the map.
    std::map<int, SimSession*> sessions = m_sessions;
    // remove() deletes sessions later, not at once, so a session that ends inside drop() still
    // exists when drop() returns.
    for (auto& [id, session] : sessions) {
        session->drop();
    }
}

void SessionServer::accept() {
    // Several connections may be waiting when the signal arrives, so the queue is emptied until it
    // gives null.
    while (QWebSocket* socket = m_server->nextPendingConnection()) {
        const int id = nextConnection++;
        SimSession* session =
            m_link == Link::Local
                ? static_cast<SimSession*>(new LocalSession(socket, m_context, id, this))
                : new RelaySession(socket, m_context, id, this);
        m_sessions.emplace(id, session);
        connect(session, &SimSession::ended, this, &SessionServer::remove);
        ConsoleLog::line(
            QStringLiteral("zelvo-sim: %1 connection %2 from %3")
                .arg(m_link == Link::Local ? QStringLiteral("local") : QStringLiteral("relay"))
                .arg(id)
                .arg(socket->peerAddress().toString()));
    }
}

void SessionServer::remove(int id) {
    const auto it = m_sessions.find(id);
    // A number that is no longer in the map is ignored, so a second end signal does nothing.
    if (it == m_sessions.end()) {
        return;
    }
    ConsoleLog::line(
        QStringLiteral("zelvo-sim: %1 connection %2 closed")
            .arg(m_link == Link::Local ? QStringLiteral("local") : QStringLiteral("relay"))
            .arg(id));
    // This runs in response to the session's own signal, so deleting it directly would destroy an
    // object whose code is still running.
    it->second->deleteLater();
    m_sessions.erase(it);
}
