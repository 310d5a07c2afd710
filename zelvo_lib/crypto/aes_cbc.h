#pragma once

#include <QByteArray>

#include <optional>

// AES-128 in CBC mode with PKCS#7 padding.
namespace AesCbc {

inline constexpr int keySize = 16;
inline constexpr int blockSize = 16;

// Empty when the key or the IV is not 16 bytes.
QByteArray encrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& plain);
// Every failure (key or IV size, ciphertext length, padding) gives nothing in
// the same way, so that no padding oracle leaks out of here.
std::optional<QByteArray> decrypt(const QByteArray& key, const QByteArray& iv,
                                  const QByteArray& cipher);

} // namespace AesCbc
