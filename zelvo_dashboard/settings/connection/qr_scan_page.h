#pragma once

#include "link/qrc_file_reader.h"
#include "page/zelvo_page.h"
#include "qr/qr_web_view.h"
#include "state/json.h"

#include <functional>

class AppContext;

// Registers a controller by its QR code: the maker's scan page, full screen
// over the settings. Going back closes the browser, reads the registration
// files that the scan left in the Downloads folder and hands them over.
class QrScanPage : public ZelvoPage {
    Q_OBJECT
public:
    // Receives the controllers of the registration files, MAC address →
    // controller record (possibly empty).
    using Registered = std::function<void(const Json& controllers)>;

    // fromImage: the page that reads a QR code from an image file; else the
    // camera page. folder: where the registration files are read.
    QrScanPage(AppContext& context, bool fromImage, Registered onRegistered,
               QString folder = QrcFileReader::defaultFolder(), QWidget* parent = nullptr);

    QrWebView* webView() const { return view_; }

    // The back button: closes the web view, reads the registration files,
    // hands them over and closes this page. Only the first press counts.
    void back();

protected:
    QWidget* body() override;

private:
    QCoro::Task<> backTask();

    AppContext& context_;
    bool fromImage_;
    Registered onRegistered_;
    QString folder_;
    QPointer<QrWebView> view_;
    bool leaving_ = false;
};
