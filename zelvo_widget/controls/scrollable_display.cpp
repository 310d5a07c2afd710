/*
 * Runs the slideshow as a loop of timer, pictures and animation. The rhythm timer calls showNext,
 * which advances the index, renders the outgoing and incoming child into pixmaps, hides the real
 * children and starts the animation. Its ticks only move the position and ask for repaints, and
 * paintEvent draws the two pixmaps side by side. finishSlide ends every slide, whether it ran out
 * or was cut short: it drops the pixmaps and shows the child at the current index.
 */
#include "controls/scrollable_display.h"

#include "state/memory_trim.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

ScrollableDisplay::ScrollableDisplay(QList<QWidget*> children, std::chrono::milliseconds interval,
                                     std::chrono::milliseconds transition, int height,
                                     bool autoPlay, QWidget* parent)
    : QWidget(parent), height_(qMax(0, height)), autoPlay_(autoPlay), interval_(interval),
      transition_(transition), slide_(new QVariantAnimation(this)) {
    if (height_ > 0) {
        setFixedHeight(height_);
    }
    setSizePolicy(QSizePolicy::Expanding,
                  height_ > 0 ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    rhythm_.setInterval(interval_);
    connect(&rhythm_, &QTimer::timeout, this, &ScrollableDisplay::showNext);
    slide_->setStartValue(0.0);
    slide_->setEndValue(1.0);
    slide_->setEasingCurve(QEasingCurve::OutCubic);
    slide_->setDuration(static_cast<int>(qMax<qint64>(0, transition_.count())));
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& position) {
        position_ = position.toReal();
        // The position follows every tick, but a repaint waits until frameInterval has passed:
        // with ticks every 16 ms, those at 16 and 32 ms after a frame are skipped and the one at
        // 48 ms is drawn. Position 1 is exempt, so the end of the slide is not dropped.
        if (!lastFrame_.isValid() || lastFrame_.elapsed() >= frameInterval.count() ||
            position_ >= 1) {
            lastFrame_.start();
            update();
        }
    });
    connect(slide_, &QVariantAnimation::finished, this, &ScrollableDisplay::finishSlide);
    setChildren(std::move(children));
}

void ScrollableDisplay::setChildren(QList<QWidget*> children) {
    children.removeAll(nullptr);
    // Compared before children_ is replaced below; afterwards the old count is gone.
    const bool sameCount = children.size() == children_.size();
    for (QWidget* old : std::as_const(children_)) {
        if (!children.contains(old)) {
            // Later: the old child may be the one whose event led here.
            old->hide();
            old->deleteLater();
        }
    }
    children_ = std::move(children);
    for (QWidget* child : std::as_const(children_)) {
        // setParent hides a widget even when the parent stays the same, so children already here
        // are left alone. New ones become visible through showOnly.
        if (child->parentWidget() != this) {
            child->setParent(this);
        }
        child->setGeometry(rect());
    }
    if (!sameCount) {
        // With index 4 and three new children this gives 2; with an empty list the inner qMax
        // turns -1 into 0, so the index never goes negative.
        index_ = qBound(0, index_, qMax(0, static_cast<int>(children_.size()) - 1));
        from_ = index_;
        finishSlide();
    } else if (isSliding()) {
        // The running slide keeps its position and goes on with pictures of the new children.
        takePictures();
        showOnly(-1);
    } else {
        showOnly(index_);
    }
    followRhythm();
}

void ScrollableDisplay::setAutoPlay(bool on) {
    autoPlay_ = on;
    followRhythm();
}

void ScrollableDisplay::setInterval(std::chrono::milliseconds interval) {
    interval_ = interval;
    rhythm_.setInterval(interval_);
}

void ScrollableDisplay::setTransition(std::chrono::milliseconds transition) {
    transition_ = transition;
    slide_->setDuration(static_cast<int>(qMax<qint64>(0, transition_.count())));
}

bool ScrollableDisplay::isSliding() const {
    return slide_->state() != QAbstractAnimation::Stopped;
}

void ScrollableDisplay::followRhythm() {
    if (!autoPlay_ || children_.size() < 2) {
        rhythm_.stop();
    } else if (!rhythm_.isActive()) {
        // Starting an active QTimer would begin its interval again, so frequent rebuilds could put
        // off the next slide indefinitely.
        rhythm_.start();
    }
}

void ScrollableDisplay::showNext() {
    if (children_.size() < 2) {
        return;
    }
    // A slide still running, as when the interval is shorter than the transition, is completed
    // first, so the next one starts from the child that was sliding in.
    if (isSliding()) {
        finishSlide();
    }
    from_ = index_;
    index_ = (index_ + 1) % static_cast<int>(children_.size());
    Q_EMIT currentChanged(index_);
    if (!isVisible() || transition_.count() <= 0 || width() <= 0 || height() <= 0) {
        showOnly(index_);
        return;
    }
    takePictures();
    // No child has index -1, so this hides them all and leaves the area to paintEvent.
    showOnly(-1);
    position_ = 0;
    // An invalid timer lets the first tick of the new slide repaint without waiting.
    lastFrame_.invalidate();
    slide_->start();
}

void ScrollableDisplay::finishSlide() {
    slide_->stop();
    if (hasSlidePictures()) {
        // The pictures leave holes in the heap that would stay resident.
        MemoryTrim::soon();
    }
    outgoing_ = QPixmap();
    incoming_ = QPixmap();
    // Without pictures paintEvent draws nothing, so Qt must again paint what lies beneath, or the
    // last frame would stay on the screen.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    position_ = 0;
    showOnly(index_);
    update();
}

void ScrollableDisplay::takePictures() {
    const QPixmap beneath = background();
    outgoing_ = picture(children_.value(from_), beneath);
    incoming_ = picture(children_.value(index_), beneath);
    // The pictures hold what lies beneath: a frame repaints this display
    // alone, not the page under it.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

QPixmap ScrollableDisplay::background() const {
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap(size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    // Each widget above, outermost first, paints its own part of the place.
    QList<QWidget*> above;
    for (QWidget* widget = parentWidget(); widget != nullptr;
         widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        above.prepend(widget);
    }
    for (QWidget* widget : std::as_const(above)) {
        // This display's rectangle in the ancestor's coordinates. DrawChildren is not among the
        // flags, so neither siblings nor the slides themselves get into the background.
        const QRect place(mapTo(widget, QPoint()), size());
        widget->render(&pixmap, QPoint(), QRegion(place), backgroundAsOnScreen(widget));
    }
    return pixmap;
}

QPixmap ScrollableDisplay::picture(QWidget* child, const QPixmap& beneath) const {
    if (!child) {
        return {};
    }
    // Each child is drawn on its own copy; on a shared one the outgoing child would show through
    // the incoming one.
    QPixmap pixmap = beneath.copy();
    child->render(&pixmap, QPoint(), QRegion(),
                  backgroundAsOnScreen(child) | QWidget::DrawChildren);
    return pixmap;
}

QWidget::RenderFlags ScrollableDisplay::backgroundAsOnScreen(const QWidget* widget) {
    // On the screen only a window or a widget that fills its background
    // paints one; a picture of any other shows what lies beneath.
    return widget->isWindow() || widget->autoFillBackground() ? QWidget::DrawWindowBackground
                                                              : QWidget::RenderFlags();
}

void ScrollableDisplay::showOnly(int index) {
    for (int at = 0; at < children_.size(); ++at) {
        children_[at]->setVisible(at == index);
    }
}

QSize ScrollableDisplay::sizeHint() const {
    const QWidget* current = children_.value(index_);
    const int width = current ? current->sizeHint().width() : 0;
    return {qMax(0, width), height_ > 0 ? height_ : (current ? current->sizeHint().height() : 0)};
}

QSize ScrollableDisplay::minimumSizeHint() const {
    return {0, height_};
}

void ScrollableDisplay::paintEvent(QPaintEvent*) {
    if (!hasSlidePictures()) {
        return;
    }
    // Whole pixels: the pictures are copied, never resampled.
    const int offset = qRound(position_ * width());
    QPainter painter(this);
    // At width 400 and position 0.25 the offset is 100: the outgoing picture starts at -100 and
    // the incoming one at 300. Together they cover the full width at every offset, as
    // WA_OpaquePaintEvent requires.
    painter.drawPixmap(-offset, 0, outgoing_);
    painter.drawPixmap(width() - offset, 0, incoming_);
}

void ScrollableDisplay::resizeEvent(QResizeEvent* event) {
    for (QWidget* child : std::as_const(children_)) {
        child->setGeometry(rect());
    }
    if (isSliding()) {
        // The pictures have the old size and would no longer fill the display.
        takePictures();
    }
    QWidget::resizeEvent(event);
}

void ScrollableDisplay::hideEvent(QHideEvent* event) {
    // The rhythm runs on while hidden; showNext then switches children without a slide.
    if (isSliding()) {
        finishSlide();
    }
    QWidget::hideEvent(event);
}

// Drags on the display end here, so that nothing around it moves either.
void ScrollableDisplay::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void ScrollableDisplay::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

void ScrollableDisplay::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}
