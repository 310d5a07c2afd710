#pragma once

#include "qr/qr_browser.h"

class WebHostTrust;

// How the QR page's browser answers pages: the camera only for the maker's
// web host, and certificates checked as everywhere else in the program.
class QrBrowserPolicy {
public:
    // Capturing a device (camera, microphone) is allowed to the pages of the
    // web host ("host" or "host:port"): https, the same host and the same
    // port (443 when none is named). Anything else, and any other origin, is
    // denied.
    static bool allowsCapture(const QUrl& origin, const QString& webHost,
                              QrBrowser::Capture capture);

    // A certificate that the browser's own store refused for an unknown
    // authority is taken when the chain verifies for the page's host against
    // the installation's authorities alone; every other problem is refused.
    static bool acceptsCertificate(const WebHostTrust& trust, const QUrl& url,
                                   QrBrowser::CertificateProblem problem,
                                   const QList<QSslCertificate>& chain);

    // The policy for a web host and its web_ca_file. Without a file the
    // browser's own checks stand alone and no refused certificate is taken.
    static QrBrowser::Policy make(const QString& webHost, const QString& caFile);
};
