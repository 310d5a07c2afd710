/*
 * Draws a round raised button with an icon and runs its action on a click. Entering and leaving
 * with the pointer flips one flag, from which faceColour picks the face at the next paint. The
 * widget is a square larger than the face, so faceRect gives the position for painting and
 * hitButton narrows the clickable area to the circle.
 */
#include "controls/zelvo_icon_button.h"

#include "style/emboss_painter.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_icons.h"

#include <QPainter>

ZelvoIconButton::ZelvoIconButton(QString iconPath, std::function<void()> action,
                                 std::optional<QColor> iconColour, QWidget* parent)
    : QAbstractButton(parent), iconPath_(std::move(iconPath)), action_(std::move(action)),
      iconColour_(iconColour) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    // The overhang counts on both sides: 30 + 2 × 6 makes a widget of 42 × 42.
    setFixedSize(faceSize + 2 * overhang, faceSize + 2 * overhang);
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_) {
            action_();
        }
    });
}

QRectF ZelvoIconButton::faceRect() const {
    return QRectF(overhang, overhang, faceSize, faceSize);
}

QColor ZelvoIconButton::faceColour() const {
    return hovered_ ? ZelvoColors::withOpacity(ZelvoColors::inactive, 0.3)
                    : QColor::fromRgba(ZelvoColors::background);
}

// The face rectangle comes from the caller, while the colour still follows this button's hover
// state. The shadows are derived from the plain background, so they stay the same when the face
// changes under the pointer.
void ZelvoIconButton::paintFace(QPainter& painter, const QRectF& face) const {
    EmbossPainter emboss;
    emboss.face = faceColour();
    emboss.radius = 25;
    // The round button scales every component alike, without the blue rule.
    emboss.shadows = EmbossPainter::raisedShadows(ZelvoColors::background, false);
    emboss.paint(painter, face);
    QRectF icon(0, 0, iconSize, iconSize);
    icon.moveCenter(face.center());
    ZelvoIcons::paint(painter, icon, iconPath_, iconColour_);
}

void ZelvoIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintFace(painter, faceRect());
}

void ZelvoIconButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ZelvoIconButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

bool ZelvoIconButton::hitButton(const QPoint& pos) const {
    const QPointF offset = QPointF(pos) - faceRect().center();
    // Compares squared distances, which saves a root. The limit is 30 × 30 / 4 = 225 around the
    // centre (21, 21): the point (31, 31) gives 200 and hits, (33, 33) gives 288 and misses.
    return offset.x() * offset.x() + offset.y() * offset.y() <= faceSize * faceSize / 4.0;
}
