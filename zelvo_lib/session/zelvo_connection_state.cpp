#include "session/zelvo_connection_state.h"

#include "session/state_logout.h"
#include "session/zelvo_controller.h"

#include <algorithm>

ZelvoConnectionState::ZelvoConnectionState(ZelvoController& controller, QString name)
    : controller_(controller), name_(std::move(name)) {}

ZelvoConnectionState* ZelvoConnectionState::dispatch(const Json&) {
    return nullptr;
}

ZelvoConnectionState* ZelvoConnectionState::logout() {
    controller_.closeConnection();
    return new StateLogout(controller_);
}

void ZelvoConnectionState::setReturnStream(const QString& key,
                                           std::shared_ptr<ReplyChannel> channel) {
    pending_[key].push_back(std::move(channel));
}

std::shared_ptr<ReplyChannel> ZelvoConnectionState::removeReturnStream(const QString& key) {
    const auto it = pending_.find(key);
    if (it == pending_.end() || it->empty()) {
        return nullptr;
    }
    auto channel = std::move(it->front());
    it->pop_front();
    if (it->empty()) {
        pending_.erase(it);
    }
    return channel;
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

QString ZelvoConnectionState::word(const Json& packet) {
    if (!packet.is_array() || packet.size() < 3 || !packet[2].is_array() || packet[2].empty() ||
        !packet[2][0].is_string()) {
        return {};
    }
    return JsonValue::fromStd(packet[2][0].get<std::string>());
}

const Json& ZelvoConnectionState::data(const Json& packet) {
    static const Json none;
    if (!packet.is_array() || packet.size() < 3 || !packet[2].is_array() || packet[2].size() < 2) {
        return none;
    }
    return packet[2][1];
}
