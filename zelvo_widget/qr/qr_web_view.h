#pragma once

#include "page/zelvo_widget.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <memory>

class ProgressSpinner;
class QrBrowserProcess;
class QLabel;
class QStackedLayout;

// The maker's QR scan page in a browser: the camera page, or the page that
// reads a QR code from an image, with a title above and a hint below. The
// browser is a process of its own whose window lies over the page area; it
// saves the registration files that a scan hands over into the folder. The
// view gives nothing back; the page holding it closes it and then reads the
// registration files that the scan left behind.
class QrWebView : public ZelvoWidget {
    Q_OBJECT
public:
    static constexpr int pageHeight = 320;
    static constexpr int messageWidth = 320;
    static constexpr int textMargin = 10;
    static constexpr QLatin1StringView scanPath{"/QRscan/"};
    static constexpr QLatin1StringView imagePage{"qr_image.html"};

    // The installation's web host ("host" or "host:port") and its
    // web_ca_file (empty: the browser's own authorities only), and where
    // registration files are saved.
    struct WebHost {
        QString address;
        QString caFile;
        QString folder;
    };

    // Starts initView without waiting for it.
    QrWebView(bool fromImage, QString titleKey, WebHost webHost, QWidget* parent = nullptr);
    ~QrWebView() override;

    // "https://<web host>/QRscan/", and "qr_image.html" after it for the
    // image page; invalid when the web host makes no address.
    static QUrl address(const QString& webHost, bool fromImage);

    bool fromImage() const { return fromImage_; }
    const QString& titleKey() const { return titleKey_; }
    bool isInitialised() const;
    // False at the start; true from the browser's first address change on.
    const std::shared_ptr<StateCell<bool>>& urlNotifier() const { return urlNotifier_; }
    // Whether the page area is left to the browser's page (else it shows
    // the progress indicator).
    bool showsPage() const;
    // The place the browser's window covers.
    QWidget* pageArea() const { return pageHolder_; }
    // Null before the browser starts and after close.
    QrBrowserProcess* browser() const { return browser_.get(); }
    ProgressSpinner* progress() const { return progress_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* messageLabel() const { return message_; }

    // Ends the browser and waits for it, so that what it saved is in the
    // folder afterwards. (Not QWidget's close: the view stays where it is.)
    QCoro::Task<> close();

protected:
    void build() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initView();
    QRect pageRect() const;

    bool fromImage_;
    QString titleKey_;
    WebHost webHost_;
    std::unique_ptr<QrBrowserProcess> browser_;
    std::shared_ptr<StateCell<bool>> urlNotifier_;
    QLabel* title_;
    QLabel* message_;
    QStackedLayout* pageArea_;
    QWidget* waiting_;
    ProgressSpinner* progress_;
    QWidget* pageHolder_;
    bool closed_ = false;
};
