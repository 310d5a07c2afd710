/*
 * Supplies the operations that depend on a running build: watching cells, refreshing, the waiting
 * screen and page changes. beginBuild has to come first, since it sets the context and the
 * CellRef; until then requireRef and getContext throw InheritanceError. Every build replaces the
 * CellRef, so watches have to be set up again each time.
 */
#include "page/zelvo_functions.h"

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

ZelvoFunctions::ZelvoFunctions(QWidget* parent) : QWidget(parent) {}

ZelvoFunctions::~ZelvoFunctions() {
    // An overlay still open is finished together with its owner, since nobody could call
    // closeWaitingScreen afterwards.
    if (waitingOverlay_) {
        waitingOverlay_->finish();
    }
}

void ZelvoFunctions::setClock(std::function<qint64()> clock) {
    clockFunction() = std::move(clock);
}

qint64 ZelvoFunctions::now() {
    const auto& clock = clockFunction();
    return clock ? clock() : QDateTime::currentMSecsSinceEpoch();
}

QSize ZelvoFunctions::pageSize() const {
    return screenSize_;
}

void ZelvoFunctions::beginBuild(std::function<void()> onWatchedChange) {
    context_ = this;
    if (ref_) {
        // dispose silences the old watches at once, while deletion waits for the event loop
        // because this build may have been started from one of their callbacks.
        ref_->dispose();
        ref_->deleteLater();
    }
    ref_ = new CellRef(std::move(onWatchedChange), this);
    screenSize_ = ScreenArea::size(this);
    // The comparison is strict: a screen exactly wideLimit wide does not count as wide.
    wide_ = screenSize_.width() > wideLimit;
}

CellRef& ZelvoFunctions::requireRef(const QString& operation) const {
    if (!ref_) {
        throw InheritanceError(operation);
    }
    return *ref_;
}

CellRef& ZelvoFunctions::getRef() const {
    return requireRef(QStringLiteral("getRef"));
}

QWidget* ZelvoFunctions::getContext() const {
    if (!context_) {
        throw InheritanceError(QStringLiteral("getContext"));
    }
    return context_;
}

void ZelvoFunctions::refresh(const std::shared_ptr<StateCell<qint64>>& cell) {
    // Called only for its check: it throws before the cell is written if no build has begun.
    requireRef(QStringLiteral("REFRESH"));
    cell->set(now());
}

void ZelvoFunctions::watchConnectionStatus() {
    const std::shared_ptr<StateCell<QString>> status = LoginStatusSource::current();
    if (!status) {
        return;
    }
    // With neither flag set, a plain watch is enough: each status change asks for a new build,
    // which reads the status again.
    if (!hasFlag(FL_NOREFRESH_LOGIN) && !hasFlag(FL_NOREFRESH_LOGOUT)) {
        timedOut_ = watch(status) != LoginStatusSource::loggedIn;
        return;
    }
    listen<QString>(status, [this](const QString&, const QString& next) {
        const bool loggedIn = next == LoginStatusSource::loggedIn;
        timedOut_ = !loggedIn;
        // The status is recorded before this test, so a suppressed change still updates timedOut_.
        // With only FL_NOREFRESH_LOGOUT set, a logout sets it to true without a refresh, while a
        // login sets it to false and refreshes the page.
        if ((!loggedIn && hasFlag(FL_NOREFRESH_LOGOUT)) ||
            (loggedIn && hasFlag(FL_NOREFRESH_LOGIN))) {
            return;
        }
        refreshPage();
    });
}

void ZelvoFunctions::showWaitingScreen() {
    QWidget* context = getContext();
    waiting_ = true;
    // A second call while the overlay is open reuses it instead of stacking another.
    if (waitingOverlay_) {
        return;
    }
    ModalOverlay::Options options;
    options.dim = ZelvoColors::withOpacity(ZelvoColors::Std::black, 0.1);
    options.dismissible = false;
    setWaitingOverlay(ModalOverlay::open(
        context, new ProgressSpinner(QColor::fromRgba(ZelvoColors::active)), options));
}

void ZelvoFunctions::setWaitingOverlay(ModalOverlay* overlay) {
    waitingOverlay_ = overlay;
}

void ZelvoFunctions::closeWaitingScreen() {
    // The result is ignored; the call is there to throw when no build has begun.
    getContext();
    if (waiting_ && waitingOverlay_) {
        waitingOverlay_->finish();
    }
    // Forgetting the overlay lets the next showWaitingScreen open a new one and keeps the
    // destructor from finishing this one again.
    waitingOverlay_ = nullptr;
    waiting_ = false;
}

void ZelvoFunctions::pushPage(ZelvoPage* page) {
    // The pop comes before the push, and the page loses its standalone state before the controller
    // receives it.
    ZelvoPageController::popPage();
    page->setStandalone(false);
    ZelvoPageController::pushPage(page);
}
