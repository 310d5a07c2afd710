/*
 * Paints a white widget of fixed size that serves as the screen for one content widget. The
 * constructor marks it through ScreenArea, and both setContent and resizeEvent stretch the content
 * over the whole rectangle. The bezel lies outside that rectangle, so the surrounding widget has
 * to paint it.
 */
#include "screen_frame.h"

#include "page/screen_area.h"
#include "style/zelvo_colors.h"

#include <QPainter>

ScreenFrame::ScreenFrame(QSize size, QWidget* parent) : QWidget(parent) {
    setFixedSize(size);
    ScreenArea::mark(this);
}

void ScreenFrame::setContent(QWidget* content) {
    content_ = content;
    content_->setParent(this);
    content_->setGeometry(rect());
    // setParent hides a widget, so it must be shown again explicitly.
    content_->show();
}

void ScreenFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (content_) {
        content_->setGeometry(rect());
    }
}

void ScreenFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(ZelvoColors::white));
}

void ScreenFrame::paintBezel(QPainter& painter, const QRect& screen) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(ZelvoColors::fontGray), 3));
    painter.setBrush(Qt::NoBrush);
    // Moved out by 2 with a pen 3 wide, the straight edges cover 0.5 to 3.5 outside the screen and
    // leave its content untouched.
    painter.drawRoundedRect(QRectF(screen).adjusted(-2, -2, 2, 2), 4, 4);
    painter.restore();
}
