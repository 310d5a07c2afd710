#pragma once

#include "crypto/packet_codec.h"
#include "state/json.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class SecureData;

// Decodes one connection's incoming texts (inflate, decrypt, parse) on a
// worker thread, so that a stream of large packets cannot stop the screen, and
// hands each result to the handler on the decoder's own thread, in the order
// the texts came. Small texts are decoded on the spot when nothing is waiting.
class PacketDecoder : public QObject {
    Q_OBJECT
public:
    struct Decoded {
        std::optional<Json> packet;
        PacketCodec::DecodeFailure failure = PacketCodec::DecodeFailure::None;
    };
    using Handler = std::function<void(Decoded)>;

    // Texts up to this many characters skip the worker when nothing waits:
    // the clock's events cost no thread hop.
    static constexpr qsizetype onTheSpotChars = 64 * 1024;
    // Memory held by texts not yet decoded; a larger text past it is dropped.
    // Two messages of the largest size fit.
    static constexpr qsizetype maxWaitingBytes = 64 * 1024 * 1024;

    explicit PacketDecoder(QObject* parent = nullptr);
    ~PacketDecoder() override;

    void setHandler(Handler handler) { handler_ = std::move(handler); }
    // "enc" packets are decrypted with this key (none: the cloud's plain texts).
    void setKey(std::shared_ptr<const SecureData> key);
    // After a packet with this word nothing more is decoded until resume():
    // the handshake's answer agrees the key the packets after it need.
    void holdAfter(QString word);
    void resume();

    void add(QString text);
    // Runs step on the decoder's thread once every text added before it has
    // been handed over. While held, the texts before it are dropped: a step
    // ends the connection, and a handshake that was not taken up never will be.
    void then(std::function<void()> step);

private:
    struct Shared;

    void start();
    void deliverDone();
    static void work(const std::shared_ptr<Shared>& shared);

    std::shared_ptr<Shared> shared_;
    Handler handler_;
};
