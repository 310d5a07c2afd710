/*
 * Answers two questions for the browser: whether a page may capture a device, and whether a
 * certificate it refused is taken after all. make() wraps the answers in callbacks that hold their
 * own copy of the host and a share of the trust, so they stay usable after it returns.
 */
#include "qr/qr_browser_policy.h"

#include "link/web_host_client.h"
#include "link/web_host_trust.h"

#include <memory>

namespace {

constexpr int httpsPort = 443;

} // namespace

bool QrBrowserPolicy::allowsCapture(const QUrl& origin, const QString& webHost,
                                    QrBrowser::Capture capture) {
    if (capture == QrBrowser::Capture::Other) {
        return false;
    }
    const QUrl host = WebHostClient::url(webHost, QStringLiteral("/"));
    // Both ports default to 443, so an origin naming 443 equals a web host naming none, while 8443
    // matches only a host that names 8443.
    return host.isValid() && origin.isValid() && origin.scheme() == QLatin1StringView("https") &&
           origin.userInfo().isEmpty() && !origin.host().isEmpty() &&
           origin.host() == host.host() && origin.port(httpsPort) == host.port(httpsPort);
}

bool QrBrowserPolicy::acceptsCertificate(const WebHostTrust& trust, const QUrl& url,
                                         QrBrowser::CertificateProblem problem,
                                         const QList<QSslCertificate>& chain) {
    // The fully encoded host is the ASCII form of an international name, the form that
    // certificates carry.
    return problem == QrBrowser::CertificateProblem::UnknownAuthority &&
           url.scheme() == QLatin1StringView("https") &&
           trust.verifies(chain, url.host(QUrl::FullyEncoded));
}

QrBrowser::Policy QrBrowserPolicy::make(const QString& webHost, const QString& caFile) {
    QrBrowser::Policy policy;
    policy.allowsCapture = [webHost](const QUrl& origin, QrBrowser::Capture capture) {
        return allowsCapture(origin, webHost, capture);
    };
    if (!caFile.isEmpty()) {
        // A std::function must be copyable; through the shared pointer its copies use one trust
        // object.
        const auto trust = std::make_shared<const WebHostTrust>(caFile);
        policy.acceptsCertificate = [trust](const QUrl& url, QrBrowser::CertificateProblem problem,
                                            const QList<QSslCertificate>& chain) {
            return acceptsCertificate(*trust, url, problem, chain);
        };
    }
    return policy;
}
