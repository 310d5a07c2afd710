/*
 * Wraps an OpenSSL RSA key that is generated or read from PEM text, and then written out again or
 * used for OAEP. Reading runs through parsePem, a check of the label, decodeDer and consistent,
 * and a failure at any step yields nothing. m_private is set by the factory that made the key and
 * decides whether privateKeyPem and decryptOaep do any work. Base64Text, at the end, does the text
 * encoding for both PEM directions.
 */
#include "crypto/rsa_key.h"

#include "crypto/openssl_error_mark.h"

#include <QList>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/decoder.h>
#include <openssl/encoder.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

namespace {

struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree>;

struct BignumFree {
    void operator()(BIGNUM* bn) const { BN_free(bn); }
};
using Bignum = std::unique_ptr<BIGNUM, BignumFree>;

struct EncoderFree {
    void operator()(OSSL_ENCODER_CTX* ctx) const { OSSL_ENCODER_CTX_free(ctx); }
};
struct DecoderFree {
    void operator()(OSSL_DECODER_CTX* ctx) const { OSSL_DECODER_CTX_free(ctx); }
};

// Takes over the caller's reference, so the caller must not free key afterwards. The last
// shared_ptr releases it through EVP_PKEY_free.
std::shared_ptr<EVP_PKEY> adopt(EVP_PKEY* key) {
    return std::shared_ptr<EVP_PKEY>(key, EVP_PKEY_free);
}

const QByteArray privateLabel = QByteArrayLiteral("RSA PRIVATE KEY");
const QByteArray pkcs8Label = QByteArrayLiteral("PRIVATE KEY");
const QByteArray publicLabel = QByteArrayLiteral("PUBLIC KEY");

QString wrapPem(const QByteArray& label, const QByteArray& der) {
    QByteArray text = "-----BEGIN " + label + "-----\n";
    // encodeLines ends its last line with a newline too, which puts the END marker on a line of
    // its own.
    text += Base64Text::encodeLines(der);
    text += "-----END " + label + "-----";
    return QString::fromLatin1(text);
}

struct PemBlock {
    QByteArray label;
    QByteArray der;
};

// One PEM block, nothing around it but blank lines; header lines (as in
// encrypted PKCS#1 keys) make the base64 invalid and so are refused.
std::optional<PemBlock> parsePem(const QByteArray& text) {
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray& line : lines) {
        // Text with CR LF line ends keeps the CR after the split, and there it would break the
        // marker comparison and the base64.
        if (line.endsWith('\r')) {
            line.chop(1);
        }
    }
    while (!lines.isEmpty() && lines.first().trimmed().isEmpty()) {
        lines.removeFirst();
    }
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) {
        lines.removeLast();
    }
    if (lines.size() < 2) {
        return std::nullopt;
    }
    const QByteArray begin = lines.first();
    const QByteArray end = lines.last();
    static const QByteArray beginPrefix = QByteArrayLiteral("-----BEGIN ");
    static const QByteArray endPrefix = QByteArrayLiteral("-----END ");
    static const QByteArray dashes = QByteArrayLiteral("-----");
    // The size test refuses an empty label: the prefix has 11 characters and the dashes 5, so a
    // line of 16 has nothing between them. The line for PUBLIC KEY has 26, and mid(11, 10) below
    // cuts out the label.
    if (!begin.startsWith(beginPrefix) || !begin.endsWith(dashes) ||
        begin.size() <= beginPrefix.size() + dashes.size()) {
        return std::nullopt;
    }
    const QByteArray label =
        begin.mid(beginPrefix.size(), begin.size() - beginPrefix.size() - dashes.size());
    if (end != endPrefix + label + dashes) {
        return std::nullopt;
    }
    QByteArray body;
    // Stops before the last line, which is the END marker. With only the two markers the body
    // stays empty; decodeStrict accepts that, and the isEmpty test below refuses it.
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        body += lines.at(i);
    }
    std::optional<QByteArray> der = Base64Text::decodeStrict(body);
    if (!der || der->isEmpty()) {
        return std::nullopt;
    }
    return PemBlock{label, *der};
}

// The tag after the version number tells the two private key forms apart:
// INTEGER (the modulus) in PKCS#1, SEQUENCE (the algorithm) in PKCS#8. The
// decoder accepts either under any name, so the label is checked here.
int tagAfterVersion(const QByteArray& der) {
    qsizetype at = 0;
    // Checks one tag, reads its length and leaves at on the first content byte. The length is
    // returned without a test that the content fits.
    const auto skipHeader = [&der, &at](char tag) -> qsizetype {
        if (at + 2 > der.size() || der.at(at) != tag) {
            return -1;
        }
        const auto first = static_cast<unsigned char>(der.at(at + 1));
        at += 2;
        if (first < 0x80) {
            return first;
        }
        const int count = first & 0x7f;
        // A count of 0 is the indefinite form, which DER does not allow, and more than four length
        // bytes are refused.
        if (count == 0 || count > 4 || at + count > der.size()) {
            return -1;
        }
        qsizetype length = 0;
        for (int i = 0; i < count; ++i) {
            length = (length << 8) | static_cast<unsigned char>(der.at(at++));
        }
        return length;
    };
    if (skipHeader(0x30) < 0) {
        return -1;
    }
    const qsizetype versionLength = skipHeader(0x02);
    // at + versionLength is the index read below, so it must lie inside the data.
    if (versionLength < 0 || at + versionLength >= der.size()) {
        return -1;
    }
    return static_cast<unsigned char>(der.at(at + versionLength));
}

int refusePassphrase(char*, size_t, size_t*, const OSSL_PARAM[], void*) {
    // Zero tells OpenSSL that no passphrase could be had, so encrypted input fails to decode.
    return 0;
}

std::shared_ptr<EVP_PKEY> decodeDer(const QByteArray& der, const char* structure, int selection) {
    EVP_PKEY* key = nullptr;
    std::unique_ptr<OSSL_DECODER_CTX, DecoderFree> ctx(
        OSSL_DECODER_CTX_new_for_pkey(&key, "DER", structure, "RSA", selection, nullptr, nullptr));
    // Refuse any passphrase request outright, so nothing ever prompts.
    if (!ctx || OSSL_DECODER_CTX_set_passphrase_cb(ctx.get(), refusePassphrase, nullptr) != 1) {
        return {};
    }
    const auto* data = reinterpret_cast<const unsigned char*>(der.constData());
    size_t length = static_cast<size_t>(der.size());
    // OpenSSL moves data forward and lowers length by what it read, so afterwards length counts
    // the bytes left over. key may still be null on failure, which EVP_PKEY_free accepts.
    if (OSSL_DECODER_from_data(ctx.get(), &data, &length) != 1 || key == nullptr) {
        EVP_PKEY_free(key);
        return {};
    }
    // Owned before the checks below, so that their early return frees the key.
    std::shared_ptr<EVP_PKEY> owned = adopt(key);
    // Trailing bytes after the structure mean the text is not what it claims.
    if (length != 0 || !EVP_PKEY_is_a(key, "RSA")) {
        return {};
    }
    return owned;
}

QByteArray encodeDer(EVP_PKEY* key, int selection, const char* structure) {
    std::unique_ptr<OSSL_ENCODER_CTX, EncoderFree> ctx(
        OSSL_ENCODER_CTX_new_for_pkey(key, selection, "DER", structure, nullptr));
    // A context can be created even when no encoder fits the requested structure, so the number of
    // encoders is checked as well.
    if (!ctx || OSSL_ENCODER_CTX_get_num_encoders(ctx.get()) == 0) {
        return {};
    }
    unsigned char* data = nullptr;
    size_t length = 0;
    if (OSSL_ENCODER_to_data(ctx.get(), &data, &length) != 1 || data == nullptr) {
        return {};
    }
    QByteArray der(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
    // The buffer was allocated by OpenSSL and may hold a private key, so it is wiped as it is
    // freed, once der has its own copy.
    OPENSSL_clear_free(data, length);
    return der;
}

bool hasPrivateExponent(EVP_PKEY* key) {
    // Starting from null makes OpenSSL allocate the number. The copy is therefore ours to free,
    // and it is wiped because it is the secret exponent.
    BIGNUM* d = nullptr;
    const bool present = EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_D, &d) == 1 && d != nullptr;
    BN_clear_free(d);
    return present;
}

// A damaged stored key would otherwise load and only fail at the first
// handshake. The pairwise check (n = pq, de = 1) skips the costly prime tests.
bool consistent(EVP_PKEY* key, bool withPrivate) {
    PkeyCtx ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
    if (!ctx) {
        return false;
    }
    // A public key has no private exponent to compare with, so only its public values can be
    // checked.
    return withPrivate ? EVP_PKEY_pairwise_check(ctx.get()) == 1
                       : EVP_PKEY_public_check(ctx.get()) == 1;
}

// Both directions share the OAEP parameters; only the init call differs.
PkeyCtx oaepContext(EVP_PKEY* key, bool decrypt, const QByteArray& label) {
    PkeyCtx ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
    if (!ctx) {
        return {};
    }
    const int init = decrypt ? EVP_PKEY_decrypt_init(ctx.get()) : EVP_PKEY_encrypt_init(ctx.get());
    // The order matters: the padding can be set only after the init call, and the OAEP digest only
    // once the padding is OAEP. Both digests must match those of the other side, or its
    // ciphertexts will not decrypt.
    if (init <= 0 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_OAEP_PADDING) <= 0 ||
        EVP_PKEY_CTX_set_rsa_oaep_md(ctx.get(), EVP_sha1()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_mgf1_md(ctx.get(), EVP_sha1()) <= 0) {
        return {};
    }
    if (!label.isEmpty()) {
        // On success the context owns the label and frees it with OPENSSL_free, so it needs a copy
        // from OpenSSL's allocator. Only when the call fails is the copy still ours to free.
        void* copy = OPENSSL_memdup(label.constData(), static_cast<size_t>(label.size()));
        if (copy == nullptr) {
            return {};
        }
        if (EVP_PKEY_CTX_set0_rsa_oaep_label(ctx.get(), copy, static_cast<int>(label.size())) <=
            0) {
            OPENSSL_free(copy);
            return {};
        }
    }
    return ctx;
}

} // namespace

RsaKey::RsaKey(std::shared_ptr<evp_pkey_st> key, bool hasPrivate)
    : m_key(std::move(key)), m_private(hasPrivate) {}

std::optional<RsaKey> RsaKey::generate(int bits, unsigned exponent) {
    const OpenSslErrorMark mark;
    PkeyCtx ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    Bignum e(BN_new());
    // The init call has to come before the two settings, which belong to the key generation it
    // starts. The context takes its own copy of e, so e is freed here as usual.
    if (!ctx || !e || BN_set_word(e.get(), exponent) != 1 || EVP_PKEY_keygen_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_keygen_bits(ctx.get(), bits) <= 0 ||
        EVP_PKEY_CTX_set1_rsa_keygen_pubexp(ctx.get(), e.get()) <= 0) {
        return std::nullopt;
    }
    EVP_PKEY* key = nullptr;
    if (EVP_PKEY_generate(ctx.get(), &key) <= 0 || key == nullptr) {
        EVP_PKEY_free(key);
        return std::nullopt;
    }
    return RsaKey(adopt(key), true);
}

std::optional<RsaKey> RsaKey::fromPrivatePem(const QByteArray& pem) {
    const OpenSslErrorMark mark;
    const std::optional<PemBlock> block = parsePem(pem);
    if (!block) {
        return std::nullopt;
    }
    const char* structure = nullptr;
    const int tag = tagAfterVersion(block->der);
    // Label and content must agree: a PKCS#8 body under the PKCS#1 label has tag 0x30 and is
    // refused, and so is the reverse.
    if (block->label == privateLabel && tag == 0x02) {
        structure = "type-specific";
    } else if (block->label == pkcs8Label && tag == 0x30) {
        structure = "PrivateKeyInfo";
    } else {
        return std::nullopt;
    }
    std::shared_ptr<EVP_PKEY> key = decodeDer(block->der, structure, EVP_PKEY_KEYPAIR);
    if (!key || !hasPrivateExponent(key.get()) || !consistent(key.get(), true)) {
        return std::nullopt;
    }
    return RsaKey(std::move(key), true);
}

std::optional<RsaKey> RsaKey::fromPublicPem(const QByteArray& pem) {
    const OpenSslErrorMark mark;
    const std::optional<PemBlock> block = parsePem(pem);
    // Only the SubjectPublicKeyInfo form is taken. RSA PUBLIC KEY, the label of the bare PKCS#1
    // form, is refused.
    if (!block || block->label != publicLabel) {
        return std::nullopt;
    }
    std::shared_ptr<EVP_PKEY> key =
        decodeDer(block->der, "SubjectPublicKeyInfo", EVP_PKEY_PUBLIC_KEY);
    if (!key || !consistent(key.get(), false)) {
        return std::nullopt;
    }
    return RsaKey(std::move(key), false);
}

QString RsaKey::privateKeyPem() const {
    if (!m_private) {
        return {};
    }
    const OpenSslErrorMark mark;
    // Written as PKCS#1 even when the key was read from PKCS#8, so the text can differ from the
    // one loaded.
    const QByteArray der = encodeDer(m_key.get(), EVP_PKEY_KEYPAIR, "type-specific");
    return der.isEmpty() ? QString() : wrapPem(privateLabel, der);
}

QString RsaKey::publicKeyPem() const {
    const OpenSslErrorMark mark;
    const QByteArray der = encodeDer(m_key.get(), EVP_PKEY_PUBLIC_KEY, "SubjectPublicKeyInfo");
    return der.isEmpty() ? QString() : wrapPem(publicLabel, der);
}

int RsaKey::bits() const {
    return EVP_PKEY_get_bits(m_key.get());
}

quint64 RsaKey::publicExponent() const {
    const OpenSslErrorMark mark;
    BIGNUM* e = nullptr;
    if (EVP_PKEY_get_bn_param(m_key.get(), OSSL_PKEY_PARAM_RSA_E, &e) != 1 || e == nullptr) {
        return 0;
    }
    const Bignum owned(e);
    // More than 64 bits would not fit the result, so 0 is returned, as for any other failure here.
    if (BN_num_bits(e) > 64) {
        return 0;
    }
    quint64 value = 0;
    unsigned char bytes[8] = {};
    // Padding to eight big-endian bytes lets the loop below treat all sizes alike: 65537 becomes
    // 00 00 00 00 00 01 00 01, and the shifts rebuild the number from the top byte down.
    if (BN_bn2binpad(e, bytes, sizeof bytes) != sizeof bytes) {
        return 0;
    }
    for (const unsigned char byte : bytes) {
        value = (value << 8) | byte;
    }
    return value;
}

std::optional<QByteArray> RsaKey::decryptOaep(const QByteArray& cipher,
                                              const QByteArray& label) const {
    if (!m_private) {
        return std::nullopt;
    }
    const OpenSslErrorMark mark;
    // Only a ciphertext of exactly the modulus size is well formed.
    if (cipher.size() != EVP_PKEY_get_size(m_key.get())) {
        return std::nullopt;
    }
    const PkeyCtx ctx = oaepContext(m_key.get(), true, label);
    if (!ctx) {
        return std::nullopt;
    }
    const auto* in = reinterpret_cast<const unsigned char*>(cipher.constData());
    const auto inLength = static_cast<size_t>(cipher.size());
    size_t outLength = 0;
    // Without a buffer the call only reports how much room to provide. The second call sets
    // outLength to the real size, which is smaller because the padding is gone, and so plain is
    // truncated.
    if (EVP_PKEY_decrypt(ctx.get(), nullptr, &outLength, in, inLength) <= 0) {
        return std::nullopt;
    }
    QByteArray plain(static_cast<qsizetype>(outLength), Qt::Uninitialized);
    if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &outLength, in,
                         inLength) <= 0) {
        // The failed call may have written to the buffer, so it is wiped before it is freed.
        OPENSSL_cleanse(plain.data(), static_cast<size_t>(plain.size()));
        return std::nullopt;
    }
    plain.truncate(static_cast<qsizetype>(outLength));
    return plain;
}

std::optional<QByteArray> RsaKey::encryptOaep(const QByteArray& plain,
                                              const QByteArray& label) const {
    const OpenSslErrorMark mark;
    const PkeyCtx ctx = oaepContext(m_key.get(), false, label);
    if (!ctx) {
        return std::nullopt;
    }
    const auto* in = reinterpret_cast<const unsigned char*>(plain.constData());
    const auto inLength = static_cast<size_t>(plain.size());
    size_t outLength = 0;
    if (EVP_PKEY_encrypt(ctx.get(), nullptr, &outLength, in, inLength) <= 0) {
        return std::nullopt;
    }
    QByteArray cipher(static_cast<qsizetype>(outLength), Qt::Uninitialized);
    // OAEP with SHA-1 uses 42 bytes of the modulus size, so a 2048-bit key takes at most 256 - 42
    // = 214 bytes. Longer plain text makes the call fail, and the result is nothing.
    if (EVP_PKEY_encrypt(ctx.get(), reinterpret_cast<unsigned char*>(cipher.data()), &outLength, in,
                         inLength) <= 0) {
        return std::nullopt;
    }
    cipher.truncate(static_cast<qsizetype>(outLength));
    return cipher;
}

namespace Base64Text {

std::optional<QByteArray> decodeStrict(const QByteArray& text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    QByteArray::FromBase64Result result =
        QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    // Re-encoding refuses what the decoder tolerates: stray bits, odd padding.
    if (result.decodingStatus != QByteArray::Base64DecodingStatus::Ok ||
        result.decoded.toBase64() != text) {
        return std::nullopt;
    }
    return std::move(result.decoded);
}

QByteArray encodeLines(const QByteArray& bytes, int lineLength) {
    // With a step of zero or less the loop below would not reach its end.
    if (lineLength <= 0) {
        lineLength = 64;
    }
    const QByteArray base64 = bytes.toBase64();
    QByteArray text;
    // For 100 bytes the base64 has 136 characters, split into lines of 64, 64 and 8. With three
    // newlines that makes 139, which is just what 136 + 2 + 1 reserves.
    text.reserve(base64.size() + base64.size() / lineLength + 1);
    for (qsizetype at = 0; at < base64.size(); at += lineLength) {
        text += base64.mid(at, lineLength);
        text += '\n';
    }
    return text;
}

} // namespace Base64Text
