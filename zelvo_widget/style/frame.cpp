/*
 * Paints an embossed panel behind a vertical layout and keeps its width in step with the screen. A
 * frame without a width looks up its ScreenArea on each show, watches that widget through an event
 * filter and stores its width in screenWidth_, from which sizeHint() derives its own. Shows and
 * screen resizes both go through followScreenWidth(), which asks for a new layout only when the
 * width has changed.
 */
#include "style/frame.h"

#include "page/screen_area.h"
#include "style/emboss_painter.h"
#include "style/zelvo_colors.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

Frame::Frame(QList<QWidget*> children, Options options, QWidget* parent)
    : QWidget(parent), options_(options), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(options_.margin + options_.padding);
    layout_->setSpacing(0);
    for (QWidget* child : children) {
        addChild(child);
    }
    if (options_.width) {
        // The width covers the panel with its padding; the margins come on top, so 200 with
        // margins of 8 makes 216.
        setFixedWidth(*options_.width + options_.margin.left() + options_.margin.right());
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void Frame::addChild(QWidget* child) {
    layout_->addWidget(child);
}

QRectF Frame::panelRect() const {
    return QRectF(rect().marginsRemoved(options_.margin));
}

void Frame::paintPanel(QPainter& painter, const QRectF& panel, bool concave) {
    EmbossPainter emboss;
    emboss.radius = radius;
    if (concave) {
        // The face is translucent, so the shadows painted beneath it show through a little.
        emboss.face = ZelvoColors::withOpacity(ZelvoColors::background, 0.8);
        emboss.shadows = EmbossPainter::sunkenShadows(ZelvoColors::background);
    } else {
        emboss.face = QColor::fromRgba(ZelvoColors::background);
        emboss.shadows = EmbossPainter::raisedShadows(ZelvoColors::background);
    }
    emboss.paint(painter, panel);
}

void Frame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintPanel(painter, panelRect(), options_.concave);
}

void Frame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    followScreenWidth();
}

void Frame::followScreenWidth() {
    if (options_.width) {
        return;
    }
    // The frame may sit under another screen than at the last show, so the filter moves along with
    // it.
    QWidget* screen = ScreenArea::of(this);
    if (screen != screen_) {
        if (screen_) {
            screen_->removeEventFilter(this);
        }
        screen_ = screen;
        if (screen_ && screen_ != this) {
            screen_->installEventFilter(this);
        }
    }
    const int width = screen_ && screen_ != this ? screen_->width() : 0;
    if (width != screenWidth_) {
        screenWidth_ = width;
        updateGeometry();
    }
}

QSize Frame::sizeHint() const {
    QSize hint = QWidget::sizeHint();
    const int margins = options_.margin.left() + options_.margin.right();
    if (options_.width) {
        hint.setWidth(*options_.width + margins);
    } else if (screenWidth_ > 0) {
        // A screen 1000 wide gives a panel of 900 and, with margins of 8, a hint of 916.
        hint.setWidth(qRound(screenWidth_ * 0.9) + margins);
    }
    return hint;
}

bool Frame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == screen_ && event->type() == QEvent::Resize) {
        followScreenWidth();
    }
    return QWidget::eventFilter(watched, event);
}
