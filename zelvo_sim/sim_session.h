#pragma once

#include "controller_cipher.h"
#include "sim_context.h"
#include "state/json.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <deque>
#include <optional>

class QWebSocket;

// One client connection, local or relayed: reads packets, answers them in
// order through a queue that the "delay" fault holds back, counts messages
// for the "drop-after" fault and writes the packet log. Subclasses know their
// link's handshake and envelope.
class SimSession : public QObject {
    Q_OBJECT

public:
    // Room for large images; anything longer is refused by the socket.
    static constexpr qint64 maxMessageBytes = 32 * 1024 * 1024;

    SimSession(QWebSocket* socket, const SimContext& context, int id, QObject* parent);
    ~SimSession() override;

    int id() const { return m_id; }
    bool loggedIn() const { return m_login.has_value(); }

    // An unsolicited message ("time", "cos"); only logged-in clients get them.
    void sendEvent(const Json& message);
    // Ends the connection without a closing handshake.
    void drop();

Q_SIGNALS:
    void ended(int id);

protected:
    virtual QString link() const = 0;
    virtual void handlePacket(const Json& packet) = 0;
    virtual ReplyForm replyForm() const = 0;
    virtual Json route() const = 0;
    virtual const ControllerCipher& cipher() const = 0;

    const SimContext& context() const { return m_context; }
    bool clientWantsZip() const { return m_clientWantsZip; }
    void endLogin() { m_login.reset(); }

    // Login, the requests of a logged-in client, "NG" before login.
    void handleRequest(const Json& message);
    // A reply to a request: a "malformed" fault spoils it.
    void reply(const Json& message);
    // A packet as it is, e.g. the handshake's: no fault spoils it.
    void sendPacket(const Json& flag, const Json& message);
    void logIncoming(const Json& flag, const Json& route, const Json& message);
    void logRefused(const Json& flag, const Json& route, const QString& error);
    // Closes after what is queued has gone out.
    void closeSoon();

private:
    struct Outgoing {
        qint64 due = 0;
        QString text;
        PacketLog::Entry entry;
    };

    void onText(const QString& text);
    void onBinary();
    void queue(QString text, const Json& flag, const Json& message, const QString& fault = {});
    void sendDue();

    QWebSocket* m_socket;
    SimContext m_context;
    int m_id;
    qint64 m_received = 0;
    std::optional<SessionLogin> m_login;
    bool m_clientWantsZip = false;
    bool m_closeWhenSent = false;
    std::deque<Outgoing> m_outgoing;
    QElapsedTimer m_age;
    QTimer m_sendTimer;
};
