/*
 * Draws a picture from a byte cell in a rounded box, or a placeholder word when decoding gives no
 * image. A change of the cell decodes the bytes into shown_ and asks for a repaint; painting only
 * reads shown_.
 */
#include "settings/building/image_select_box.h"

#include "style/bounded_image.h"
#include "style/words.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_style.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

ImageSelectBox::ImageSelectBox(std::shared_ptr<StateCell<QByteArray>> image, QString placeholderKey,
                               QSize size, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), image_(std::move(image)), placeholderKey_(std::move(placeholderKey)),
      size_(size), onTap_(std::move(onTap)) {
    setFixedHeight(size.height());
    setMaximumWidth(size.width());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    image_->watch(this, [this] {
        decode();
        update();
    });
    // The watcher serves later changes; this call prepares the value the cell already holds for
    // the first paint.
    decode();
}

QString ImageSelectBox::placeholder() const {
    return word(placeholderKey_);
}

void ImageSelectBox::decode() {
    // Decoded once per change, not on every paint, and no larger than the
    // box: the box never grows past its size.
    shown_ = BoundedImage::decode(image_->value(), size_ * devicePixelRatioF());
}

void ImageSelectBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Half a pixel inwards, so that the outline, one pixel wide, is not cut off at the widget's
    // edge.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(area, radius, radius);
    painter.fillPath(outline, QColor::fromRgba(ZelvoColors::inputArea));
    if (shown_.isNull()) {
        painter.setFont(ZelvoStyle::font(ZelvoStyle::std));
        painter.setPen(QColor::fromRgba(ZelvoColors::fontGray));
        painter.drawText(area.adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap,
                         placeholder());
    } else {
        const QRectF inner = area.adjusted(4, 4, -4, -4);
        // A 400x200 picture in an inner area of 111x71 becomes 111x55.5 and is centred. Smaller
        // pictures are enlarged the same way.
        QSizeF fitted = QSizeF(shown_.size()).scaled(inner.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), fitted);
        target.moveCenter(inner.center());
        painter.drawImage(target, shown_);
    }
    painter.setPen(QPen(QColor::fromRgba(ZelvoColors::inactive), 1));
    painter.drawPath(outline);
}

void ImageSelectBox::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the box cancels the tap, and an empty callback is skipped, since calling
    // it would throw.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        onTap_) {
        onTap_();
    }
}
