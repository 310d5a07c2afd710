#include "link/packet_decoder.h"

#include "crypto/secure_data.h"
#include "state/console_log.h"

#include <QPointer>
#include <QThreadPool>

#include <deque>
#include <mutex>

struct PacketDecoder::Shared {
    std::mutex mutex;
    std::deque<QString> waiting;
    qsizetype waitingBytes = 0;
    std::deque<Decoded> done;
    bool running = false; // a worker is taking texts
    bool held = false;
    PacketDecoder* owner = nullptr; // null once the decoder is gone
    std::shared_ptr<const SecureData> key;
    QString holdWord;

    bool holds(const Decoded& result) const {
        return !holdWord.isEmpty() && result.packet &&
               PacketCodec::commandWord(*result.packet) == holdWord;
    }
};

namespace {

PacketDecoder::Decoded decode(const QString& text, const SecureData* key) {
    PacketDecoder::Decoded result;
    result.packet = PacketCodec::decodeIncoming(text, key, &result.failure);
    return result;
}

qsizetype bytesOf(const QString& text) {
    return text.size() * qsizetype(sizeof(QChar));
}

} // namespace

PacketDecoder::PacketDecoder(QObject* parent)
    : QObject(parent), shared_(std::make_shared<Shared>()) {
    shared_->owner = this;
}

PacketDecoder::~PacketDecoder() {
    std::deque<QString> dropped;
    const std::lock_guard lock(shared_->mutex);
    shared_->owner = nullptr;
    dropped.swap(shared_->waiting);
    shared_->waitingBytes = 0;
}

void PacketDecoder::setKey(std::shared_ptr<const SecureData> key) {
    const std::lock_guard lock(shared_->mutex);
    shared_->key = std::move(key);
}

void PacketDecoder::holdAfter(QString word) {
    const std::lock_guard lock(shared_->mutex);
    shared_->holdWord = std::move(word);
}

void PacketDecoder::resume() {
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->held = false;
    }
    start();
}

void PacketDecoder::add(QString text) {
    std::unique_lock lock(shared_->mutex);
    const bool idle =
        !shared_->running && !shared_->held && shared_->waiting.empty() && shared_->done.empty();
    if (idle && text.size() <= onTheSpotChars) {
        const std::shared_ptr<const SecureData> key = shared_->key;
        lock.unlock();
        Decoded result = decode(text, key.get());
        lock.lock();
        shared_->held = shared_->holds(result);
        lock.unlock();
        handler_(std::move(result));
        return;
    }
    const qsizetype bytes = bytesOf(text);
    if (shared_->waitingBytes + bytes > maxWaitingBytes) {
        lock.unlock();
        ConsoleLog::line(QStringLiteral("ERR: packet dropped: earlier packets are still decoding"));
        return;
    }
    shared_->waitingBytes += bytes;
    shared_->waiting.push_back(std::move(text));
    lock.unlock();
    start();
}

void PacketDecoder::start() {
    {
        const std::lock_guard lock(shared_->mutex);
        if (shared_->running || shared_->held || shared_->waiting.empty()) {
            return;
        }
        shared_->running = true;
    }
    QThreadPool::globalInstance()->start([shared = shared_] { work(shared); });
}

void PacketDecoder::work(const std::shared_ptr<Shared>& shared) {
    for (;;) {
        QString text;
        std::shared_ptr<const SecureData> key;
        {
            const std::lock_guard lock(shared->mutex);
            if (shared->owner == nullptr || shared->held || shared->waiting.empty()) {
                shared->running = false;
                return;
            }
            text = std::move(shared->waiting.front());
            shared->waiting.pop_front();
            shared->waitingBytes -= bytesOf(text);
            key = shared->key;
        }
        Decoded result = decode(text, key.get());
        text = QString();
        const std::lock_guard lock(shared->mutex);
        if (shared->owner == nullptr) {
            shared->running = false;
            return;
        }
        shared->held = shared->holds(result);
        const bool wake = shared->done.empty();
        shared->done.push_back(std::move(result));
        if (wake) {
            // Posted under the lock: the owner cannot go between the check and the post.
            QMetaObject::invokeMethod(shared->owner, &PacketDecoder::deliverDone,
                                      Qt::QueuedConnection);
        }
    }
}

void PacketDecoder::deliverDone() {
    const QPointer<PacketDecoder> self(this);
    for (;;) {
        Decoded next;
        {
            const std::lock_guard lock(shared_->mutex);
            if (shared_->done.empty()) {
                break;
            }
            next = std::move(shared_->done.front());
            shared_->done.pop_front();
        }
        handler_(std::move(next));
        if (!self) {
            return;
        }
    }
    start();
}
