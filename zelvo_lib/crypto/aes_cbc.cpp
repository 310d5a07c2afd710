/*
 * One helper drives an OpenSSL cipher context in both directions, and the two public functions
 * wrap its result. encrypt turns a failure into an empty array, while decrypt checks the
 * ciphertext length first and passes the optional on.
 */
#include "crypto/aes_cbc.h"

#include "crypto/openssl_error_mark.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <limits>
#include <memory>

namespace {

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

const unsigned char* bytes(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

unsigned char* bytes(QByteArray& data) {
    return reinterpret_cast<unsigned char*>(data.data());
}

// Runs the whole input through one context; nothing when any step fails.
std::optional<QByteArray> run(bool encrypting, const QByteArray& key, const QByteArray& iv,
                              const QByteArray& input) {
    // OpenSSL counts these lengths in int, so the input must leave room for one more block within
    // that range.
    if (key.size() != AesCbc::keySize || iv.size() != AesCbc::blockSize ||
        input.size() > std::numeric_limits<int>::max() - AesCbc::blockSize) {
        return std::nullopt;
    }
    const OpenSslErrorMark mark;
    const CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, bytes(key), bytes(iv),
                                  encrypting ? 1 : 0) != 1) {
        return std::nullopt;
    }
    // Padding adds 1 to 16 bytes: 20 bytes of plain text become 32, and so do 16. One spare block
    // therefore covers both directions.
    QByteArray output(input.size() + AesCbc::blockSize, Qt::Uninitialized);
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(ctx.get(), bytes(output), &written, bytes(input),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), bytes(output) + written, &finalWritten) != 1) {
        // A failed decryption may already have written plain text here, so the buffer is wiped
        // before it is freed.
        OPENSSL_cleanse(output.data(), static_cast<size_t>(output.size()));
        return std::nullopt;
    }
    output.truncate(written + finalWritten);
    return output;
}

} // namespace

namespace AesCbc {

QByteArray encrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& plain) {
    // Padding makes a real result at least 16 bytes long, so an empty one can only mean failure.
    return run(true, key, iv, plain).value_or(QByteArray());
}

std::optional<QByteArray> decrypt(const QByteArray& key, const QByteArray& iv,
                                  const QByteArray& cipher) {
    if (cipher.isEmpty() || cipher.size() % blockSize != 0) {
        return std::nullopt;
    }
    return run(false, key, iv, cipher);
}

} // namespace AesCbc
