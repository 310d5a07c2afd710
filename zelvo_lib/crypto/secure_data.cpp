/*
 * Turns the data element of "enc" packets into ciphertext and back, using a 16-byte key that
 * setCommonKey gets by decrypting the controller's text with the RSA key. Until that key is set,
 * text and packets pass through unchanged. Outgoing data goes from JSON to text, AES and hex;
 * incoming data takes the same path backwards and is then parsed. commonKeyText is the sender's
 * side of setCommonKey.
 */
#include "crypto/secure_data.h"

#include "crypto/aes_cbc.h"
#include "state/point_list_builder.h"

#include <QStringDecoder>

namespace {

const std::string encFlag = "enc";

// The data element of an "enc" packet, or null when the packet has none.
const Json* encData(const Json& packet) {
    // The size is tested before any element is read, so packet[2] exists below. The shape wanted
    // is ["enc", x, [word, data]].
    if (!packet.is_array() || packet.size() < 3 || packet[0] != encFlag) {
        return nullptr;
    }
    const Json& message = packet[2];
    if (!message.is_array() || message.size() < 2) {
        return nullptr;
    }
    return &message[1];
}

// Call this only after encData has found a data element, since it indexes [2][1] unchecked. It
// changes a copy, so the caller's packet stays whole.
Json withData(const Json& packet, Json data) {
    Json result = packet;
    result[2][1] = std::move(data);
    return result;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// QByteArray::fromHex skips what it does not understand; this refuses it.
std::optional<QByteArray> decodeHex(const QString& text) {
    // Two digits make one byte, so an odd length can't be whole.
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    QByteArray bytes(text.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const QChar high = text.at(2 * i);
        const QChar low = text.at(2 * i + 1);
        // The range is checked before narrowing to char: U+0141 would otherwise lose its high byte
        // and pass as 'A' (0x41).
        const int h = high.unicode() < 0x80 ? hexDigit(char(high.unicode())) : -1;
        const int l = low.unicode() < 0x80 ? hexDigit(char(low.unicode())) : -1;
        if (h < 0 || l < 0) {
            return std::nullopt;
        }
        // For example "4f" gives 4 << 4 | 15, which is 79.
        bytes[i] = char((h << 4) | l);
    }
    return bytes;
}

// Stateless makes a sequence cut off at the end count as an error, and ConvertInitialBom keeps a
// leading byte order mark as text. Assigning to a QString runs the decoder, so hasError is asked
// only afterwards.
std::optional<QString> decodeUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

} // namespace

SecureData::SecureData(RsaKey key) : m_key(std::move(key)) {}

bool SecureData::setCommonKey(const QString& text) {
    // encodeLines breaks the text with line feeds, which decodeStrict refuses, so they are removed
    // first.
    QByteArray base64 = text.toLatin1();
    // Non-Latin-1 characters became '?', which the strict decoder refuses.
    base64.replace('\n', QByteArray());
    const std::optional<QByteArray> cipher = Base64Text::decodeStrict(base64);
    if (!cipher) {
        return false;
    }
    const std::optional<QByteArray> plain = m_key.decryptOaep(*cipher);
    // The size check keeps m_commonKey either empty or exactly 16 bytes, which is what
    // hasCommonKey stands for.
    if (!plain || plain->size() != commonKeySize) {
        return false;
    }
    m_commonKey = *plain;
    return true;
}

QString SecureData::encrypt(const QString& text) const {
    if (!hasCommonKey()) {
        return text;
    }
    // The controller uses the common key as the IV too.
    const QByteArray cipher = AesCbc::encrypt(m_commonKey, m_commonKey, text.toUtf8());
    return QString::fromLatin1(cipher.toHex());
}

std::optional<QString> SecureData::decrypt(const QString& text) const {
    if (!hasCommonKey()) {
        return text;
    }
    const std::optional<QByteArray> cipher = decodeHex(text);
    if (!cipher) {
        return std::nullopt;
    }
    const std::optional<QByteArray> plain = AesCbc::decrypt(m_commonKey, m_commonKey, *cipher);
    if (!plain) {
        return std::nullopt;
    }
    return decodeUtf8(*plain);
}

Json SecureData::encryptPacket(const Json& packet) const {
    const Json* data = encData(packet);
    if (data == nullptr || !hasCommonKey()) {
        return packet;
    }
    const QString plain = JsonText::dumpText(*data);
    // The data element becomes a JSON string whatever type it had; decryptPacket expects that
    // string and parses the old value out of it.
    return withData(packet, JsonValue::toStd(encrypt(plain)));
}

Json SecureData::decryptPacket(const Json& packet) const {
    const Json* data = encData(packet);
    if (data == nullptr || !data->is_string() || !hasCommonKey()) {
        return packet;
    }
    const std::optional<QString> plain =
        decrypt(JsonValue::fromStd(data->get_ref<const std::string&>()));
    if (!plain) {
        return packet;
    }
    // A point list becomes PointRecords' bytes as it is parsed.
    const Json& word = packet[2][0];
    // encData has already made sure that the word exists, but not that it is a string, hence the
    // test before get_ref.
    std::optional<Json> value =
        word.is_string() && word.get_ref<const std::string&>() == PointListBuilder::word
            ? PointListBuilder::parse(plain->toUtf8(), BoundedJsonBuilder::standardBudget)
            : JsonText::parse(*plain);
    if (!value) {
        return packet;
    }
    return withData(packet, std::move(*value));
}

std::optional<QString> SecureData::commonKeyText(const RsaKey& recipient, const QByteArray& key16) {
    if (key16.size() != commonKeySize) {
        return std::nullopt;
    }
    const std::optional<QByteArray> cipher = recipient.encryptOaep(key16);
    if (!cipher) {
        return std::nullopt;
    }
    // With a 2048-bit key the 256 cipher bytes become 344 characters: five lines of 64 and one of
    // 24.
    return QString::fromLatin1(Base64Text::encodeLines(*cipher));
}
