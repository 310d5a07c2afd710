/*
 * Decides which pages, captures and certificates the browser accepts. Everything rests on
 * comparing an address with the configured host, and make binds that host and the authorities into
 * functions that can be called without knowing either.
 */
#include "qr_browser_policy.h"

#include "link/web_host_client.h"
#include "link/web_host_trust.h"

#include <memory>

namespace {

constexpr int httpsPort = 443;

} // namespace

bool QrBrowserPolicy::isMakersPage(const QUrl& url, const QString& webHost) {
    // The host text goes through the same URL parser as the page, so both sides compare in the
    // same normalized form. A page without a port matches a host given with :443, while a host
    // given with :8443 needs that port in the page's address too.
    const QUrl host = WebHostClient::url(webHost, QStringLiteral("/"));
    return host.isValid() && url.isValid() && url.scheme() == QLatin1StringView("https") &&
           url.userInfo().isEmpty() && !url.host().isEmpty() && url.host() == host.host() &&
           url.port(httpsPort) == host.port(httpsPort);
}

bool QrBrowserPolicy::allowsCapture(const QUrl& origin, const QString& webHost, Capture capture) {
    return capture != Capture::Other && isMakersPage(origin, webHost);
}

bool QrBrowserPolicy::acceptsCertificate(const WebHostTrust& trust, const QUrl& url,
                                         CertificateProblem problem,
                                         const QList<QSslCertificate>& chain) {
    return problem == CertificateProblem::UnknownAuthority &&
           url.scheme() == QLatin1StringView("https") &&
           trust.verifies(chain, url.host(QUrl::FullyEncoded));
}

QrBrowserPolicy::Answers QrBrowserPolicy::make(const QString& webHost, const QString& caFile) {
    Answers answers;
    answers.allowsCapture = [webHost](const QUrl& origin, Capture capture) {
        return allowsCapture(origin, webHost, capture);
    };
    if (!caFile.isEmpty()) {
        // Built once and shared by all copies of the function, so the authorities are not set up
        // again for each certificate.
        const auto trust = std::make_shared<const WebHostTrust>(caFile);
        answers.acceptsCertificate = [trust](const QUrl& url, CertificateProblem problem,
                                             const QList<QSslCertificate>& chain) {
            return acceptsCertificate(*trust, url, problem, chain);
        };
    }
    return answers;
}
