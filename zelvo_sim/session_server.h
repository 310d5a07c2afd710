#pragma once

#include "sim_context.h"
#include "state/json.h"

#include <QHostAddress>
#include <QObject>

#include <map>

class QWebSocketServer;
class SimSession;

// A WebSocket server for one kind of link, local controller or cloud relay,
// with its connections.
class SessionServer : public QObject {
    Q_OBJECT

public:
    enum class Link { Local, Relay };

    SessionServer(Link link, const SimContext& context, QObject* parent = nullptr);
    ~SessionServer() override;

    // Port 0 takes any free port.
    bool listen(const QHostAddress& address, quint16 port, QString* error = nullptr);
    quint16 port() const { return m_port; }
    // "ws://ADDRESS:PORT" of the bound socket.
    QString url() const;

    // Refusing closes the listening socket, so that clients are turned away
    // at once; accepting again reopens it on the same port.
    void setRefusing(bool refusing);
    // Unsolicited messages to every logged-in client.
    void broadcast(const Json& message);
    void dropAll();
    int connectionCount() const { return int(m_sessions.size()); }

private:
    void accept();
    void remove(int id);

    Link m_link;
    SimContext m_context;
    QWebSocketServer* m_server;
    QHostAddress m_address;
    quint16 m_port = 0;
    std::map<int, SimSession*> m_sessions;
};
