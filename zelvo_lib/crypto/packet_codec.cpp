/*
 * Turns received text into a checked packet, and outgoing messages into envelopes. Received text
 * is parsed once through PacketReader, which sets the bytes of a zip element aside; these are then
 * inflated and parsed into the null left at packet[2][1]. A packet without the zip flag is
 * decrypted instead when a SecureData is given. The accessors take any JSON value and answer a
 * wrong shape with an empty word or a null.
 */
#include "crypto/packet_codec.h"

#include "crypto/inflating_stream_buf.h"
#include "crypto/packet_reader.h"
#include "crypto/secure_data.h"
#include "crypto/zip_inflate.h"
#include "state/bounded_json_builder.h"
#include "state/console_log.h"
#include "state/json_whitespace_filter.h"
#include "state/point_list_builder.h"

#include <istream>

namespace PacketCodec {
namespace {

const std::string zipFlag = "zip";
const std::string encFlag = "enc";

// Replaces the compressed data element by the JSON value it inflates to. The
// text is parsed as it inflates, never held whole; the compressed bytes and
// the packet stay alive meanwhile, so the value gets what is left of the
// packet's budget.
template <typename Builder>
DecodeFailure inflateInto(Json& packet, const QByteArray& compressed, qint64 maxOutput,
                          Builder builder) {
    InflatingStreamBuf inflating(compressed, maxOutput);
    JsonWhitespaceFilter filter(inflating);
    std::istream text(&filter);
    // Both questions are needed, in this order: JSON may be complete although the stream has bytes
    // after its end, and finished() is settled only once the text is read. A spent budget also
    // makes the parse return false, so the builder is asked which of the two reasons applies.
    if (!Json::sax_parse(text, &builder) || !inflating.finished()) {
        return builder.overBudget() ? DecodeFailure::OverBudget : DecodeFailure::BadZip;
    }
    // Reached only when the whole text was accepted, so a failed parse leaves the null in place.
    packet[2][1] = builder.take();
    return DecodeFailure::None;
}

// A point list becomes PointRecords' bytes as it inflates.
DecodeFailure inflateData(Json& packet, const PacketReader& reader) {
    const std::optional<QByteArray>& compressed = reader.zipData();
    if (!compressed) {
        return DecodeFailure::BadZip;
    }
    // The word stands outside the compressed element, so it can pick the builder and the output
    // limit before anything is inflated.
    if (commandWord(packet) == QLatin1StringView(PointListBuilder::word)) {
        return inflateInto(packet, *compressed, ZipInflate::maxPointListOutput,
                           PointListBuilder(JsonText::maxDepth, reader.remaining()));
    }
    return inflateInto(packet, *compressed, ZipInflate::maxOutput,
                       BoundedJsonBuilder(JsonText::maxDepth, reader.remaining()));
}

// The result is nothing for every reason, so a caller can report and leave in one statement.
std::optional<Json> refuse(DecodeFailure reason, DecodeFailure* failure) {
    if (failure != nullptr) {
        *failure = reason;
    }
    // Fixed texts: nothing of the packet, which may hold login data, is logged.
    switch (reason) {
    case DecodeFailure::BadZip:
        ConsoleLog::line(QStringLiteral("ERR: compressed packet could not be inflated"));
        break;
    case DecodeFailure::OverBudget:
        ConsoleLog::line(QStringLiteral("ERR: packet over the memory budget dropped"));
        break;
    default:
        ConsoleLog::line(QStringLiteral("ERR: malformed packet dropped"));
        break;
    }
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
    // The function returns a reference, so the missing case needs an object that outlives the
    // call. In the other case the reference points into packet and must not be used after packet
    // is gone.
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
    JsonWhitespaceFilter filter(text.cbegin(), text.cend());
    std::istream input(&filter);
    PacketReader reader(JsonText::maxDepth, BoundedJsonBuilder::standardBudget);
    if (!Json::sax_parse(input, &reader)) {
        return refuse(reader.overBudget() ? DecodeFailure::OverBudget : DecodeFailure::NotPacket,
                      failure);
    }
    std::optional<Json> packet = reader.take();
    // Valid JSON need not be a packet: a bare 5 parses well and is refused here. Later code
    // indexes [0] and [2][1] and depends on this check.
    if (!isPacket(*packet)) {
        return refuse(DecodeFailure::NotPacket, failure);
    }
    // A zip packet is not passed to decryptPacket, even on a local connection.
    if ((*packet)[0] == zipFlag) {
        if (const DecodeFailure inflated = inflateData(*packet, reader);
            inflated != DecodeFailure::None) {
            return refuse(inflated, failure);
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
    // A message without a text word gives an empty word here, and so it is encrypted.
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
