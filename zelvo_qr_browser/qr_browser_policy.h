#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <functional>

class WebHostTrust;

// How the QR browser answers pages: only the maker's web host is shown and
// gets the camera, and certificates are checked as everywhere else in the
// program.
class QrBrowserPolicy {
public:
    // What a page asks to capture.
    enum class Capture { Camera, Microphone, CameraAndMicrophone, Other };
    // Why a page's certificate was refused by the browser's own checks.
    enum class CertificateProblem { UnknownAuthority, Other };

    // The answers one browser gives, made by make(); tests may replace one.
    struct Answers {
        // Each permission request of a page.
        std::function<bool(const QUrl& origin, Capture capture)> allowsCapture;
        // Whether a refused certificate is taken all the same; empty: never.
        std::function<bool(const QUrl& url, CertificateProblem problem,
                           const QList<QSslCertificate>& chain)>
            acceptsCertificate;
    };

    // A page of the web host ("host" or "host:port"): https, no user, the
    // same host and the same port (443 when none is named).
    static bool isMakersPage(const QUrl& url, const QString& webHost);

    // Capturing a device (camera, microphone) is allowed to the maker's
    // pages; anything else, and any other origin, is denied.
    static bool allowsCapture(const QUrl& origin, const QString& webHost, Capture capture);

    // A certificate that the browser's own store refused for an unknown
    // authority is taken when the chain verifies for the page's host against
    // the installation's authorities alone; every other problem is refused.
    static bool acceptsCertificate(const WebHostTrust& trust, const QUrl& url,
                                   CertificateProblem problem, const QList<QSslCertificate>& chain);

    // The answers for a web host and its web_ca_file. Without a file the
    // browser's own checks stand alone and no refused certificate is taken.
    static Answers make(const QString& webHost, const QString& caFile);
};
