#pragma once

#include "link/connection_settings.h"
#include "link/event_stream.h"
#include "link/link_socket.h"
#include "link/packet_decoder.h"
#include "state/json.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <optional>

// One WebSocket connection to a controller, used for one socket only. Every
// failure becomes an event packet in the owner's stream; nothing is thrown.
class ZelvoWs : public QObject {
    Q_OBJECT
public:
    enum class Kind { Local, Cloud };

    // Messages bigger than this are refused by the socket.
    static constexpr qint64 maxMessageBytes = 16 * 1024 * 1024;

    ~ZelvoWs() override;

    // Opens the socket, runs the handshake and logs in.
    QCoro::Task<> connect(QString name, QString passwd, std::optional<QString> uuid);
    void close();
    // Closes and reports the close at once; the socket's end reports it again.
    void quickClose();
    // From now on nothing is reported and nothing is taken in.
    void dispose();
    bool send(const Json& message);

    Kind kind() const { return kind_; }
    QString kindName() const;
    QString url() const { return url_; }
    bool isOpen() const;
    bool isDisposed() const { return disposed_; }

    static Json eventPacket(const QString& word, const Json& detail);
    static Json eventPacket(const QString& word);

Q_SIGNALS:
    // The link's answer to the open, relayed to this object's thread.
    void linkOpened(bool connected);

protected:
    ZelvoWs(EventStream* sink, ConnectionSettings settings, QString model, QString url, Kind kind,
            QObject* parent);

    // Runs before the socket opens; false stops the attempt as a failure.
    virtual QCoro::Task<bool> prepare();
    virtual void handshake() = 0;
    // A packet the peer sent, decoded; only while the connection is attached.
    virtual void handlePacket(PacketDecoder::Decoded decoded) = 0;
    virtual Json envelope(const Json& message) = 0;

    // The connection's own events.
    void post(Json packet);
    // What the peer sent: a packet that carries one of the connection's own
    // event words is dropped, so that a peer cannot fake a failure, an
    // address change or a logout.
    void postPeer(Json packet);
    bool sinkOpen() const;
    PacketDecoder& decoder() { return decoder_; }
    bool attached() const { return !sink_.isNull() && !disposed_; }
    void detach();
    void sendLogin();
    void sendRaw(const QString& text);

    ConnectionSettings settings_;
    QString model_;
    QString url_;
    QString name_;
    QString passwd_;
    std::optional<QString> uuid_;

private:
    void watchLink();
    void linkEnded();
    void linkFailed(const QString& error);
    void endLink();
    // Ends an attempt that never got going: reported as a failed connection.
    void failAttempt();

    QPointer<EventStream> sink_;
    PacketDecoder decoder_;
    // Set from the open until the link is ended; its signals count only while set.
    LinkSocket* link_ = nullptr;
    bool open_ = false;
    bool errorSeen_ = false;
    // A peer that accepts the socket and never answers the login.
    QTimer loginReplyTimer_;
    Kind kind_;
    bool disposed_ = false;
};
