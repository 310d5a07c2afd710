#pragma once

#include "qr_browser_policy.h"

#include <QWebEnginePage>

// The QR browser's page: loads only the maker's pages, opens no windows,
// and answers permission requests and certificate errors by the policy.
class QrBrowserPage : public QWebEnginePage {
    Q_OBJECT
public:
    QrBrowserPage(QWebEngineProfile* profile, QString webHost, QrBrowserPolicy::Answers answers,
                  QObject* parent = nullptr);

Q_SIGNALS:
    // A navigation or a window that was not let through, as one line.
    void refused(const QString& line);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    void answerCertificate(QWebEngineCertificateError error);
    void answerPermission(const QUrl& origin, Feature feature);

    QString webHost_;
    QrBrowserPolicy::Answers answers_;
};
