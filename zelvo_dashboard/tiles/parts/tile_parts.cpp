/*
 * Builds the small widgets of a tile body and sizes them from the screen width. Every widget is
 * created under the parent passed in, and colours go in through a palette, a paint function or the
 * widget's constructor. titleLine sets an icon, a one-line title and the pill from periodPill in a
 * row; its layout is not installed anywhere, so the caller has to add it to a layout or widget.
 */
#include "tiles/parts/tile_parts.h"

#include "controls/lines_label.h"
#include "style/decorated_box.h"
#include "style/icon_view.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_style.h"
#include "tiles/parts/tile_pill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace TileParts {

QLabel* text(const QFont& font, QRgb colour, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Texts come from the controller: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    label->setPalette(palette);
    return label;
}

QWidget* divider(Qt::Orientation orientation, QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("divider"));
    // A plain child QWidget does not fill its own background, so without this the Window colour
    // set below would not show.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(ZelvoColors::lightGray));
    line->setPalette(palette);
    if (orientation == Qt::Horizontal) {
        line->setFixedHeight(1);
    } else {
        line->setFixedWidth(1);
    }
    return line;
}

DecoratedBox* roundedBox(QWidget* parent) {
    auto* box = new DecoratedBox(parent);
    box->setDecoration([](QPainter& painter, const QRectF& rect) {
        QPainterPath path;
        path.addRoundedRect(rect, 10, 10);
        // Set before the fill, since a render hint only affects what is drawn after it.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path, QColor::fromRgba(ZelvoColors::background));
    });
    return box;
}

TilePill* periodPill(const QString& text, int screenWidth, QWidget* parent) {
    const int inset = screenWidth < 1300 ? 5 : 10;
    // A 1920 screen gives size 16, a 1300 one 10.83 and so 11. Below a width of 60 the result
    // rounds to 0, which is no valid font size, hence the floor of 1.
    const int size = std::max(1, qRound(screenWidth / 120.0));
    auto* pill = new TilePill(
        text,
        {ZelvoStyle::font({size, QFont::Medium}), QColor::fromRgba(ZelvoStyle::themeTextColour),
         QColor::fromRgba(ZelvoColors::background), QMargins(inset, 2, inset, 2)},
        parent);
    pill->setObjectName(QStringLiteral("period"));
    return pill;
}

TitleLine titleLine(const QString& iconPath, const QString& title, const QString& pillText,
                    int screenWidth, QWidget* parent) {
    TitleLine line;
    line.layout = new QHBoxLayout;
    line.layout->setContentsMargins(0, 0, 0, 0);
    line.layout->setSpacing(0);
    line.icon = new IconView(iconPath, QColor::fromRgba(ZelvoColors::active), screenWidth / 65.0,
                             std::nullopt, parent);
    line.layout->addWidget(line.icon, 0, Qt::AlignVCenter);
    line.layout->addSpacing(screenWidth < 1300 ? 3 : 5);
    line.title = new LinesLabel(
        title, ZelvoStyle::font({std::max(1, qRound(screenWidth / 100.0)), QFont::Bold}),
        QColor::fromRgba(ZelvoStyle::themeTextColour), 1, Qt::AlignLeft, parent);
    line.title->setObjectName(QStringLiteral("title"));
    // A long title gives way to the pill instead of widening the tile.
    line.title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The only stretch in the row, so the title takes all the width that the icon and the pill
    // leave.
    line.layout->addWidget(line.title, 1, Qt::AlignVCenter);
    line.pill = periodPill(pillText, screenWidth, parent);
    // The pill is made even for an empty text, so line.pill is never null. While hidden it takes
    // no room in the row, and a later setText does not show it: the caller has to.
    line.pill->setVisible(!pillText.isEmpty());
    line.layout->addWidget(line.pill, 0, Qt::AlignVCenter);
    return line;
}

} // namespace TileParts
