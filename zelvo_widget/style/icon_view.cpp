/*
 * Shows one drawing at a fixed size that ZelvoIcons derives from the path and the wanted height
 * and width. Changing the icon sets the size anew, as drawings differ in shape; changing the
 * colour only repaints.
 */
#include "style/icon_view.h"

#include "style/zelvo_icons.h"

#include <QPainter>

IconView::IconView(QString assetPath, std::optional<QColor> colour, std::optional<qreal> height,
                   std::optional<qreal> width, QWidget* parent)
    : QWidget(parent), assetPath_(std::move(assetPath)), colour_(colour), height_(height),
      width_(width) {
    // Clicks go to the widget beneath the icon.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
}

void IconView::setIcon(const QString& assetPath) {
    assetPath_ = assetPath;
    setFixedSize(sizeHint());
    update();
}

void IconView::setColour(std::optional<QColor> colour) {
    colour_ = colour;
    update();
}

QSize IconView::sizeHint() const {
    // An icon with no size still takes one pixel.
    return ZelvoIcons::size(assetPath_, height_, width_).toSize().expandedTo(QSize(1, 1));
}

void IconView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ZelvoIcons::paint(painter, rect(), assetPath_, colour_);
}
