#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

struct evp_pkey_st;

// An RSA key pair (or a public key alone) held by OpenSSL. Copies share the
// key, so passing it around costs a reference count.
class RsaKey {
public:
    static constexpr int defaultBits = 2048;
    static constexpr unsigned defaultExponent = 4097;

    static std::optional<RsaKey> generate(int bits = defaultBits,
                                          unsigned exponent = defaultExponent);
    // PKCS#1 "RSA PRIVATE KEY" or unencrypted PKCS#8 "PRIVATE KEY"; anything
    // else (encrypted keys included) gives nothing and never asks for a passphrase.
    static std::optional<RsaKey> fromPrivatePem(const QByteArray& pem);
    // SubjectPublicKeyInfo "PUBLIC KEY".
    static std::optional<RsaKey> fromPublicPem(const QByteArray& pem);

    // PKCS#1 private key; empty for a public key alone.
    QString privateKeyPem() const;
    // SubjectPublicKeyInfo public key.
    QString publicKeyPem() const;

    int bits() const;
    // 0 when the exponent does not fit in 64 bits.
    quint64 publicExponent() const;
    bool hasPrivateKey() const { return m_private; }

    // RSAES-OAEP with SHA-1 and MGF1 SHA-1. Every decryption failure looks the same.
    std::optional<QByteArray> decryptOaep(const QByteArray& cipher,
                                          const QByteArray& label = {}) const;
    std::optional<QByteArray> encryptOaep(const QByteArray& plain,
                                          const QByteArray& label = {}) const;

private:
    RsaKey(std::shared_ptr<evp_pkey_st> key, bool hasPrivate);

    std::shared_ptr<evp_pkey_st> m_key;
    bool m_private = false;
};

namespace Base64Text {

// Canonical base64 only: padded, no line breaks or stray characters, no
// non-zero bits after the last byte.
std::optional<QByteArray> decodeStrict(const QByteArray& text);
// Base64 in lines of lineLength characters, each ended by one line feed.
QByteArray encodeLines(const QByteArray& bytes, int lineLength = 64);

} // namespace Base64Text
