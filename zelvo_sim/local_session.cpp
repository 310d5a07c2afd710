/*
 * Carries one local connection from the key exchange to encrypted requests. A "sys_info" packet
 * with a null flag runs the handshake, which sets m_cipher; any other packet is accepted only when
 * that cipher is set and its flag is "enc". Accepted requests are logged in decrypted form and go
 * on to handleRequest, while refused ones are logged with a reason and dropped. replyForm looks at
 * the same cipher, so the form of a reply follows the state of the handshake.
 */
#include "local_session.h"

#include "crypto/rsa_key.h"
#include "crypto/secure_data.h"

void LocalSession::handlePacket(const Json& packet) {
    const Json& flag = packet[0];
    const Json& message = packet[2];
    // Tested before the cipher, so a client can also shake hands again on a connection that
    // already has a key.
    if (flag.is_null() && message[0] == "sys_info") {
        logIncoming(flag, packet[1], message);
        if (!context().faults->ignores(QStringLiteral("sys_info"))) {
            handshake(message);
        }
        return;
    }
    if (!m_cipher.isSet()) {
        logRefused(flag, packet[1], QStringLiteral("request before the handshake"));
        return;
    }
    if (flag != "enc") {
        logRefused(flag, packet[1], QStringLiteral("request not encrypted"));
        return;
    }
    Json request = message;
    if (message.size() > 1) {
        // The client encrypts the data element only; a command without data
        // comes with the flag and nothing to decrypt.
        const std::optional<Json> data =
            message[1].is_string()
                ? m_cipher.decrypt(JsonValue::fromStd(message[1].get<std::string>()))
                : std::nullopt;
        // Empty both for an element that is not a string and for one that fails to decrypt.
        if (!data) {
            logRefused(flag, packet[1], QStringLiteral("data element does not decrypt"));
            return;
        }
        request[1] = *data;
    }
    logIncoming(flag, packet[1], request);
    handleRequest(request);
}

ReplyForm LocalSession::replyForm() const {
    if (!m_cipher.isSet()) {
        return ReplyForm::Plain;
    }
    const ReplyForm form = context().replyForm;
    // Compressed replies only for a client that asked for them.
    return form == ReplyForm::Zip && !clientWantsZip() ? ReplyForm::Enc : form;
}

void LocalSession::handshake(const Json& message) {
    const std::optional<RsaKey> key =
        message.size() > 1 && message[1].is_string()
            ? RsaKey::fromPublicPem(QByteArray::fromStdString(message[1].get<std::string>()))
            : std::nullopt;
    const QByteArray commonKey = ControllerCipher::freshKey();
    const std::optional<QString> commonKeyText =
        key ? SecureData::commonKeyText(*key, commonKey) : std::nullopt;
    // A missing or unusable public key ends here, so an earlier cipher and login stay as they
    // were.
    if (!commonKeyText) {
        sendPacket(nullptr, Json::array({"sys_info", Json{{"result", "NG"}}}));
        return;
    }
    // Sent before m_cipher is assigned: on a first handshake replyForm still gives Plain, as the
    // client needs this reply to learn the key.
    sendPacket(nullptr, Json::array({"sys_info", context().identity->sysInfo(*commonKeyText)}));
    // A new key starts a new conversation: the client logs in again.
    m_cipher = ControllerCipher(commonKey);
    endLogin();
}
