/*
 * Decodes one connection's texts in order, either inside add() or on a pool thread shared by all
 * decoders. add() and then() queue texts and steps, start() launches at most one job per decoder,
 * work() turns the queue into the done list, and deliverDone() empties that list on the decoder's
 * thread. The two threads meet in Shared, under its mutex. Once a packet carries the hold word,
 * decoding stops until resume().
 */
#include "link/packet_decoder.h"

#include "crypto/openssl_thread_state.h"
#include "crypto/secure_data.h"
#include "state/console_log.h"
#include "state/memory_trim.h"

#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <deque>
#include <mutex>

namespace {

// A text to decode, or a step to run in its place in the order.
struct Waiting {
    QString text;
    std::function<void()> step;
};

struct Done {
    PacketDecoder::Decoded decoded;
    std::function<void()> step;
};

// One thread decodes for every connection: each connection's texts go one at
// a time anyway, and every thread that once decoded a large packet keeps an
// allocator heap and an event dispatcher of its own for as long as it lives.
struct DecodingPool : QThreadPool {
    DecodingPool() { setMaxThreadCount(1); }
};

QThreadPool& decodingPool() {
    static DecodingPool pool;
    return pool;
}

} // namespace

// The decoder and its job each hold a reference, so a job that outlasts the decoder still has a
// mutex to lock and finds owner null.
struct PacketDecoder::Shared {
    std::mutex mutex;
    std::deque<Waiting> waiting;
    qsizetype waitingBytes = 0;
    std::deque<Done> done;
    bool running = false; // a worker is taking texts
    bool held = false;
    PacketDecoder* owner = nullptr; // null once the decoder is gone
    std::shared_ptr<const SecureData> key;
    QString holdWord;

    bool holds(const Decoded& result) const {
        return !holdWord.isEmpty() && result.packet &&
               PacketCodec::commandWord(*result.packet) == holdWord;
    }

    // While held, waiting steps move to the done list and the texts before
    // them go. True when the owner must be woken for them.
    bool releaseSteps(std::deque<QString>& dropped) {
        const auto last = std::find_if(waiting.rbegin(), waiting.rend(),
                                       [](const Waiting& item) { return bool(item.step); });
        if (!held || last == waiting.rend()) {
            return false;
        }
        // A done list that is not empty already has a deliverDone() on its way, so only the first
        // entry needs a wake.
        const bool wake = done.empty();
        // base() points just past the last step. With text A, step S and text B waiting, A is
        // dropped, S moves to the done list and B stays.
        const auto end = last.base();
        for (auto item = waiting.begin(); item != end; ++item) {
            if (item->step) {
                done.push_back(Done{{}, std::move(item->step)});
            } else {
                waitingBytes -= bytesOf(item->text);
                dropped.push_back(std::move(item->text));
            }
        }
        waiting.erase(waiting.begin(), end);
        return wake;
    }

    static qsizetype bytesOf(const QString& text) { return text.size() * qsizetype(sizeof(QChar)); }
};

namespace {

PacketDecoder::Decoded decode(const QString& text, const SecureData* key) {
    PacketDecoder::Decoded result;
    result.packet = PacketCodec::decodeIncoming(text, key, &result.failure);
    return result;
}

} // namespace

PacketDecoder::PacketDecoder(QObject* parent)
    : QObject(parent), shared_(std::make_shared<Shared>()) {
    shared_->owner = this;
}

PacketDecoder::~PacketDecoder() {
    // Declared before the lock, so the texts are freed after the mutex is released and the worker
    // need not wait for that.
    std::deque<Waiting> dropped;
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
    // The done list counts too: a text decoded here while older results await delivery would reach
    // the handler before them.
    const bool idle =
        !shared_->running && !shared_->held && shared_->waiting.empty() && shared_->done.empty();
    if (idle && text.size() <= onTheSpotChars) {
        const std::shared_ptr<const SecureData> key = shared_->key;
        lock.unlock();
        Decoded result = decode(text, key.get());
        lock.lock();
        // Set before the handler runs, because the handler may call resume(), and setting held
        // afterwards would undo that.
        shared_->held = shared_->holds(result);
        lock.unlock();
        handler_(std::move(result));
        return;
    }
    // Two texts of 16 Mi characters take 32 MiB each and just fill the 64 MiB; a third large one
    // is dropped while both still wait.
    const qsizetype bytes = Shared::bytesOf(text);
    // Small texts always wait their turn: a reply must not be lost behind a flood.
    if (text.size() > onTheSpotChars && shared_->waitingBytes + bytes > maxWaitingBytes) {
        lock.unlock();
        ConsoleLog::line(QStringLiteral("ERR: packet dropped: earlier packets are still decoding"));
        return;
    }
    shared_->waitingBytes += bytes;
    shared_->waiting.push_back(Waiting{std::move(text), {}});
    lock.unlock();
    start();
}

void PacketDecoder::then(std::function<void()> step) {
    std::unique_lock lock(shared_->mutex);
    // held is not asked: with nothing queued, the step runs at once inside this call, even during
    // a hold.
    if (!shared_->running && shared_->waiting.empty() && shared_->done.empty()) {
        lock.unlock();
        step();
        return;
    }
    shared_->waiting.push_back(Waiting{{}, std::move(step)});
    std::deque<QString> dropped;
    const bool wake = shared_->releaseSteps(dropped);
    lock.unlock();
    if (wake) {
        QMetaObject::invokeMethod(this, &PacketDecoder::deliverDone, Qt::QueuedConnection);
    }
    start();
}

void PacketDecoder::start() {
    {
        const std::lock_guard lock(shared_->mutex);
        if (shared_->running || shared_->held || shared_->waiting.empty()) {
            return;
        }
        // Set under the same lock as the test, so two calls cannot launch two jobs for one
        // decoder.
        shared_->running = true;
    }
    decodingPool().start([shared = shared_] {
        work(shared);
        releaseOpenSslThreadState();
    });
}

void PacketDecoder::work(const std::shared_ptr<Shared>& shared) {
    for (;;) {
        Waiting next;
        std::shared_ptr<const SecureData> key;
        std::deque<QString> dropped;
        {
            const std::lock_guard lock(shared->mutex);
            // then() may have queued a step while the packet with the hold word was being decoded
            // and held was still false; this round lets it through.
            const bool wakeForSteps = shared->releaseSteps(dropped);
            if (wakeForSteps && shared->owner != nullptr) {
                QMetaObject::invokeMethod(shared->owner, &PacketDecoder::deliverDone,
                                          Qt::QueuedConnection);
            }
            if (shared->owner == nullptr || shared->held || shared->waiting.empty()) {
                // Cleared under the lock that saw the queue: a text added later finds running
                // false, and start() launches a new job.
                shared->running = false;
                return;
            }
            next = std::move(shared->waiting.front());
            shared->waiting.pop_front();
            shared->waitingBytes -= Shared::bytesOf(next.text);
            key = shared->key;
        }
        Done result{{}, std::move(next.step)};
        if (!result.step) {
            result.decoded = decode(next.text, key.get());
        }
        next.text = QString();
        const std::lock_guard lock(shared->mutex);
        if (shared->owner == nullptr) {
            shared->running = false;
            return;
        }
        // Set before the owner can see the result; otherwise a resume() from the handler could
        // come first and be overwritten.
        shared->held = shared->holds(result.decoded);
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
        Done next;
        {
            const std::lock_guard lock(shared_->mutex);
            if (shared_->done.empty()) {
                break;
            }
            // Taken out under the lock but run without it, since a handler or step may call add(),
            // then() or resume(), which lock the same mutex.
            next = std::move(shared_->done.front());
            shared_->done.pop_front();
        }
        if (next.step) {
            next.step();
        } else {
            handler_(std::move(next.decoded));
        }
        // The handler or step may have deleted the decoder, and then no member may be touched,
        // shared_ included.
        if (!self) {
            return;
        }
        // What the worker decoded was large, or waited behind something large.
        MemoryTrim::soon();
    }
    start();
}
