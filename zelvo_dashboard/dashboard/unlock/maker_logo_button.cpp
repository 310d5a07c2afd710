#include "dashboard/unlock/maker_logo_button.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>

MakerLogoButton::MakerLogoButton(QWidget* parent) : QWidget(parent) {
    hold_.setSingleShot(true);
    connect(&hold_, &QTimer::timeout, this, &MakerLogoButton::longPressed);
}

void MakerLogoButton::paintEvent(QPaintEvent*) {
    // Decoded at the size it is drawn: the asset is many times larger.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (logoFor_ != pixels) {
        QImageReader reader{QString(asset)};
        reader.setScaledSize(reader.size().scaled(pixels, Qt::KeepAspectRatio));
        logo_ = reader.read();
        logo_.setDevicePixelRatio(ratio);
        logoFor_ = pixels;
    }
    const QSizeF drawn = logo_.deviceIndependentSize();
    QPainter painter(this);
    painter.drawImage(QPointF(rect().center()) - QPointF(drawn.width() / 2, drawn.height() / 2),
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
