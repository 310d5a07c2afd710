/*
 * Covers a screen area with a child widget that owns one panel, places it and takes the presses
 * and keys that reach the layer. Every close goes through finish() or, when the overlay is deleted
 * first, through the destructor; finished_ lets only the first of them emit the signal. The
 * coroutine in result() turns that signal into a value. Changes of screen size, keyboard height,
 * anchor or drag all lead to placePanel(), which works out the geometry afresh from the current
 * state.
 */
#include "dialogs/modal_overlay.h"

#include "page/keyboard_inset.h"
#include "page/screen_area.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Lives in the waiting coroutine, so that the close reaches it even when the
// overlay is deleted before the wait resumes.
class CloseWatcher : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void closed(const QVariant& result);
};

} // namespace

QCoro::Task<QVariant> ModalOverlay::result(ModalOverlay* overlay) {
    // A finished overlay does not emit again, so waiting for it would never end. The value it
    // closed with is not stored, hence the invalid result.
    if (!overlay || overlay->isFinished()) {
        co_return QVariant();
    }
    CloseWatcher watcher;
    QObject::connect(overlay, &ModalOverlay::finished, &watcher, &CloseWatcher::closed);
    co_return co_await qCoro(&watcher, &CloseWatcher::closed);
}

ModalOverlay* ModalOverlay::open(QWidget* context, QWidget* panel, Options options) {
    QWidget* screen = context ? ScreenArea::of(context) : nullptr;
    // The panel belongs to this call from the start, so it is deleted here too; after a null
    // return the caller must not touch it.
    if (!screen) {
        delete panel;
        return nullptr;
    }
    auto* overlay = new ModalOverlay(screen, panel, options);
    // Read before setFocus() below, which would make the overlay itself the remembered widget.
    overlay->previousFocus_ = QApplication::focusWidget();
    overlay->show();
    overlay->raise();
    overlay->setFocus(Qt::PopupFocusReason);
    return overlay;
}

ModalOverlay::ModalOverlay(QWidget* screen, QWidget* panel, Options options)
    : QWidget(screen), screen_(screen), panel_(panel), options_(options) {
    setObjectName(QStringLiteral("ModalOverlay"));
    setFocusPolicy(Qt::StrongFocus);
    panel_->setParent(this);
    panel_->installEventFilter(this);
    screen->installEventFilter(this);
    connect(&KeyboardInset::instance(), &KeyboardInset::changed, this, &ModalOverlay::placePanel);
    setGeometry(screen->rect());
    placePanel();
}

ModalOverlay::~ModalOverlay() {
    // A close that nobody chose still ends the wait of whoever opened it.
    if (!finished_) {
        finished_ = true;
        Q_EMIT finished(QVariant());
    }
}

ModalOverlay* ModalOverlay::of(QWidget* widget) {
    // The walk starts at widget itself and stops at the nearest overlay, so an overlay passed in
    // gives itself.
    for (QWidget* current = widget; current; current = current->parentWidget()) {
        if (auto* overlay = qobject_cast<ModalOverlay*>(current)) {
            return overlay;
        }
    }
    return nullptr;
}

bool ModalOverlay::closeFrom(QWidget* widget, const QVariant& result) {
    ModalOverlay* overlay = of(widget);
    if (!overlay) {
        return false;
    }
    overlay->finish(result);
    return true;
}

QList<ModalOverlay*> ModalOverlay::openOn(QWidget* screen) {
    QList<ModalOverlay*> result;
    if (!screen) {
        return result;
    }
    // A finished overlay remains a child until its deferred deletion runs, hence the test. The
    // order is that of children(), where raise() moves a widget to the end.
    for (QObject* child : screen->children()) {
        auto* overlay = qobject_cast<ModalOverlay*>(child);
        if (overlay && !overlay->isFinished()) {
            result.append(overlay);
        }
    }
    return result;
}

void ModalOverlay::finish(const QVariant& result) {
    if (finished_) {
        return;
    }
    // Set before hiding and moving the focus, as both can run other code that calls finish()
    // again.
    finished_ = true;
    hide();
    // The focus goes back where it was before the layer opened.
    if (previousFocus_ && previousFocus_->isVisible()) {
        previousFocus_->setFocus(Qt::PopupFocusReason);
    }
    // Receivers still find the overlay alive, and the deferred deletion lets a button inside the
    // panel return from the click handler that closed it.
    Q_EMIT finished(result);
    deleteLater();
}

void ModalOverlay::setAnchor(const QRect& anchor) {
    options_.anchor = anchor;
    placePanel();
}

int ModalOverlay::sheetHeight(int screenHeight, int topInset) {
    // A height of 800 gives 520; with an inset of 300 only 500 is left, and that wins.
    return qMin(qRound(screenHeight * 0.65), screenHeight - topInset);
}

void ModalOverlay::placePanel() {
    if (!screen_) {
        return;
    }
    setGeometry(screen_->rect());
    const QRect area = rect();
    switch (options_.placement) {
    case Placement::Centre: {
        // The width is settled first because the height of a panel with wrapped text depends on
        // it. Both are capped at the area.
        const int width = qMin(panel_->sizeHint().width(), area.width());
        const int height = panel_->hasHeightForWidth() ? panel_->heightForWidth(width)
                                                       : panel_->sizeHint().height();
        QRect box(0, 0, width, qMin(height, area.height()));
        box.moveCenter(area.center());
        panel_->setGeometry(box);
        break;
    }
    case Placement::Bottom: {
        const int height = sheetHeight(area.height());
        // A drag shifts the sheet without shrinking it: on an 800-high screen its top rests at 280
        // and lies at 330 after a drag of 50.
        panel_->setGeometry(0, area.height() - height + dragOffset_, area.width(), height);
        break;
    }
    case Placement::Anchored: {
        // Only the anchor's left, top and width count; its height is replaced below.
        QRect box = options_.anchor;
        const int wanted = panel_->sizeHint().height();
        const int bottom = area.bottom() - KeyboardInset::instance().height();
        // A list too long for the room below its anchor moves up until it
        // fits, no further than the top.
        if (box.top() + wanted > bottom) {
            box.moveTop(qMax(area.top(), bottom - wanted));
        }
        // In a 600-high area without keyboard, a list of 200 anchored at 500 moves up to 399 and
        // fits. With a keyboard of 450 the top stops at 0 and the height is cut to 149.
        const int room = qMax(0, bottom - box.top());
        box.setHeight(qMin(wanted, room));
        panel_->setGeometry(box);
        break;
    }
    }
}

void ModalOverlay::paintEvent(QPaintEvent*) {
    if (options_.dim.alpha() == 0) {
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), options_.dim);
}

void ModalOverlay::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Presses on the panel arrive here only when no widget inside took them, so a drag begins on
    // its passive parts.
    if (panel_->geometry().contains(at)) {
        if (options_.dragToClose) {
            dragStart_ = at.y();
        }
        event->accept();
        return;
    }
    event->accept();
    if (options_.dismissible) {
        finish();
    }
}

void ModalOverlay::mouseMoveEvent(QMouseEvent* event) {
    if (!dragStart_) {
        return;
    }
    // Positions are relative to the overlay, which stays still while the panel moves. The lower
    // limit of 0 keeps the sheet from rising above its resting place.
    dragOffset_ = qMax(0, qRound(event->position().y()) - *dragStart_);
    placePanel();
}

void ModalOverlay::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragStart_) {
        return;
    }
    dragStart_.reset();
    // A 520-high sheet closes from an offset of 131; at 130 or less it returns to rest. This does
    // not depend on dismissible.
    const bool farEnough = dragOffset_ > panel_->height() / 4;
    dragOffset_ = 0;
    event->accept();
    if (farEnough) {
        finish();
    } else {
        placePanel();
    }
}

void ModalOverlay::keyPressEvent(QKeyEvent* event) {
    if (options_.answerKeys) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            finish(true);
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            finish(false);
            return;
        }
    }
    // Keys stop here: nothing behind a modal layer hears them.
    event->accept();
}

bool ModalOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == screen_ && event->type() == QEvent::Resize) {
        // A layout request means the content may want another size. Bottom sheets are left out
        // because their height comes from the screen alone.
        placePanel();
    } else if (watched == panel_ && event->type() == QEvent::LayoutRequest &&
               options_.placement != Placement::Bottom) {
        placePanel();
    }
    return QWidget::eventFilter(watched, event);
}

bool ModalOverlay::focusNextPrevChild(bool next) {
    // Tab cycles inside the layer and never reaches what lies behind it.
    QWidget* start = focusWidget() ? focusWidget() : this;
    // The focus chain is a ring through the whole window, so the walk ends when it is back at
    // start; continue also goes through that test.
    QWidget* candidate = start;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (candidate != this && !isAncestorOf(candidate)) {
            continue;
        }
        if (candidate->isVisible() && candidate->isEnabled() &&
            (candidate->focusPolicy() & Qt::TabFocus)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (candidate != start);
    // True even when no other widget was found, so that Qt treats the Tab as handled.
    return true;
}

#include "modal_overlay.moc"
