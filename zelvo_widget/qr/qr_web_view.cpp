/*
 * Shows a title, a hint and between them a page area that holds either a spinner or an empty
 * widget for the browser's window to cover. The constructor lays this out and queues initView(),
 * which starts the browser process. The first address the browser reports sets a cell that build()
 * watches, and the rebuild swaps the spinner for the empty widget. From the start on, an event
 * filter sends the browser its new place, and close() ends it and keeps a queued start from
 * happening.
 */
#include "qr/qr_web_view.h"

#include "controls/progress_spinner.h"
#include "link/web_host_client.h"
#include "page/page_scaffold.h"
#include "qr/qr_browser_process.h"
#include "state/console_log.h"
#include "style/words.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel* textLabel(const ZelvoStyle::TextStyle& style) {
    QLabel* label = PageScaffold::text(QString(), style, ZelvoStyle::colour(style).rgba());
    label->setContentsMargins(QrWebView::textMargin, QrWebView::textMargin, QrWebView::textMargin,
                              QrWebView::textMargin);
    return label;
}

} // namespace

QrWebView::QrWebView(bool fromImage, QString titleKey, WebHost webHost, QWidget* parent)
    : ZelvoWidget(parent), fromImage_(fromImage), titleKey_(std::move(titleKey)),
      webHost_(std::move(webHost)), urlNotifier_(StateCell<bool>::of(false)),
      title_(textLabel(ZelvoStyle::std)), message_(textLabel(ZelvoStyle::message)),
      waiting_(new QWidget), progress_(new ProgressSpinner(QColor::fromRgba(ZelvoColors::active))),
      pageHolder_(new QWidget) {
    // All the room, with the column centred in it: the wrapped texts then get
    // the height their width needs.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(title_);

    auto* area = new QWidget;
    // The fixed height keeps the texts in place when the spinner gives way to the page.
    area->setFixedHeight(pageHeight);
    pageArea_ = new QStackedLayout(area);
    auto* centred = new QVBoxLayout(waiting_);
    centred->addWidget(progress_, 0, Qt::AlignCenter);
    pageArea_->addWidget(waiting_);
    pageArea_->addWidget(pageHolder_);
    column->addWidget(area);

    // The margin lies outside the text's width.
    message_->setFixedWidth(messageWidth + 2 * textMargin);
    // Centred by stretches, not by alignment: an aligned item gets the height
    // of one line, whatever its wrapped text needs.
    auto* messageRow = new QHBoxLayout;
    messageRow->addStretch(1);
    messageRow->addWidget(message_);
    messageRow->addStretch(1);
    column->addLayout(messageRow);
    column->addStretch(1);

    // Runs from the event loop, after the constructor has returned, so the caller can first put
    // the view into its window. With the view as context, the call is dropped if the view is
    // deleted before.
    QTimer::singleShot(0, this, &QrWebView::initView);
}

QrWebView::~QrWebView() = default;

QUrl QrWebView::address(const QString& webHost, bool fromImage) {
    return WebHostClient::url(webHost, fromImage ? scanPath + imagePage : QString(scanPath));
}

bool QrWebView::isInitialised() const {
    return browser_ && browser_->isRunning();
}

bool QrWebView::showsPage() const {
    return pageArea_->currentWidget() == pageHolder_;
}

QCoro::Task<> QrWebView::close() {
    // Set before anything else, so that an initView still in the queue returns without starting a
    // browser.
    closed_ = true;
    // Moved into the coroutine, which keeps the process object alive until the wait is over.
    // browser_ is null at once, so the rebuild shows the spinner and a second close has nothing to
    // end.
    std::unique_ptr<QrBrowserProcess> browser = std::move(browser_);
    markNeedsBuild();
    if (browser) {
        co_await browser->close();
    }
}

QRect QrWebView::pageRect() const {
    // Global coordinates, because the browser's window belongs to another process and is no child
    // of this view.
    return QRect(pageHolder_->mapToGlobal(QPoint(0, 0)), pageHolder_->size());
}

bool QrWebView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        if (browser_) {
            browser_->place(pageRect());
        }
        break;
    default:
        break;
    }
    return ZelvoWidget::eventFilter(watched, event);
}

void QrWebView::initView() {
    if (closed_) {
        return;
    }
    const QUrl url = address(webHost_.address, fromImage_);
    if (!url.isValid()) {
        ConsoleLog::line(QStringLiteral("ERR: the QR page has no web host address"));
        return;
    }
    auto browser = std::make_unique<QrBrowserProcess>();
    // Nothing sets the cell back to false, so it tells that an address once came, not that the
    // browser still runs.
    connect(browser.get(), &QrBrowserProcess::addressChanged, this,
            [notifier = urlNotifier_] { notifier->set(true); });
    // A browser that dies leaves the indicator behind, not a hole.
    connect(browser.get(), &QrBrowserProcess::ended, this, [this] { markNeedsBuild(); });
    QString error;
    // The browser is kept only when it started; after a failure the local pointer deletes it,
    // browser_ stays null and the spinner remains.
    if (!browser->start({url, webHost_.address, webHost_.caFile, webHost_.folder, pageRect()},
                        &error)) {
        ConsoleLog::line(QStringLiteral("ERR: the QR browser cannot start: ") + error);
        return;
    }
    browser_ = std::move(browser);
    pageHolder_->installEventFilter(this);
    // Dragging the window does not move the holder within its parent, so the holder gets no move
    // event; the window's own events are needed as well.
    window()->installEventFilter(this);
}

void QrWebView::build() {
    title_->setText(word(titleKey_));
    message_->setText(
        word(fromImage_ ? QStringLiteral("qr_scaned_gallery") : QStringLiteral("qr_scaned")));
    const bool addressChanged = watch(urlNotifier_);
    // Both conditions count: a running browser has nothing to show before its first address, and
    // the cell stays true after the browser has ended.
    pageArea_->setCurrentWidget(addressChanged && isInitialised() ? pageHolder_ : waiting_);
}
