#include "settings/connection/qr_scan_page.h"

#include "app/app_context.h"
#include "controls/std_icon_button.h"
#include "page/zelvo_navigator.h"
#include "qr/qr_web_view.h"
#include "style/zelvo_icons.h"

#include <QCoro/QCoroTask>

QrScanPage::QrScanPage(AppContext& context, bool fromImage, Registered onRegistered, QString folder,
                       QWidget* parent)
    : ZelvoPage(parent), context_(context), fromImage_(fromImage),
      onRegistered_(std::move(onRegistered)), folder_(std::move(folder)) {
    // The web page takes the drags; a scrolling body would steal them.
    setFlags(FL_NOSCROLL);
    setTitle(QStringLiteral("register_controller"));
    StdIconButton::Options options;
    options.width = 20;
    setBackButton(new StdIconButton(
        ZelvoIcons::path(QStringLiteral("arrow_left.svg")), [this] { back(); }, options));
}

QWidget* QrScanPage::body() {
    const InstallationSettings& installation = context_.installation();
    view_ = new QrWebView(
        fromImage_, fromImage_ ? QStringLiteral("qr_image_msg") : QStringLiteral("qr_scan_msg"),
        {installation.webHost, installation.webCaFile, folder_});
    return view_;
}

void QrScanPage::back() {
    if (leaving_) {
        return;
    }
    leaving_ = true;
    QCoro::connect(backTask(), this, [] {});
}

QCoro::Task<> QrScanPage::backTask() {
    const QPointer<QrScanPage> self(this);
    if (view_) {
        // The browser has saved what it is going to save once it has ended.
        co_await view_->close();
        if (!self) {
            co_return;
        }
    }
    const QrcFileReader reader(context_.getTargetModels(), folder_);
    const Json controllers = co_await reader.getList();
    if (!self) {
        co_return;
    }
    if (onRegistered_) {
        onRegistered_(controllers);
    }
    if (!self) {
        co_return;
    }
    if (ZelvoNavigator* navigator = ZelvoNavigator::of(this);
        navigator && navigator->contains(this)) {
        navigator->remove(this);
    } else if (isWindow()) {
        QWidget::close();
    }
}
