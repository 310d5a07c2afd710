/*
 * Draws an embossed pill with a word on it and runs a stored action when the pill is clicked. The
 * presence of that action decides both the face colour and whether a press counts, so look and
 * behaviour change together in setAction. The widget is larger than the pill by the margin, and
 * painting, hit testing and the ripple all start from faceRect to agree on where the pill is.
 */
#include "controls/zelvo_button.h"

#include "style/emboss_painter.h"
#include "style/ink_ripple.h"
#include "style/words.h"
#include "style/zelvo_colors.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

void ZelvoButtonPainter::paint(QPainter& painter, const QRectF& faceRect) const {
    EmbossPainter emboss;
    emboss.face = QColor::fromRgba(face);
    emboss.radius = ZelvoButton::radius;
    if (elevation) {
        emboss.shadows = EmbossPainter::raisedShadows(face);
    }
    emboss.paint(painter, faceRect);
    painter.save();
    painter.setFont(ZelvoStyle::font(labelStyle));
    painter.setPen(ZelvoStyle::colour(labelStyle));
    // The label is cut to the full width of the face, without the padding; that counts in sizeHint
    // alone.
    painter.drawText(
        faceRect, Qt::AlignCenter | Qt::TextSingleLine,
        QFontMetrics(painter.font()).elidedText(label, Qt::ElideRight, qRound(faceRect.width())));
    painter.restore();
}

QPainterPath ZelvoButtonPainter::shape(const QRectF& faceRect) {
    QPainterPath path;
    // The corner is held to half the shorter side: a face of 100 × 30 gets 15, one of 200 × 100
    // keeps the full 40. The ripple and the hit test use this same outline.
    const qreal corner = qMin(ZelvoButton::radius, qMin(faceRect.width(), faceRect.height()) / 2);
    path.addRoundedRect(faceRect, corner, corner);
    return path;
}

ZelvoButton::ZelvoButton(QString labelKey, std::function<void()> action, Options options,
                         QWidget* parent)
    : QAbstractButton(parent), labelKey_(std::move(labelKey)), action_(std::move(action)),
      options_(options), ripple_(nullptr) {
    // The ripple has to stand out from the face, so a light face gets translucent black and a
    // darker one translucent white. The configured colour decides, not the inactive one, because a
    // button without an action starts no ripple.
    const bool lightFace =
        QColor::fromRgba(options_.color.value_or(ZelvoColors::background)).lightness() > 200;
    ripple_ = new InkRipple(this, lightFace ? QColor(0, 0, 0, 0x1F)
                                            : QColor::fromRgba(ZelvoColors::Std::white12));
    setText(word(labelKey_));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    // The action is looked up at the time of the click, so setAction needs no new connection.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_) {
            action_();
        }
    });
    // Comes after setText, because sizeHint measures the text.
    applySize();
}

void ZelvoButton::setAction(std::function<void()> action) {
    action_ = std::move(action);
    update();
}

QRgb ZelvoButton::faceColour() const {
    return action_ ? options_.color.value_or(ZelvoColors::background) : ZelvoColors::inactive;
}

QRectF ZelvoButton::faceRect() const {
    return QRectF(rect().marginsRemoved(options_.margin));
}

ZelvoButtonPainter ZelvoButton::facePainter() const {
    ZelvoButtonPainter face;
    face.face = faceColour();
    face.elevation = options_.elevation;
    face.label = text();
    face.labelStyle = options_.labelStyle.value_or(ZelvoStyle::std);
    return face;
}

QSize ZelvoButton::sizeHint() const {
    const QFontMetrics metrics(ZelvoStyle::font(options_.labelStyle.value_or(ZelvoStyle::std)));
    QSize face(metrics.horizontalAdvance(text()), metrics.height());
    face += QSize(options_.padding.left() + options_.padding.right(),
                  options_.padding.top() + options_.padding.bottom());
    // A given width or height replaces the label size with its padding, and the margin is added
    // afterwards. A width of 120 with the default margins thus makes a widget 140 wide.
    if (options_.width) {
        face.setWidth(*options_.width);
    }
    if (options_.height) {
        face.setHeight(*options_.height);
    }
    return face + QSize(options_.margin.left() + options_.margin.right(),
                        options_.margin.top() + options_.margin.bottom());
}

void ZelvoButton::applySize() {
    const QSize hint = sizeHint();
    if (options_.width) {
        setFixedWidth(hint.width());
    }
    if (options_.height) {
        setFixedHeight(hint.height());
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ZelvoButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face = faceRect();
    facePainter().paint(painter, face);
    ripple_->paint(painter, ZelvoButtonPainter::shape(face));
}

bool ZelvoButton::hitButton(const QPoint& pos) const {
    // QAbstractButton asks this during a press, a drag and a release, so letting go outside the
    // pill does not click. The margin and the cut corners do not count.
    return action_ && ZelvoButtonPainter::shape(faceRect()).contains(QPointF(pos));
}

void ZelvoButton::mousePressEvent(QMouseEvent* event) {
    // Checked before the ripple starts, so that a press beside the pill shows nothing and passes
    // on to the parent widget.
    if (!hitButton(event->position().toPoint())) {
        event->ignore();
        return;
    }
    ripple_->start(event->position());
    QAbstractButton::mousePressEvent(event);
}
