#pragma once

#include <QFont>
#include <QRgb>
#include <QString>

class DecoratedBox;
class IconView;
class LinesLabel;
class QHBoxLayout;
class QLabel;
class QWidget;
class TilePill;

// Small pieces that the tile bodies share.
namespace TileParts {

// A label in a font and colour.
QLabel* text(const QFont& font, QRgb colour, QWidget* parent);

// The 1-pixel light line between the parts of a tile: across a column
// (horizontal) or down a row (vertical).
QWidget* divider(Qt::Orientation orientation, QWidget* parent = nullptr);

// A box with rounded corners (radius 10) in the background colour, for the
// hints and figures under a tile's chart.
DecoratedBox* roundedBox(QWidget* parent);

// The pill at the end of a title line that names the period shown.
TilePill* periodPill(const QString& text, int screenWidth, QWidget* parent);

// The first line of a tile body: the icon, the title in bold (cut with an
// ellipsis where the pill begins) and the period pill at the end.
struct TitleLine {
    QHBoxLayout* layout = nullptr;
    IconView* icon = nullptr;
    LinesLabel* title = nullptr;
    TilePill* pill = nullptr;
};
TitleLine titleLine(const QString& iconPath, const QString& title, const QString& pillText,
                    int screenWidth, QWidget* parent);

} // namespace TileParts
