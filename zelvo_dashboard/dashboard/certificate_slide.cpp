/*
 * Draws one picture centred, scaled to fit with its proportions kept, and nothing at all for a
 * null image.
 */
#include "dashboard/certificate_slide.h"

#include <QPainter>

CertificateSlide::CertificateSlide(QImage image, QWidget* parent)
    : QWidget(parent), image_(std::move(image)) {}

void CertificateSlide::paintEvent(QPaintEvent*) {
    if (image_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = QRectF(rect()).adjusted(sideSpace, 0, -sideSpace, 0);
    // A widget of 416x300 leaves an area of 400x300; a picture of 800x400 becomes 400x200 and is
    // drawn at (8, 50).
    QSizeF drawn = QSizeF(image_.size()).scaled(area.size(), Qt::KeepAspectRatio);
    const QRectF target(area.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
    painter.drawImage(target, image_);
}
