/*
 * Paints one already decoded picture, centred at its own size.
 */
#include "dashboard/footer/certificate_slide.h"

#include <QPainter>

CertificateSlide::CertificateSlide(QImage image, QWidget* parent)
    : QWidget(parent), image_(std::move(image)) {}

void CertificateSlide::setImage(QImage image) {
    image_ = std::move(image);
    update();
}

void CertificateSlide::paintEvent(QPaintEvent*) {
    if (image_.isNull()) {
        return;
    }
    QPainter painter(this);
    const QRectF area = QRectF(rect()).adjusted(sideSpace, 0, -sideSpace, 0);
    const QSizeF drawn = image_.deviceIndependentSize();
    // Half of the device independent size: 400 pixels at ratio 2 are drawn 200 wide, so the left
    // edge lies 100 before the centre.
    painter.drawImage(area.center() - QPointF(drawn.width() / 2, drawn.height() / 2), image_);
}
