/*
 * Makes a fresh certificate authority and a server certificate signed by it, and hands both out as
 * PEM text with the server's key. make() runs the steps in order: two keys, the self-signed
 * authority, the server certificate issued in its name, then the conversion to PEM.
 * newCertificate() fills in what both certificates share, and addExtension() adds what sets them
 * apart. A step that fails ends make() with nothing, and the smart pointers free what was built so
 * far.
 */
#include "web_authority.h"

#include "crypto/openssl_error_mark.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <functional>
#include <memory>

namespace {

// One deleter for the OpenSSL types used here; the overload that fits the pointer picks the
// matching free function.
struct Free {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    void operator()(X509* cert) const { X509_free(cert); }
    void operator()(X509_EXTENSION* ext) const { X509_EXTENSION_free(ext); }
    void operator()(BIGNUM* bn) const { BN_free(bn); }
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, Free>;
using Certificate = std::unique_ptr<X509, Free>;

// X509_gmtime_adj() takes its offset in seconds as a long. Where long has 32 bits, the product
// with validDays fits up to 24855 days.
constexpr long secondsPerDay = 24L * 60 * 60;

// P-256 keys take a moment to make, where RSA keys would slow every start.
Key newKey() {
    return Key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
}

// The context names issuer and subject so that values such as "hash" and "keyid:always" can be
// worked out from their keys. X509_add_ext() stores a copy at the end of the list, so the local
// extension is still freed here.
bool addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    const std::unique_ptr<X509_EXTENSION, Free> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
    return ext && X509_add_ext(cert, ext.get(), -1) == 1;
}

// The subject name is the certificate's own, not a copy, so adding the entry changes the
// certificate directly.
bool setCommonName(X509* cert, const char* name) {
    return X509_NAME_add_entry_by_txt(X509_get_subject_name(cert), "CN", MBSTRING_UTF8,
                                      reinterpret_cast<const unsigned char*>(name), -1, -1, 0) == 1;
}

// Version 3, a random serial, valid from an hour ago (clocks differ) for
// validDays, the subject's key and name.
Certificate newCertificate(EVP_PKEY* key, const char* commonName) {
    Certificate cert(X509_new());
    // 127 random bits keep the serial positive and within 16 bytes, below the 20 that X.509
    // certificates may use.
    const std::unique_ptr<BIGNUM, Free> serial(BN_new());
    if (!cert || !serial || X509_set_version(cert.get(), X509_VERSION_3) != 1 ||
        BN_rand(serial.get(), 127, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) != 1 ||
        BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(cert.get())) == nullptr ||
        X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600) == nullptr ||
        X509_gmtime_adj(X509_getm_notAfter(cert.get()), WebAuthority::validDays * secondsPerDay) ==
            nullptr ||
        X509_set_pubkey(cert.get(), key) != 1 || !setCommonName(cert.get(), commonName)) {
        return {};
    }
    return cert;
}

QByteArray pem(const std::function<int(BIO*)>& write) {
    const std::unique_ptr<BIO, Free> bio(BIO_new(BIO_s_mem()));
    if (!bio || write(bio.get()) != 1) {
        return {};
    }
    char* data = nullptr;
    // data points into the BIO's own memory, so the bytes are copied into the QByteArray before
    // the BIO is freed.
    const long length = BIO_get_mem_data(bio.get(), &data);
    return length > 0 ? QByteArray(data, qsizetype(length)) : QByteArray();
}

QByteArray subjectAltNames(QHostAddress extra) {
    // A scope such as "%eth0" belongs to this machine's interfaces and has no place in a
    // certificate's IP entry.
    extra.setScopeId(QString());
    QByteArray names = "IP:127.0.0.1,DNS:localhost";
    // Wildcard addresses name no single host, and the IPv4 loopback address is listed already;
    // another address that is not null gets its own entry.
    const bool single = !extra.isNull() && extra != QHostAddress(QHostAddress::AnyIPv4) &&
                        extra != QHostAddress(QHostAddress::AnyIPv6) &&
                        extra != QHostAddress(QHostAddress::Any) &&
                        extra != QHostAddress(QHostAddress::LocalHost);
    if (single) {
        names += ",IP:" + extra.toString().toLatin1();
    }
    return names;
}

} // namespace

WebAuthority::WebAuthority(QByteArray authority, QByteArray certificate, QByteArray key)
    : m_authorityPem(std::move(authority)), m_serverCertificatePem(std::move(certificate)),
      m_serverKeyPem(std::move(key)) {}

std::optional<WebAuthority> WebAuthority::make(const QHostAddress& extra) {
    const OpenSslErrorMark mark;
    // The authority's key signs the two certificates below and is freed on return without being
    // written out, so nothing more can be issued under this authority later.
    const Key authorityKey = newKey();
    const Key serverKey = newKey();
    if (!authorityKey || !serverKey) {
        return std::nullopt;
    }
    const Certificate authority =
        newCertificate(authorityKey.get(), "zelvo-sim throw-away authority");
    // The order matters: the subject key identifier is added before the authority key identifier,
    // which refers to it, and signing comes last because the signature covers everything set
    // before. pathlen:0 lets this authority issue server certificates but no further authorities.
    // X509_sign() returns the signature's size, hence the test against 0 and not 1.
    if (!authority ||
        X509_set_issuer_name(authority.get(), X509_get_subject_name(authority.get())) != 1 ||
        !addExtension(authority.get(), authority.get(), NID_basic_constraints,
                      "critical,CA:TRUE,pathlen:0") ||
        !addExtension(authority.get(), authority.get(), NID_key_usage,
                      "critical,keyCertSign,cRLSign") ||
        !addExtension(authority.get(), authority.get(), NID_subject_key_identifier, "hash") ||
        !addExtension(authority.get(), authority.get(), NID_authority_key_identifier,
                      "keyid:always") ||
        X509_sign(authority.get(), authorityKey.get(), EVP_sha256()) <= 0) {
        return std::nullopt;
    }

    const Certificate server = newCertificate(serverKey.get(), "localhost");
    const QByteArray altNames = subjectAltNames(extra);
    // The issuer name must equal the authority's subject name for clients to build the chain. The
    // extensions take the authority as issuer, so the key identifier points at its key, and that
    // key signs.
    if (!server ||
        X509_set_issuer_name(server.get(), X509_get_subject_name(authority.get())) != 1 ||
        !addExtension(server.get(), authority.get(), NID_basic_constraints, "critical,CA:FALSE") ||
        !addExtension(server.get(), authority.get(), NID_key_usage, "critical,digitalSignature") ||
        !addExtension(server.get(), authority.get(), NID_ext_key_usage, "serverAuth") ||
        !addExtension(server.get(), authority.get(), NID_subject_alt_name, altNames.constData()) ||
        !addExtension(server.get(), authority.get(), NID_subject_key_identifier, "hash") ||
        !addExtension(server.get(), authority.get(), NID_authority_key_identifier,
                      "keyid:always") ||
        X509_sign(server.get(), authorityKey.get(), EVP_sha256()) <= 0) {
        return std::nullopt;
    }

    QByteArray authorityPem =
        pem([&authority](BIO* bio) { return PEM_write_bio_X509(bio, authority.get()); });
    QByteArray certificatePem =
        pem([&server](BIO* bio) { return PEM_write_bio_X509(bio, server.get()); });
    // No cipher and no password are given, so the key comes out as unencrypted PEM.
    QByteArray keyPem = pem([&serverKey](BIO* bio) {
        return PEM_write_bio_PrivateKey(bio, serverKey.get(), nullptr, nullptr, 0, nullptr,
                                        nullptr);
    });
    // pem() reports failure as empty text, so one empty part means no result at all.
    if (authorityPem.isEmpty() || certificatePem.isEmpty() || keyPem.isEmpty()) {
        return std::nullopt;
    }
    return WebAuthority(std::move(authorityPem), std::move(certificatePem), std::move(keyPem));
}
