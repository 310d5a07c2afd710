#include "crypto/packet_codec.h"

#include "crypto/secure_data.h"
#include "crypto/zip_inflate.h"
#include "state/console_log.h"

namespace PacketCodec {
namespace {

const std::string zipFlag = "zip";
const std::string encFlag = "enc";

std::optional<QByteArray> dataBytes(const Json& data) {
    if (!data.is_array()) {
        return std::nullopt;
    }
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(data.size()));
    for (const Json& item : data) {
        if (item.is_number_unsigned()) {
            const auto value = item.get<std::uint64_t>();
            if (value > 255) {
                return std::nullopt;
            }
            bytes.append(char(value));
        } else if (item.is_number_integer()) {
            const auto value = item.get<std::int64_t>();
            if (value < 0 || value > 255) {
                return std::nullopt;
            }
            bytes.append(char(value));
        } else {
            return std::nullopt;
        }
    }
    return bytes;
}

// Replaces the compressed data element by the JSON value it inflates to.
bool inflateData(Json& packet) {
    Json& message = packet[2];
    if (message.size() < 2) {
        return false;
    }
    const std::optional<QByteArray> compressed = dataBytes(message[1]);
    if (!compressed) {
        return false;
    }
    const std::optional<QByteArray> text = ZipInflate::inflate(*compressed);
    if (!text) {
        return false;
    }
    std::optional<Json> value = JsonText::parse(*text);
    if (!value) {
        return false;
    }
    message[1] = std::move(*value);
    return true;
}

std::optional<Json> refuse(DecodeFailure reason, DecodeFailure* failure) {
    if (failure != nullptr) {
        *failure = reason;
    }
    // Fixed texts: nothing of the packet, which may hold login data, is logged.
    ConsoleLog::line(reason == DecodeFailure::BadZip
                         ? QStringLiteral("ERR: compressed packet could not be inflated")
                         : QStringLiteral("ERR: malformed packet dropped"));
    return std::nullopt;
}

Json envelope(Json flag, const Json& message) {
    return Json::array({std::move(flag), nullptr, message});
}

} // namespace

bool isPacket(const Json& packet) {
    return packet.is_array() && packet.size() == 3 && packet[2].is_array() && !packet[2].empty() &&
           packet[2][0].is_string();
}

QString commandWord(const Json& packet) {
    return isPacket(packet) ? messageWord(packet[2]) : QString();
}

const Json& commandData(const Json& packet) {
    static const Json none;
    return isPacket(packet) ? messageData(packet[2]) : none;
}

QString messageWord(const Json& message) {
    if (!message.is_array() || message.empty() || !message[0].is_string()) {
        return {};
    }
    return JsonValue::fromStd(message[0].get_ref<const std::string&>());
}

const Json& messageData(const Json& message) {
    static const Json none;
    return message.is_array() && message.size() > 1 ? message[1] : none;
}

std::optional<Json> decodeIncoming(const QByteArray& text, const SecureData* local,
                                   DecodeFailure* failure) {
    std::optional<Json> packet = JsonText::parse(text);
    if (!packet || !isPacket(*packet)) {
        return refuse(DecodeFailure::NotPacket, failure);
    }
    if ((*packet)[0] == zipFlag) {
        if (!inflateData(*packet)) {
            return refuse(DecodeFailure::BadZip, failure);
        }
    } else if (local != nullptr) {
        packet = local->decryptPacket(*packet);
    }
    if (failure != nullptr) {
        *failure = DecodeFailure::None;
    }
    return packet;
}

std::optional<Json> decodeIncoming(const QString& text, const SecureData* local,
                                   DecodeFailure* failure) {
    return decodeIncoming(text.toUtf8(), local, failure);
}

Json outgoingLocal(const Json& message, const SecureData& secure) {
    const Json plain = envelope(nullptr, message);
    const QString word = commandWord(plain);
    if (word == QLatin1String("sys_info") || word == QLatin1String("velvetrope")) {
        return plain;
    }
    return secure.encryptPacket(envelope(encFlag, message));
}

Json outgoingCloud(const Json& message) {
    return envelope(nullptr, message);
}

QString wireText(const Json& packet) {
    return JsonText::dumpText(packet);
}

} // namespace PacketCodec
