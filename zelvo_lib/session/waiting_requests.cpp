/*
 * Keeps a first-in, first-out queue of reply channels for each key, so that several requests under
 * one key are answered in turn. A queue that runs empty is erased with its key, by deliver and by
 * withdraw alike.
 */
#include "session/waiting_requests.h"

#include <algorithm>

std::shared_ptr<ReplyChannel> WaitingRequests::add(const QString& key) {
    auto channel = std::make_shared<ReplyChannel>();
    pending_[key].push_back(channel);
    return channel;
}

bool WaitingRequests::deliver(const QString& key, Json&& message) {
    const auto it = pending_.find(key);
    if (it == pending_.end() || it->empty()) {
        return false;
    }
    // Moved out and unlinked before the answer is given: a request woken by it may add or withdraw
    // under pending_, which can invalidate the iterator.
    const std::shared_ptr<ReplyChannel> channel = std::move(it->front());
    it->pop_front();
    if (it->empty()) {
        pending_.erase(it);
    }
    channel->deliver(std::move(message));
    return true;
}

void WaitingRequests::withdraw(const QString& key, const std::shared_ptr<ReplyChannel>& channel) {
    const auto it = pending_.find(key);
    if (it == pending_.end()) {
        return;
    }
    it->erase(std::remove(it->begin(), it->end(), channel), it->end());
    if (it->empty()) {
        pending_.erase(it);
    }
}

void WaitingRequests::failAll() {
    // Taken out first: a woken request may start the next one at once.
    const auto pending = std::exchange(pending_, {});
    for (const auto& channels : pending) {
        for (const auto& channel : channels) {
            channel->deliver(Json::array({"fail"}));
        }
    }
}
