/*
 * Checks a server's certificate chain with OpenSSL against nothing but the certificates of one PEM
 * file. The constructor loads them; verifies() builds a fresh store and context on each call, sets
 * the purpose and the host on the context and leaves the verdict to X509_verify_cert(). The
 * deleters release the OpenSSL objects on every return. An empty authority list, chain or host
 * counts as not verified.
 */
#include "link/web_host_trust.h"

#include "link/web_host_client.h"

#include <QFile>
#include <QHostAddress>

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

struct X509Free {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct StoreFree {
    void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};
struct ContextFree {
    void operator()(X509_STORE_CTX* context) const { X509_STORE_CTX_free(context); }
};
// Frees the stack together with the certificates in it, so a pushed certificate must have no other
// owner.
struct StackFree {
    void operator()(STACK_OF(X509) * stack) const { sk_X509_pop_free(stack, X509_free); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;

X509Ptr toX509(const QSslCertificate& certificate) {
    const QByteArray der = certificate.toDer();
    // d2i_X509() advances the pointer it is given, hence a variable of its own. The result is null
    // when the bytes cannot be decoded.
    const auto* data = reinterpret_cast<const unsigned char*>(der.constData());
    return X509Ptr(d2i_X509(nullptr, &data, der.size()));
}

} // namespace

WebHostTrust::WebHostTrust(const QString& caFile) {
    QFile file(caFile);
    // If any condition fails, authorities_ stays empty and verifies() refuses every chain.
    if (!caFile.isEmpty() && file.open(QIODevice::ReadOnly) &&
        file.size() <= WebHostClient::maxCaFileBytes) {
        authorities_ =
            QSslCertificate::fromData(file.read(WebHostClient::maxCaFileBytes), QSsl::Pem);
    }
}

bool WebHostTrust::verifies(const QList<QSslCertificate>& chain, const QString& host) const {
    if (authorities_.isEmpty() || chain.isEmpty() || host.isEmpty()) {
        return false;
    }
    // A store of its own, with no default paths: only the file's certificates
    // can anchor the chain.
    const std::unique_ptr<X509_STORE, StoreFree> store(X509_STORE_new());
    if (!store) {
        return false;
    }
    for (const QSslCertificate& authority : authorities_) {
        if (const X509Ptr certificate = toX509(authority)) {
            // The store takes its own reference, so the local one may go at the end of the turn.
            X509_STORE_add_cert(store.get(), certificate.get());
        }
    }
    const X509Ptr leaf = toX509(chain.first());
    const std::unique_ptr<STACK_OF(X509), StackFree> untrusted(sk_X509_new_null());
    if (!leaf || !untrusted) {
        return false;
    }
    for (qsizetype index = 1; index < chain.size(); ++index) {
        X509Ptr certificate = toX509(chain.at(index));
        if (certificate && sk_X509_push(untrusted.get(), certificate.get()) > 0) {
            // Pushing takes no reference. Ownership passes to the stack only on success; without
            // the release the certificate would be freed twice.
            certificate.release();
        }
    }
    // Declared last so that it is destroyed first: it points to the store, the leaf and the stack
    // without owning them.
    const std::unique_ptr<X509_STORE_CTX, ContextFree> context(X509_STORE_CTX_new());
    if (!context ||
        X509_STORE_CTX_init(context.get(), store.get(), leaf.get(), untrusted.get()) != 1) {
        return false;
    }
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(context.get());
    X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
    // The file may name an intermediate or the server's own certificate:
    // whatever it names is trusted as it stands.
    X509_VERIFY_PARAM_set_flags(param, X509_V_FLAG_PARTIAL_CHAIN);
    const QByteArray name = host.toLatin1();
    // An address is compared with the certificate's IP entries, a name with its DNS names;
    // set1_host() would not match an address against an IP entry.
    if (QHostAddress address; address.setAddress(host)) {
        if (X509_VERIFY_PARAM_set1_ip_asc(param, name.constData()) != 1) {
            return false;
        }
    } else {
        // A wildcard must stand for a whole label: "*" can match, "w*" cannot.
        X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        if (X509_VERIFY_PARAM_set1_host(param, name.constData(), size_t(name.size())) != 1) {
            return false;
        }
    }
    // 0 means refused and a negative value an error; only 1 is a pass.
    return X509_verify_cert(context.get()) == 1;
}
