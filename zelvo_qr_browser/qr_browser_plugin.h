#pragma once

#include "qr/qr_browser.h"

#include <QObject>

// The plugin's root object: makes the web engine's browsers.
class QrBrowserPlugin : public QObject, public QrBrowserFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QrBrowserFactory_iid)
    Q_INTERFACES(QrBrowserFactory)
public:
    std::unique_ptr<QrBrowser> create(QrBrowser::Policy policy) override;
};
