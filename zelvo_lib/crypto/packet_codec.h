#pragma once

#include "state/json.h"

#include <QByteArray>
#include <QString>

#include <optional>

class SecureData;

// The packet envelope on the wire: [flag, route, message], one JSON text per
// WebSocket message, with the rules of each direction and connection kind.
namespace PacketCodec {

enum class DecodeFailure {
    None,
    NotPacket,  // not JSON, or not [flag, route, [word, ...]] with a text word
    BadZip,     // a "zip" data element that is not bytes, does not inflate, or is not JSON
    OverBudget, // its value would take more memory than a packet may hold
};

// An incoming text as a packet: a "zip" data element is inflated and parsed;
// otherwise, on a local connection, the packet goes through decryptPacket, and
// on the cloud connection (local == nullptr) it stays as it is. Nothing, and one
// console line, when the text is refused; failure (when given) says why.
std::optional<Json> decodeIncoming(const QByteArray& text, const SecureData* local,
                                   DecodeFailure* failure = nullptr);
std::optional<Json> decodeIncoming(const QString& text, const SecureData* local,
                                   DecodeFailure* failure = nullptr);

// [flag, route, [text, ...]]: the shape every incoming packet must have.
bool isPacket(const Json& packet);
// The command word of a packet; empty when it has none.
QString commandWord(const Json& packet);
// The data element of a packet's message; null when it has none.
const Json& commandData(const Json& packet);

// The same two for a bare message [word, data, ...] (a reply as requests see it).
QString messageWord(const Json& message);
const Json& messageData(const Json& message);

// Local connection: "sys_info" and "velvetrope" go plain, everything else as
// "enc" with the data element encrypted.
Json outgoingLocal(const Json& message, const SecureData& secure);
// Cloud connection: always plain; the relay never carries encrypted data.
Json outgoingCloud(const Json& message);

// Compact JSON with member order kept.
QString wireText(const Json& packet);

} // namespace PacketCodec
