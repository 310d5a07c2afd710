/*
 * Paints an icon in a button without a face and runs a stored action on each click. The widget's
 * fixed size is worked out from the icon, with padding and then margin around it; iconRect takes
 * the same two off again to find where to paint. A press starts the ripple at the touched point
 * before the base class handles it, which later yields the click.
 */
#include "controls/std_icon_button.h"

#include "style/ink_ripple.h"
#include "style/zelvo_icons.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

StdIconButton::StdIconButton(QString iconPath, std::function<void()> action, Options options,
                             QWidget* parent)
    : QAbstractButton(parent), iconPath_(std::move(iconPath)), action_(std::move(action)),
      options_(options), ripple_(new InkRipple(this, QColor(0, 0, 0, 0x1F))) {
    // A tap leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_) {
            action_();
        }
    });
}

void StdIconButton::setIconPath(const QString& path) {
    iconPath_ = path;
    // Another icon may have other proportions, so the fixed size is worked out again.
    setFixedSize(sizeHint());
    update();
}

void StdIconButton::setColour(std::optional<QColor> colour) {
    options_.colour = colour;
    update();
}

QSize StdIconButton::sizeHint() const {
    const QSize icon = ZelvoIcons::size(iconPath_, {}, options_.width).toSize();
    return icon.grownBy(options_.padding).grownBy(options_.margin);
}

QRectF StdIconButton::iconRect() const {
    return QRectF(rect().marginsRemoved(options_.margin).marginsRemoved(options_.padding));
}

void StdIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ZelvoIcons::paint(painter, iconRect(), iconPath_, options_.colour);
    const QRectF area(rect().marginsRemoved(options_.margin));
    QPainterPath circle;
    // Half the longer side: an area of 40 by 40 gives a radius of 20.
    const qreal radius = qMax(area.width(), area.height()) / 2;
    circle.addEllipse(area.center(), radius, radius);
    ripple_->paint(painter, circle);
}

void StdIconButton::mousePressEvent(QMouseEvent* event) {
    ripple_->start(event->position());
    QAbstractButton::mousePressEvent(event);
}
