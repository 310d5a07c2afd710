#pragma once

#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;

// The embedded browser of the QR web view. It lives in a plugin so that the
// program loads the web engine only when the QR page opens; this header is
// all that the plugin and the program share.
class QrBrowser {
public:
    // What a page asks to capture.
    enum class Capture { Camera, Microphone, CameraAndMicrophone, Other };
    // Why a page's certificate was refused by the browser's own checks.
    enum class CertificateProblem { UnknownAuthority, Other };

    struct Policy {
        // Answers each permission request of a page.
        std::function<bool(const QUrl& origin, Capture capture)> allowsCapture;
        // Whether a refused certificate is taken all the same; empty: never.
        std::function<bool(const QUrl& url, CertificateProblem problem,
                           const QList<QSslCertificate>& chain)>
            acceptsCertificate;
    };

    virtual ~QrBrowser() = default;

    // Starts the web engine and makes the page; an empty text on success,
    // else why it cannot run.
    virtual QString initialise() = 0;
    virtual bool isInitialised() const = 0;
    // The page as a widget (owned by the browser, which deletes it when it
    // goes); null before initialise.
    virtual QWidget* widget() const = 0;
    virtual void load(const QUrl& url) = 0;
    // Called with each new address of the page.
    virtual void setAddressHandler(std::function<void(const QUrl& url)> handler) = 0;
    virtual void stop() = 0;
};

// The plugin's root object makes browsers.
class QrBrowserFactory {
public:
    virtual ~QrBrowserFactory() = default;
    virtual std::unique_ptr<QrBrowser> create(QrBrowser::Policy policy) = 0;
};

#define QrBrowserFactory_iid "com.zelvo.DashboardForZelvo.QrBrowserFactory/1"
Q_DECLARE_INTERFACE(QrBrowserFactory, QrBrowserFactory_iid)
