#pragma once

#include "qr/qr_browser.h"

#include <QPointer>

class QWebEngineView;

// The QR browser on the web engine: one view with its page, answering the
// page's permission requests and certificate errors by the policy.
class WebEngineQrBrowser : public QrBrowser {
public:
    explicit WebEngineQrBrowser(Policy policy);
    ~WebEngineQrBrowser() override;

    QString initialise() override;
    bool isInitialised() const override;
    QWidget* widget() const override;
    void load(const QUrl& url) override;
    void setAddressHandler(std::function<void(const QUrl& url)> handler) override;
    void stop() override;

private:
    Policy policy_;
    std::function<void(const QUrl& url)> addressHandler_;
    QPointer<QWebEngineView> view_;
};
