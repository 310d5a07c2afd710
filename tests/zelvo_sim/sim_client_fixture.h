#pragma once

#include "crypto/packet_codec.h"
#include "crypto/rsa_key.h"
#include "crypto/secure_data.h"
#include "sim_app.h"
#include "state/json.h"
#include "test_data_fixture.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>

#include <deque>
#include <memory>
#include <optional>

// Every wait in these tests ends: a reply that does not come fails the test
// after this long instead of hanging it.
inline constexpr int replyTimeoutMs = 5000;

// Ends the test program when one test function runs far too long.
class TestWatchdog {
public:
    explicit TestWatchdog(int seconds = 120);
    void restart();

private:
    QTimer m_timer;
    int m_seconds;
};

// The key of the interoperability vectors ($ZELVO_VECTORS_DIR).
std::optional<RsaKey> vectorKey();

// A simulator in this process, on free loopback ports, with its state in a
// temporary folder. The clock starts at 15 March 2024 14:35 (a Friday).
class SimFixture {
public:
    static const QString clockStart;

    // A new temporary folder each time, with the state in its "state"
    // folder (which the first start fills with the demo data set). Extra
    // command-line arguments come after the defaults.
    bool start(const QStringList& arguments = {});
    // Stops the simulator and starts it again on the same folder.
    bool restart(const QStringList& arguments = {});
    void stop();

    SimApp& app() { return *m_app; }
    // The running simulator's temporary folder; between runs, the folder
    // that the next start() will use.
    QString stateDir();
    QUrl localUrl() const;
    QUrl relayUrl() const;

private:
    bool launch(const QStringList& arguments);

    std::unique_ptr<QTemporaryDir> m_dir;
    bool m_dirUsed = false;
    std::unique_ptr<SimApp> m_app;
};

// A WebSocket client that speaks the dashboard's side: the handshake with a
// real RSA key, encrypted requests, inflating and decrypting replies.
class SimClient {
public:
    enum class Link { Local, Relay };

    explicit SimClient(Link link = Link::Local);

    bool open(const QUrl& url);
    bool isOpen() const;
    bool waitClosed(int timeoutMs = replyTimeoutMs);
    void close();

    // ["sys_info", PEM]; the handshake reply's data element, the common key
    // agreed. Nothing when no reply came or the key did not decrypt.
    std::optional<Json> handshake(const RsaKey& key);
    // ["client", key, ["connect", {"model", "ver"}]]; the reply's data element.
    std::optional<Json> connectRelay(const QString& clientKey);

    // As the dashboard sends it: "enc" on the local link, plain on the relay.
    void send(const Json& message);
    void sendText(const QString& text);

    // The next text that arrives.
    std::optional<QString> nextText(int timeoutMs = replyTimeoutMs);
    // The next packet, decoded as the dashboard decodes it (failure says why
    // a packet was refused).
    std::optional<Json> nextPacket(int timeoutMs = replyTimeoutMs,
                                   PacketCodec::DecodeFailure* failure = nullptr);
    // The next packet whose command word is the given one; events and other
    // replies before it are passed over.
    std::optional<Json> nextOf(const QString& word, int timeoutMs = replyTimeoutMs);
    // Sends the message and waits for the reply with its word; the reply's message.
    std::optional<Json> request(const Json& message, int timeoutMs = replyTimeoutMs);

    // login with "zip": true; the reply's data element.
    std::optional<Json> login(const QString& name, const QString& passwd);

    bool hasPending() const { return !m_received.empty(); }
    QWebSocket& socket() { return m_socket; }

private:
    Link m_link;
    QWebSocket m_socket;
    std::deque<QString> m_received;
    bool m_closed = false;
    std::optional<SecureData> m_secure;
};

QString compact(const Json& value);
// A member of an object, or null; never asserts on a missing key.
Json member(const Json& object, const std::string& key);
