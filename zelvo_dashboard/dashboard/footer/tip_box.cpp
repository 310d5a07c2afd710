/*
 * Paints a tip as a rounded card: the upper fifth holds the icon and the title, the rest the
 * message. paintEvent() derives both text areas from the card's size and calls fit() when they
 * differ from the areas last fitted. fit() stores the font sizes and the shortened texts in
 * fitted_, from which the texts are then painted. The tip is set once, at construction, so the
 * areas alone tell whether the stored result still holds.
 */
#include "dashboard/footer/tip_box.h"

#include "style/zelvo_colors.h"
#include "style/zelvo_icons.h"
#include "style/zelvo_style.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace {

constexpr qreal border = 2;
constexpr qreal radius = 20;

QFont sized(const ZelvoStyle::TextStyle& style, int size) {
    return ZelvoStyle::font(style.withSize(size));
}

} // namespace

TipBox::TipBox(Tip tip, QWidget* parent) : QWidget(parent), tip_(std::move(tip)) {}

QString TipBox::iconPath(const QString& key) {
    const IconTable& scenes = ZelvoIcons::sceneIconMap();
    return scenes.contains(key) ? scenes.value(key)
                                : ZelvoIcons::path(QStringLiteral("default_scene.svg"));
}

int TipBox::messageFontSize(const QString& message, const QSizeF& area) {
    // Tries 22 down to 13. Size 12 is returned untested, so at that size the message may still be
    // too long, which shownMessage() deals with.
    for (int size = messageSize; size > smallestSize; --size) {
        const QFontMetricsF metrics(sized(ZelvoStyle::dlgMessage, size));
        const QRectF needed = metrics.boundingRect(QRectF(QPointF(0, 0), area),
                                                   Qt::AlignCenter | Qt::TextWordWrap, message);
        // The width is checked as well because a single word wider than the area cannot be wrapped
        // and makes the needed rectangle wider.
        if (needed.height() <= area.height() && needed.width() <= area.width() &&
            needed.height() <= metrics.lineSpacing() * messageLines) {
            return size;
        }
    }
    return smallestSize;
}

QString TipBox::shownMessage(const QString& message, const QSizeF& area) {
    const QFont font = sized(ZelvoStyle::dlgMessage, messageFontSize(message, area));
    QTextLayout layout(message, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    int lastStart = -1;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(area.width());
        // The count passes the limit before lastStart is set, so on a message of 13 or more lines
        // lastStart stays at the beginning of the 12th.
        if (++lines > messageLines) {
            break;
        }
        lastStart = line.textStart();
    }
    layout.endLayout();
    if (lines <= messageLines) {
        return message;
    }
    // The last line takes what is left, cut with an ellipsis.
    return message.left(lastStart) +
           QFontMetricsF(font).elidedText(message.mid(lastStart), Qt::ElideRight, area.width());
}

void TipBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor grey = QColor::fromRgba(ZelvoColors::lightGray);
    // A pen paints half its width to either side of the outline; moving the outline in by that
    // half keeps the border inside the widget.
    const QRectF card =
        QRectF(contentsRect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    painter.setPen(QPen(grey, border));
    painter.setBrush(QColor::fromRgba(ZelvoColors::white));
    painter.drawRoundedRect(card, radius, radius);

    const qreal inset = radius / 2;
    const qreal top = card.height() / 5;
    // The icon grows with the card's width: 24 on a card 225 wide, 48 on one 450 wide.
    const qreal iconWidth = card.width() / 225.0 * 24;
    const QRectF iconRect(card.left() + inset, card.top() + (top - iconWidth) / 2, iconWidth,
                          iconWidth);
    ZelvoIcons::paint(painter, iconRect, iconPath(tip_.icon),
                      QColor::fromRgba(ZelvoColors::active));

    const QRectF titleRect(iconRect.right() + inset / 2, card.top(),
                           card.right() - inset - iconRect.right() - inset / 2, top);
    // On a card of 300 by 200 the title line is 40 high and the inset 10, which leaves the message
    // 280 by 140.
    const QRectF messageRect(card.left() + inset, card.top() + top + inset,
                             card.width() - 2 * inset, card.height() - top - 2 * inset);
    // Fitting the texts lays them out at several sizes: once per card size.
    if (fitted_.title != titleRect.size() || fitted_.message != messageRect.size()) {
        // fitted_ starts with areas of -1 by -1, so the first paint comes here too.
        fit(titleRect.size(), messageRect.size());
    }

    const QFont title = sized(ZelvoStyle::title, fitted_.titleFont);
    painter.setFont(title);
    painter.setPen(ZelvoStyle::colour(ZelvoStyle::title));
    painter.drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft, fitted_.titleText);

    painter.setPen(QPen(grey, border));
    painter.drawLine(QPointF(card.left(), card.top() + top),
                     QPointF(card.right(), card.top() + top));

    painter.setFont(sized(ZelvoStyle::dlgMessage, fitted_.messageFont));
    painter.setPen(ZelvoStyle::colour(ZelvoStyle::dlgMessage));
    // At the smallest size the lines may still be higher than the area; the clip keeps them off
    // the title line and the border.
    painter.setClipRect(messageRect);
    painter.drawText(messageRect, Qt::AlignCenter | Qt::TextWordWrap, fitted_.messageText);
}

void TipBox::fit(const QSizeF& titleArea, const QSizeF& messageArea) {
    fitted_.title = titleArea;
    fitted_.message = messageArea;
    // The title takes the largest size that fits its line, then an ellipsis.
    int titleFont = titleSize;
    while (titleFont > smallestSize &&
           QFontMetricsF(sized(ZelvoStyle::title, titleFont)).horizontalAdvance(tip_.title) >
               titleArea.width()) {
        --titleFont;
    }
    fitted_.titleFont = titleFont;
    // A title that fits comes back unchanged. On a very narrow card the area's width can be
    // negative, hence the lower bound of 0.
    fitted_.titleText =
        QFontMetricsF(sized(ZelvoStyle::title, titleFont))
            .elidedText(tip_.title, Qt::ElideRight, std::max<qreal>(titleArea.width(), 0));
    // Both calls need the same area: shownMessage() works out the font size again for itself, and
    // its cut suits the painted font only if the two agree.
    fitted_.messageFont = messageFontSize(tip_.message, messageArea);
    fitted_.messageText = shownMessage(tip_.message, messageArea);
}
