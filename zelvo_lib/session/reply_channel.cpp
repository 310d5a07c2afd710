/*
 * Deliver and wait may come in either order: the message is stored before the signal, and wait
 * looks for it before suspending.
 */
#include "session/reply_channel.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

void ReplyChannel::deliver(Json message) {
    if (message_) {
        return;
    }
    message_ = std::move(message);
    Q_EMIT delivered();
}

QCoro::Task<std::optional<Json>> ReplyChannel::wait(std::chrono::milliseconds timeout) {
    if (!message_) {
        // The channel may be destroyed while the wait is suspended, so message_ is read only if
        // self is still set.
        QPointer<ReplyChannel> self(this);
        co_await qCoro(this, &ReplyChannel::delivered, timeout);
        if (!self) {
            co_return std::nullopt;
        }
    }
    co_return std::move(message_);
}
