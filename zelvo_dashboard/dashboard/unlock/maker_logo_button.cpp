#include "dashboard/unlock/maker_logo_button.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>

MakerLogoButton::MakerLogoButton(QWidget* parent) : QWidget(parent), logo_(QString(asset)) {
    hold_.setSingleShot(true);
    connect(&hold_, &QTimer::timeout, this, &MakerLogoButton::longPressed);
}

void MakerLogoButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF drawn = QSizeF(logo_.size()).scaled(size(), Qt::KeepAspectRatio);
    painter.drawImage(
        QRectF(QPointF(rect().center()) - QPointF(drawn.width() / 2, drawn.height() / 2), drawn),
        logo_);
}

void MakerLogoButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        hold_.start(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    }
    event->accept();
}

void MakerLogoButton::mouseReleaseEvent(QMouseEvent* event) {
    hold_.stop();
    event->accept();
}
