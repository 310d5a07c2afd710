#pragma once

#include "crypto/rsa_key.h"
#include "state/json.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The dashboard's RSA key pair and the AES key agreed with a controller on a
// local connection; encrypts and decrypts the data element of "enc" packets.
class SecureData {
public:
    static constexpr int commonKeySize = 16;

    explicit SecureData(RsaKey key);

    QString privateKeyPEM() const { return m_key.privateKeyPem(); }
    QString publicKeyPEM() const { return m_key.publicKeyPem(); }
    const RsaKey& key() const { return m_key; }

    // The controller's "common_key" text. False when it is not strict base64
    // (line feeds aside), does not decrypt, or is not 16 bytes; a key agreed
    // before stays as it was.
    bool setCommonKey(const QString& text);
    bool hasCommonKey() const { return !m_commonKey.isEmpty(); }

    // Lower-case hex of the AES ciphertext of the UTF-8 text; the text itself
    // while no common key is set.
    QString encrypt(const QString& text) const;
    // Accepts either hex case. Bad hex, length, padding or UTF-8 all give
    // nothing alike. The text itself while no common key is set.
    std::optional<QString> decrypt(const QString& text) const;

    // An "enc" packet with its data element encrypted; any other packet, one
    // without a data element, or any failure (no common key included) gives
    // the packet as it was.
    Json encryptPacket(const Json& packet) const;
    // An "enc" packet with its data element decrypted and parsed; any other
    // packet, or any failure, gives the packet as it was.
    Json decryptPacket(const Json& packet) const;

    // The "common_key" text a controller sends: key16 encrypted to the
    // recipient's public key, base64 in lines of 64 characters.
    static std::optional<QString> commonKeyText(const RsaKey& recipient, const QByteArray& key16);

private:
    RsaKey m_key;
    QByteArray m_commonKey;
};
