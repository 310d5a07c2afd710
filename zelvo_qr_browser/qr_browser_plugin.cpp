/*
 * Makes a new browser for each call; the caller owns it.
 */
#include "qr_browser_plugin.h"

#include "web_engine_qr_browser.h"

std::unique_ptr<QrBrowser> QrBrowserPlugin::create(QrBrowser::Policy policy) {
    return std::make_unique<WebEngineQrBrowser>(std::move(policy));
}
