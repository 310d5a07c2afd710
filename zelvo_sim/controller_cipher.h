#pragma once

#include "state/json.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The controller's side of a local connection's encryption: the common key
// it made up in the handshake, used as AES-128-CBC key and IV.
class ControllerCipher {
public:
    // 16 fresh random bytes: the one place where the simulator is not repeatable.
    static QByteArray freshKey();

    ControllerCipher() = default;
    explicit ControllerCipher(QByteArray commonKey) : m_key(std::move(commonKey)) {}

    bool isSet() const { return m_key.size() == 16; }

    // Lower-case hex of the ciphertext of the value's JSON text.
    QString encrypt(const Json& value) const;
    // The JSON value of hex ciphertext in either case; nothing for bad hex,
    // padding, UTF-8 or JSON.
    std::optional<Json> decrypt(const QString& hex) const;

    // Hex digits only, even length; QByteArray::fromHex would skip the rest.
    static std::optional<QByteArray> strictHex(const QString& hex);

private:
    QByteArray m_key;
};
