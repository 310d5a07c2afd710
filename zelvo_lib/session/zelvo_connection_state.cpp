/*
 * Keeps the requests that wait for a reply in one first-in, first-out queue per key, and drops a
 * key once its queue runs empty. The base dispatch ignores the packet and keeps the current state.
 */
#include "session/zelvo_connection_state.h"

#include <algorithm>

ZelvoConnectionState::ZelvoConnectionState(ZelvoController& controller, QString name)
    : controller_(controller), name_(std::move(name)) {}

ZelvoConnectionState::Next ZelvoConnectionState::dispatch(Json) {
    return nullptr;
}

std::shared_ptr<ReplyChannel> ZelvoConnectionState::setReturnStream(const QString& key) {
    auto channel = std::make_shared<ReplyChannel>();
    pending_[key].push_back(channel);
    return channel;
}

bool ZelvoConnectionState::deliverReply(const QString& key, Json message) {
    const auto it = pending_.find(key);
    if (it == pending_.end() || it->empty()) {
        return false;
    }
    // The channel leaves the queue, and an emptied key the hash, before the delivery: a woken
    // request may wait under the same key again, which would change the hash while the iterator is
    // still in use. Of two requests under one key, the first gets the first reply.
    const std::shared_ptr<ReplyChannel> channel = std::move(it->front());
    it->pop_front();
    if (it->empty()) {
        pending_.erase(it);
    }
    channel->deliver(std::move(message));
    return true;
}

void ZelvoConnectionState::withdrawReturnStream(const QString& key,
                                                const std::shared_ptr<ReplyChannel>& channel) {
    const auto it = pending_.find(key);
    if (it == pending_.end()) {
        return;
    }
    it->erase(std::remove(it->begin(), it->end(), channel), it->end());
    if (it->empty()) {
        pending_.erase(it);
    }
}

void ZelvoConnectionState::endWaits() {
    // Taken out first: a woken request may start the next one at once.
    const auto pending = std::exchange(pending_, {});
    for (const auto& channels : pending) {
        for (const auto& channel : channels) {
            channel->deliver(Json::array({"fail"}));
        }
    }
}
