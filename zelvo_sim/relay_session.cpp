/*
 * Answers a relay connection in two stages. Until a "connect" has been accepted, that is the one
 * request served; afterwards packets must have a null flag and go on to the shared request
 * handling. The key of the connect packet becomes the route of this session's packets.
 */
#include "relay_session.h"

#include "state/console_log.h"

void RelaySession::handlePacket(const Json& packet) {
    const Json& flag = packet[0];
    const Json& message = packet[2];
    if (!m_connected) {
        if (flag == "client" && message[0] == "connect") {
            logIncoming(flag, packet[1], message);
            connectRequest(packet);
        } else {
            logRefused(flag, packet[1], QStringLiteral("request before connect"));
        }
        return;
    }
    if (!flag.is_null()) {
        logRefused(flag, packet[1], QStringLiteral("relayed packets are plain"));
        return;
    }
    logIncoming(flag, packet[1], message);
    if (message[0] == "login" && context().faults->relayLoginSilent()) {
        return;
    }
    handleRequest(message);
}

// An encrypted form also turns into zip here, since this link has no cipher; a client that did not
// ask for zip gets plain replies.
ReplyForm RelaySession::replyForm() const {
    return context().replyForm != ReplyForm::Plain && clientWantsZip() ? ReplyForm::Zip
                                                                       : ReplyForm::Plain;
}

void RelaySession::connectRequest(const Json& packet) {
    const Json& key = packet[1];
    if (key.is_string() && !key.get_ref<const std::string&>().empty()) {
        // Set before the key is checked, so that a refusal also travels back under the client's
        // own key. An empty or non-string key leaves the default route.
        m_route = key;
    }
    const bool known = key == JsonValue::toStd(context().identity->clientKey());
    const bool accepted = known && !context().faults->relayConnectRefused();
    ConsoleLog::line(QStringLiteral("zelvo-sim: relay connection %1 connect %2")
                         .arg(id())
                         .arg(accepted ? QStringLiteral("OK") : QStringLiteral("refused")));
    sendPacket(nullptr, Json::array({"connect", accepted ? "OK" : "no_controller"}));
    if (accepted) {
        m_connected = true;
    } else {
        closeSoon();
    }
}
