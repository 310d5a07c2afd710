/*
 * Makes the label, the divider and the period pill for tile bodies, coloured through palettes and
 * the pill's look.
 */
#include "tiles/tile_parts.h"

#include "style/zelvo_colors.h"
#include "style/zelvo_style.h"
#include "tiles/tile_pill.h"

#include <QLabel>

#include <algorithm>

namespace TileParts {

QLabel* text(const QFont& font, QRgb colour, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFont(font);
    // palette() gives read access only, so a copy is changed and set back; its other colours stay
    // as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    label->setPalette(palette);
    return label;
}

QWidget* divider(Qt::Orientation orientation, QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("divider"));
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(ZelvoColors::lightGray));
    line->setPalette(palette);
    // Only the thickness is fixed; the length is left to the layout that holds the line.
    if (orientation == Qt::Horizontal) {
        line->setFixedHeight(1);
    } else {
        line->setFixedWidth(1);
    }
    return line;
}

TilePill* periodPill(const QString& text, int screenWidth, QWidget* parent) {
    // At a width of 1280 the pill gets side insets of 5 and size 11 (10.67 rounded), at 1920
    // insets of 10 and size 16.
    const int inset = screenWidth < 1300 ? 5 : 10;
    const int size = std::max(1, qRound(screenWidth / 120.0));
    auto* pill = new TilePill(
        text,
        {ZelvoStyle::font({size, QFont::Medium}), QColor::fromRgba(ZelvoStyle::themeTextColour),
         QColor::fromRgba(ZelvoColors::background), QMargins(inset, 2, inset, 2)},
        parent);
    pill->setObjectName(QStringLiteral("period"));
    return pill;
}

} // namespace TileParts
