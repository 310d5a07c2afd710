/*
 * Runs a simulator inside the test process and talks to it over real web sockets. SimFixture owns
 * the simulator and its temporary state folder; SimClient queues each incoming text, and its
 * reading methods build on one another: nextText takes a text, nextPacket decodes it, nextOf
 * filters by command word and request pairs a message with its reply. On a local link, handshake
 * has to come before encrypted traffic. Waiting is done with qWaitFor, which keeps the event loop
 * running for both sides.
 */
#include "sim_client_fixture.h"
#include "test_data_fixture.h"

#include "crypto/packet_codec.h"
#include "state/point_records.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cstdlib>

// The timer is only prepared here; nothing is watched until restart() is called. When it fires,
// qFatal ends the whole test run, not just the current function.
TestWatchdog::TestWatchdog(int seconds) : m_seconds(seconds) {
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout,
                     [] { qFatal("watchdog: a test function ran for too long"); });
}

void TestWatchdog::restart() {
    // Starting a running timer begins its interval anew, so each call grants the full number of
    // seconds again.
    m_timer.start(m_seconds * 1000);
}

std::optional<RsaKey> vectorKey() {
    return RsaKey::fromPrivatePem(readVector(QStringLiteral("rsa_private_pkcs1.pem")));
}

QString compact(const Json& value) {
    return JsonText::dumpText(value);
}

// Gives a JSON null for a missing key and for a value that is not an object, so callers can
// compare without checking first. A key that holds null looks the same as a missing one.
Json member(const Json& object, const std::string& key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it == object.end() ? Json() : *it;
}

const QString SimFixture::clockStart = QStringLiteral("2024-03-15T14:35:00");

// Lets a test put files in place before start(). While a simulator runs this is its folder; after
// it has stopped, a new folder is made, because the old one is marked as used.
QString SimFixture::stateDir() {
    // Between runs, the folder is the next start's.
    if (!m_dir || (m_dirUsed && !m_app)) {
        m_dir = std::make_unique<QTemporaryDir>();
        m_dirUsed = false;
    }
    return m_dir->path();
}

// Begins with a clean state: a folder from an earlier run is thrown away, but one prepared through
// stateDir() is not yet marked as used and is kept. The simulator is stopped first, so it does not
// lose its folder while running.
bool SimFixture::start(const QStringList& arguments) {
    stop();
    if (m_dirUsed) {
        m_dir.reset();
        m_dirUsed = false;
    }
    return launch(arguments);
}

bool SimFixture::launch(const QStringList& arguments) {
    if (!m_dir) {
        m_dir = std::make_unique<QTemporaryDir>();
    }
    const QString folder = m_dir->path();
    // Set before the launch can fail, so a failed attempt also uses up the folder and the next
    // start() takes a new one.
    m_dirUsed = true;
    if (!m_dir->isValid()) {
        return false;
    }
    QStringList all{QStringLiteral("zelvo-sim"),
                    QStringLiteral("--port"),
                    QStringLiteral("0"),
                    QStringLiteral("--state-dir"),
                    QDir(folder).filePath(QStringLiteral("state")),
                    QStringLiteral("--clock"),
                    clockStart,
                    QStringLiteral("--time-interval"),
                    QStringLiteral("0")};
    all += arguments;
    QString error;
    std::optional<SimOptions> options = SimOptions::parse(all, &error);
    if (!options) {
        qWarning("bad options: %s", qPrintable(error));
        return false;
    }
    m_app = std::make_unique<SimApp>(std::move(*options));
    if (!m_app->start(&error)) {
        qWarning("simulator did not start: %s", qPrintable(error));
        return false;
    }
    return true;
}

// Keeps the folder, unlike start(), so the new simulator gets the state directory of the previous
// one. Calling stateDir() between stop() and restart() would replace that folder.
bool SimFixture::restart(const QStringList& arguments) {
    stop();
    return launch(arguments);
}

void SimFixture::stop() {
    m_app.reset();
}

// Needs a simulator: m_app is used without a check, and the port is asked of it because the launch
// does not fix one.
QUrl SimFixture::localUrl() const {
    return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(m_app->localPort()));
}

QUrl SimFixture::relayUrl() const {
    return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(m_app->relayPort()));
}

// Texts are queued as they arrive, even when nobody is waiting, so a reply that comes early is not
// lost.
SimClient::SimClient(Link link) : m_link(link) {
    QObject::connect(&m_socket, &QWebSocket::textMessageReceived,
                     [this](const QString& text) { m_received.push_back(text); });
    QObject::connect(&m_socket, &QWebSocket::disconnected, [this] { m_closed = true; });
}

bool SimClient::open(const QUrl& url) {
    // Cleared first, or the end of an earlier connection would finish the wait below at once. That
    // wait ends on either outcome, hence the second look at isOpen().
    m_closed = false;
    m_socket.open(url);
    return QTest::qWaitFor([this] { return isOpen() || m_closed; }, replyTimeoutMs) && isOpen();
}

bool SimClient::isOpen() const {
    return m_socket.state() == QAbstractSocket::ConnectedState;
}

bool SimClient::waitClosed(int timeoutMs) {
    return QTest::qWaitFor([this] { return m_closed; }, timeoutMs);
}

void SimClient::close() {
    m_socket.close();
    waitClosed();
}

// Sends the public key and takes the common key from the reply. The message goes out through
// sendText(), because send() would already use m_secure, which has no common key yet.
std::optional<Json> SimClient::handshake(const RsaKey& key) {
    m_secure.emplace(key);
    sendText(PacketCodec::wireText(
        Json::array({nullptr, nullptr,
                     Json::array({"sys_info", JsonValue::toStd(m_secure->publicKeyPEM())})})));
    const std::optional<Json> reply = nextOf(QStringLiteral("sys_info"));
    if (!reply) {
        return std::nullopt;
    }
    const Json& data = (*reply)[2][1];
    const std::optional<QString> commonKey = JsonValue::text(data, "common_key");
    if (!commonKey || !m_secure->setCommonKey(*commonKey)) {
        return std::nullopt;
    }
    return data;
}

std::optional<Json> SimClient::connectRelay(const QString& clientKey) {
    sendText(PacketCodec::wireText(
        Json::array({"client", JsonValue::toStd(clientKey),
                     Json::array({"connect", Json{{"model", "MX4"}, {"ver", "1.0.4"}}})})));
    const std::optional<Json> reply = nextOf(QStringLiteral("connect"));
    // A reply may consist of the command word alone; the data is the element after it.
    if (!reply || (*reply)[2].size() < 2) {
        return std::nullopt;
    }
    return (*reply)[2][1];
}

void SimClient::send(const Json& message) {
    // Before the handshake a local client has no m_secure, so its messages go out in the cloud
    // form too.
    const Json packet = m_link == Link::Local && m_secure
                            ? PacketCodec::outgoingLocal(message, *m_secure)
                            : PacketCodec::outgoingCloud(message);
    sendText(PacketCodec::wireText(packet));
}

void SimClient::sendText(const QString& text) {
    m_socket.sendTextMessage(text);
}

std::optional<QString> SimClient::nextText(int timeoutMs) {
    if (!QTest::qWaitFor([this] { return !m_received.empty(); }, timeoutMs)) {
        return std::nullopt;
    }
    QString text = std::move(m_received.front());
    m_received.pop_front();
    return text;
}

// An empty result means either that no text came in time or that the text could not be decoded;
// failure is passed on only in the second case.
std::optional<Json> SimClient::nextPacket(int timeoutMs, PacketCodec::DecodeFailure* failure) {
    const std::optional<QString> text = nextText(timeoutMs);
    if (!text) {
        return std::nullopt;
    }
    const SecureData* local = m_link == Link::Local && m_secure ? &*m_secure : nullptr;
    return PacketCodec::decodeIncoming(*text, local, failure);
}

// Packets with another word, or that cannot be decoded, are taken from the queue and dropped, so
// replies have to be awaited in their order of arrival. The timeout covers the whole search: with
// 5000 ms, an unrelated packet after 2000 leaves 3000 for the rest.
std::optional<Json> SimClient::nextOf(const QString& word, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        std::optional<Json> packet = nextPacket(int(deadline.remainingTime()));
        if (packet && PacketCodec::commandWord(*packet) == word) {
            return packet;
        }
    }
    return std::nullopt;
}

// The first element of the message must be a string: it is the command word, and the reply is
// recognised by the same word. The result is the inner array of word and data, without the outer
// packet.
std::optional<Json> SimClient::request(const Json& message, int timeoutMs) {
    send(message);
    const std::optional<Json> packet =
        nextOf(JsonValue::fromStd(message[0].get<std::string>()), timeoutMs);
    if (!packet) {
        return std::nullopt;
    }
    Json reply = (*packet)[2];
    // A point list arrives as the records the dashboard keeps; the tests read
    // it as the object it was.
    if (reply.size() > 1 && reply[1].is_binary()) {
        const PointRecords records(reply[1].get_binary());
        Json list = Json::object();
        for (const QString& id : records.ids()) {
            list[JsonValue::toStd(id)] = records.attributes(JsonValue::toStd(id)).value_or(Json());
        }
        reply[1] = std::move(list);
    }
    return reply;
}

std::optional<Json> SimClient::login(const QString& name, const QString& passwd) {
    const std::optional<Json> reply =
        request(Json::array({"login", Json{{"name", JsonValue::toStd(name)},
                                           {"passwd", JsonValue::toStd(passwd)},
                                           {"uuid", nullptr},
                                           {"app", "Dashboard"},
                                           {"zip", true}}}));
    // Gives just the data after the command word, and nothing when the reply timed out or carried
    // no data. It does not judge whether the login was accepted.
    return reply && reply->size() > 1 ? std::optional<Json>((*reply)[1]) : std::nullopt;
}
