/*
 * Gives pages their per-build state: beginBuild swaps the cell reference and measures the screen,
 * and until it has run once the checked accessors throw InheritanceError. Watches end with the
 * reference that made them, so watchConnectionStatus has to be called again after each beginBuild.
 * The waiting layer is kept in a guarded pointer, which turns null when the overlay deletes
 * itself.
 */
#include "page/page_base.h"

#include "controls/progress_spinner.h"
#include "dialogs/modal_overlay.h"
#include "page/login_status_source.h"
#include "page/screen_area.h"
#include "page/zelvo_page.h"
#include "page/zelvo_page_controller.h"
#include "style/zelvo_colors.h"

#include <QDateTime>

namespace {

std::function<qint64()>& clockFunction() {
    static std::function<qint64()> clock;
    return clock;
}

} // namespace

PageBase::PageBase(QWidget* parent) : QWidget(parent) {}

PageBase::~PageBase() {
    if (waitingOverlay_) {
        waitingOverlay_->finish();
    }
}

void PageBase::setClock(std::function<qint64()> clock) {
    clockFunction() = std::move(clock);
}

qint64 PageBase::now() {
    const auto& clock = clockFunction();
    return clock ? clock() : QDateTime::currentMSecsSinceEpoch();
}

QSize PageBase::pageSize() const {
    return screenSize_;
}

void PageBase::beginBuild(std::function<void()> onWatchedChange) {
    context_ = this;
    if (ref_) {
        // Dispose silences the old watches at once; deletion waits for the event loop because this
        // build may have been started from one of their callbacks.
        ref_->dispose();
        ref_->deleteLater();
    }
    ref_ = new CellRef(std::move(onWatchedChange), this);
    screenSize_ = ScreenArea::size(this);
    // The limit itself is still narrow: 680 gives false, 681 gives true.
    wide_ = screenSize_.width() > wideLimit;
}

CellRef& PageBase::requireRef(const QString& operation) const {
    if (!ref_) {
        throw InheritanceError(operation);
    }
    return *ref_;
}

CellRef& PageBase::getRef() const {
    return requireRef(QStringLiteral("getRef"));
}

QWidget* PageBase::getContext() const {
    if (!context_) {
        throw InheritanceError(QStringLiteral("getContext"));
    }
    return context_;
}

void PageBase::refresh(const std::shared_ptr<StateCell<qint64>>& cell) {
    requireRef(QStringLiteral("REFRESH"));
    cell->set(now());
}

void PageBase::watchConnectionStatus() {
    const std::shared_ptr<StateCell<QString>> status = LoginStatusSource::current();
    if (!status) {
        return;
    }
    if (!hasFlag(FL_NOREFRESH_LOGIN) && !hasFlag(FL_NOREFRESH_LOGOUT)) {
        timedOut_ = watch(status) != LoginStatusSource::loggedIn;
        return;
    }
    listen<QString>(status, [this](const QString&, const QString& next) {
        const bool loggedIn = next == LoginStatusSource::loggedIn;
        // Set before the flags are checked, so it stays current even when no refresh follows. With
        // only FL_NOREFRESH_LOGIN, a change to "login" clears it and returns, while a logout sets
        // it and goes on to refreshPage.
        timedOut_ = !loggedIn;
        if ((!loggedIn && hasFlag(FL_NOREFRESH_LOGOUT)) ||
            (loggedIn && hasFlag(FL_NOREFRESH_LOGIN))) {
            return;
        }
        refreshPage();
    });
}

void PageBase::showWaitingScreen() {
    QWidget* context = getContext();
    waiting_ = true;
    // A repeated call keeps the overlay already open, so one close is enough.
    if (waitingOverlay_) {
        return;
    }
    ModalOverlay::Options options;
    options.dim = ZelvoColors::withOpacity(ZelvoColors::Std::black, 0.1);
    options.dismissible = false;
    setWaitingOverlay(ModalOverlay::open(
        context, new ProgressSpinner(QColor::fromRgba(ZelvoColors::active)), options));
}

void PageBase::setWaitingOverlay(ModalOverlay* overlay) {
    waitingOverlay_ = overlay;
}

void PageBase::closeWaitingScreen() {
    // Called only for its check: closing before the first build throws.
    getContext();
    if (waiting_ && waitingOverlay_) {
        waitingOverlay_->finish();
    }
    waitingOverlay_ = nullptr;
    waiting_ = false;
}

void PageBase::pushPage(ZelvoPage* page) {
    ZelvoPageController::popPage();
    page->setStandalone(false);
    ZelvoPageController::pushPage(page);
}
