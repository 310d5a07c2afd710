/*
 * Turns JSON into hex ciphertext and back with one 16-byte key that is also the IV. decrypt()
 * passes through hex, cipher, UTF-8 and JSON in turn and gives nothing as soon as one step fails.
 */
#include "controller_cipher.h"

#include "crypto/aes_cbc.h"

#include <QRandomGenerator>
#include <QStringDecoder>

QByteArray ControllerCipher::freshKey() {
    QByteArray key(16, Qt::Uninitialized);
    // Four 32-bit words fill exactly the 16 bytes that were left uninitialised above.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(key.data()), 4);
    return key;
}

// Expects a 16-byte key; the caller has to see to isSet() first.
QString ControllerCipher::encrypt(const Json& value) const {
    const QByteArray plain = QByteArray::fromStdString(JsonText::dump(value));
    return QString::fromLatin1(AesCbc::encrypt(m_key, m_key, plain).toHex());
}

std::optional<Json> ControllerCipher::decrypt(const QString& hex) const {
    const std::optional<QByteArray> cipher = strictHex(hex);
    if (!cipher || !isSet()) {
        return std::nullopt;
    }
    const std::optional<QByteArray> plain = AesCbc::decrypt(m_key, m_key, *cipher);
    if (!plain) {
        return std::nullopt;
    }
    // Stateless makes a character cut off at the end an error instead of holding it back for a
    // next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(*plain);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return JsonText::parse(text);
}

std::optional<QByteArray> ControllerCipher::strictHex(const QString& hex) {
    // An empty text passes and gives an empty array.
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    for (const QChar c : hex) {
        const char16_t u = c.unicode();
        const bool digit =
            (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!digit) {
            return std::nullopt;
        }
    }
    return QByteArray::fromHex(hex.toLatin1());
}
