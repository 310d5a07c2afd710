/*
 * Passes packets on in the order they were added, until close drops those still waiting.
 */
#include "link/event_stream.h"

void EventStream::add(Json packet) {
    if (closed_) {
        return;
    }
    queue_.push_back(std::move(packet));
    // Emitted after the push, so a directly connected slot can take the packet at once.
    Q_EMIT available();
}

std::optional<Json> EventStream::take() {
    if (closed_ || queue_.empty()) {
        return std::nullopt;
    }
    Json packet = std::move(queue_.front());
    queue_.pop_front();
    return packet;
}

void EventStream::close() {
    closed_ = true;
    queue_.clear();
}
