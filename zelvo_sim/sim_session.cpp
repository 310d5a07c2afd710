/*
 * Takes one socket's messages in, turns requests into answers and sends those out on a schedule.
 * Incoming text goes through onText() to the subclass's handlePacket(); handleRequest() works out
 * an answer and reply() packs it. Replies, events and raw packets all meet in queue(), and
 * sendDue() writes them to the log and the socket. m_login decides whether requests are answered
 * or refused and whether events go out, while m_age is the time base for the due times.
 */
#include "sim_session.h"

#include "crypto/packet_codec.h"
#include "state/console_log.h"

#include <QWebSocket>

#include <algorithm>

SimSession::SimSession(QWebSocket* socket, const SimContext& context, int id, QObject* parent)
    : QObject(parent), m_socket(socket), m_context(context), m_id(id) {
    m_socket->setParent(this);
    m_socket->setMaxAllowedIncomingMessageSize(maxMessageBytes);
    m_socket->setMaxAllowedIncomingFrameSize(maxMessageBytes);
    m_age.start();
    m_sendTimer.setSingleShot(true);
    m_sendTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_sendTimer, &QTimer::timeout, this, &SimSession::sendDue);
    connect(m_socket, &QWebSocket::textMessageReceived, this, &SimSession::onText);
    connect(m_socket, &QWebSocket::binaryMessageReceived, this, &SimSession::onBinary);
    connect(m_socket, &QWebSocket::disconnected, this, [this] { Q_EMIT ended(m_id); });
}

SimSession::~SimSession() {
    // Nothing may reach a session that is going away.
    m_socket->disconnect(this);
    // abort() can emit disconnected itself; with the signals cut first, no ended() comes out of a
    // session that is half destroyed.
    m_socket->abort();
}

void SimSession::sendEvent(const Json& message) {
    if (loggedIn()) {
        const Json flag = ReplyPacker::flag(message, replyForm(), cipher());
        queue(ReplyPacker::pack(message, replyForm(), cipher(), route()), flag, message);
    }
}

void SimSession::drop() {
    ConsoleLog::line(QStringLiteral("zelvo-sim: %1 connection %2 dropped").arg(link()).arg(m_id));
    m_socket->abort();
}

void SimSession::onText(const QString& text) {
    ++m_received;
    const int dropAfter = m_context.faults->dropAfter();
    // The message is counted before it is parsed, so unreadable text counts too. With a limit of 3
    // the fourth message ends the connection, with 0 the first; a negative limit switches this
    // off.
    if (dropAfter >= 0 && m_received > dropAfter) {
        logRefused(nullptr, nullptr, QStringLiteral("dropped by fault drop-after"));
        drop();
        return;
    }
    const std::optional<Json> packet = JsonText::parse(text);
    if (!packet) {
        logRefused(nullptr, nullptr, QStringLiteral("not JSON"));
        return;
    }
    if (!PacketCodec::isPacket(*packet)) {
        logRefused(nullptr, nullptr, QStringLiteral("not a packet"));
        return;
    }
    handlePacket(*packet);
}

void SimSession::onBinary() {
    ++m_received;
    logRefused(nullptr, nullptr, QStringLiteral("binary message"));
}

// message must be an array that starts with a string. An ignored word returns before any state
// changes, so an ignored login or logout leaves m_login as it was.
void SimSession::handleRequest(const Json& message) {
    const std::string word = message[0].get<std::string>();
    if (m_context.faults->ignores(JsonValue::fromStd(word))) {
        return;
    }
    if (word == "login") {
        RequestHandler::LoginOutcome outcome = m_context.handler->login(message);
        m_clientWantsZip = message.size() > 1 && JsonValue::boolean(message[1], "zip") == true;
        // A refused login also ends an earlier one, because the empty result replaces it.
        m_login = std::move(outcome.login);
        ConsoleLog::line(QStringLiteral("zelvo-sim: %1 connection %2 login %3")
                             .arg(link())
                             .arg(m_id)
                             .arg(m_login ? QStringLiteral("OK") : QStringLiteral("refused")));
        reply(outcome.reply);
        return;
    }
    if (!m_login) {
        reply(RequestHandler::ng(message));
        return;
    }
    // The handler is given *m_login, so a logout must be answered before the login is cleared
    // below.
    const Json answer = m_context.handler->answer(message, *m_login);
    if (word == "logout") {
        m_login.reset();
    }
    reply(answer);
}

void SimSession::reply(const Json& message) {
    const ReplyForm form = replyForm();
    const MalformedKind malformed =
        m_context.faults->takeMalformed(PacketCodec::messageWord(message));
    if (malformed == MalformedKind::None) {
        queue(ReplyPacker::pack(message, form, cipher(), route()),
              ReplyPacker::flag(message, form, cipher()), message);
        return;
    }
    const QString text = ReplyPacker::malformed(message, malformed, form, cipher(), route());
    // For wrong types the log shows the altered message; for the other kinds it shows the intended
    // one. The fault's name goes into the entry either way.
    const Json logged =
        malformed == MalformedKind::WrongTypes ? ReplyPacker::withWrongTypes(message) : message;
    queue(text, ReplyPacker::flag(message, form, cipher()), logged,
          FaultSwitches::malformedName(malformed));
}

void SimSession::sendPacket(const Json& flag, const Json& message) {
    queue(PacketCodec::wireText(Json::array({flag, route(), message})), flag, message);
}

void SimSession::logIncoming(const Json& flag, const Json& route, const Json& message) {
    PacketLog::Entry entry{link(), m_id, true, flag, route, message, {}, {}};
    m_context.log->write(entry, m_context.clock->now());
}

void SimSession::logRefused(const Json& flag, const Json& route, const QString& error) {
    PacketLog::Entry entry{link(), m_id, true, flag, route, nullptr, error, {}};
    m_context.log->write(entry, m_context.clock->now());
}

void SimSession::closeSoon() {
    m_closeWhenSent = true;
    // With an empty queue no later sendDue() is certain to notice the flag, so the socket is
    // closed here.
    if (m_outgoing.empty()) {
        m_socket->close();
    }
}

void SimSession::queue(QString text, const Json& flag, const Json& message, const QString& fault) {
    // Replies keep their order even when the delay changes between them.
    const qint64 earliest = m_outgoing.empty() ? 0 : m_outgoing.back().due;
    // Due times are milliseconds since the session began. If the last entry is due at 500 and a
    // new one comes at 200 with no delay, max(500, 200) gives 500, so it cannot overtake.
    const qint64 due = std::max(earliest, m_age.elapsed() + m_context.faults->delayMs());
    PacketLog::Entry entry{link(), m_id, false, flag, route(), message, {}, fault};
    m_outgoing.push_back(Outgoing{due, std::move(text), std::move(entry)});
    if (!m_sendTimer.isActive()) {
        sendDue();
    }
}

void SimSession::sendDue() {
    while (!m_outgoing.empty()) {
        const qint64 wait = m_outgoing.front().due - m_age.elapsed();
        if (wait > 0) {
            m_sendTimer.start(int(wait));
            return;
        }
        Outgoing next = std::move(m_outgoing.front());
        m_outgoing.pop_front();
        // Logged when it is sent, not when it was queued, so the logged time includes the delay.
        m_context.log->write(next.entry, m_context.clock->now());
        m_socket->sendTextMessage(next.text);
    }
    if (m_closeWhenSent) {
        m_socket->close();
    }
}
