/*
 * Draws the title itself and positions its child widgets by hand, with no layout involved. The
 * setters store their value and ask for a repaint; those that change widgets also call
 * placeChildren, as does each resize. Size hints drive the geometry: sideWidth measures the
 * buttons, titleRect takes the room left between them, and titleScale compares that room with the
 * text's width for painting.
 */
#include "page/app_bar.h"

#include "style/zelvo_colors.h"
#include "style/zelvo_style.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {
constexpr int sidePadding = 4;
constexpr int titleGap = 16;
} // namespace

AppBar::AppBar(QWidget* parent)
    : QWidget(parent), colour_(QColor::fromRgba(ZelvoColors::background)) {
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void AppBar::setLeading(QWidget* leading) {
    // Passing the widget already in place keeps it. A replaced one goes through deleteLater, so a
    // button can trigger its own replacement from its click handler.
    if (leading_ && leading_ != leading) {
        leading_->deleteLater();
    }
    leading_ = leading;
    if (leading_) {
        leading_->setParent(this);
        leading_->show();
    }
    placeChildren();
    update();
}

void AppBar::setTitle(const QString& text) {
    title_ = text;
    update();
}

void AppBar::setActions(const QList<QWidget*>& actions) {
    for (const QPointer<QWidget>& old : std::as_const(actions_)) {
        // Actions that appear in the new list too are kept; only dropped ones are deleted. The
        // QPointer skips those already destroyed elsewhere.
        if (old && !actions.contains(old.data())) {
            old->deleteLater();
        }
    }
    actions_.clear();
    for (QWidget* action : actions) {
        action->setParent(this);
        action->show();
        actions_.append(action);
    }
    placeChildren();
    update();
}

QList<QWidget*> AppBar::actions() const {
    QList<QWidget*> result;
    for (const QPointer<QWidget>& action : actions_) {
        if (action) {
            result.append(action);
        }
    }
    return result;
}

void AppBar::setColour(const QColor& colour) {
    colour_ = colour;
    update();
}

int AppBar::sideWidth() const {
    int leadingWidth = leading_ ? leading_->sizeHint().width() : 0;
    int actionsWidth = 0;
    for (QWidget* action : actions()) {
        actionsWidth += action->sizeHint().width();
    }
    // With a leading button 48 wide and two actions of 48 each, the result is 4 + max(48, 96) =
    // 100.
    return sidePadding + qMax(leadingWidth, actionsWidth);
}

QRectF AppBar::titleRect() const {
    // Centred on the bar: the wider of the two sides is kept free on both.
    const qreal side = sideWidth() + titleGap;
    // For a side width of 100 on a bar 400 wide, each side reserves 116 and the title gets 168.
    // The lower bound of 0 keeps a narrow bar from yielding a negative width.
    return QRectF(side, 0, qMax<qreal>(0, width() - 2 * side), height());
}

qreal AppBar::titleScale() const {
    const qreal needed =
        QFontMetricsF(ZelvoStyle::font(ZelvoStyle::pageTitle)).horizontalAdvance(title_);
    const qreal room = titleRect().width();
    // A title that fits, an empty one included, keeps its size. One needing 210 in a room of 168
    // is drawn at 0.8.
    if (needed <= room || needed <= 0) {
        return 1.0;
    }
    return room / needed;
}

QSize AppBar::sizeHint() const {
    return QSize(2 * sideWidth(), barHeight);
}

void AppBar::placeChildren() {
    if (leading_) {
        const QSize size = leading_->sizeHint();
        leading_->setGeometry(sidePadding, (height() - size.height()) / 2, size.width(),
                              size.height());
    }
    int right = width() - sidePadding;
    const QList<QWidget*> current = actions();
    // Runs from the last action to the first, moving the right edge leftwards, so the list reads
    // left to right on screen and its last action ends at the side padding.
    for (auto it = current.crbegin(); it != current.crend(); ++it) {
        const QSize size = (*it)->sizeHint();
        right -= size.width();
        (*it)->setGeometry(right, (height() - size.height()) / 2, size.width(), size.height());
    }
}

void AppBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

void AppBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colour_);
    if (title_.isEmpty()) {
        return;
    }
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF room = titleRect();
    const qreal scale = titleScale();
    painter.setFont(ZelvoStyle::font(ZelvoStyle::pageTitle));
    painter.setPen(ZelvoStyle::colour(ZelvoStyle::pageTitle));
    painter.translate(room.center());
    painter.scale(scale, scale);
    // The painter now scales about the centre of the room, so the rectangle is enlarged by the
    // inverse: a room of 168 at scale 0.8 becomes 210 units wide, from -105 to 105, which holds
    // the full text.
    const QRectF unscaled(-room.width() / (2 * scale), -room.height() / (2 * scale),
                          room.width() / scale, room.height() / scale);
    painter.drawText(unscaled, Qt::AlignCenter | Qt::TextSingleLine, title_);
}
