#pragma once

#include <QFont>
#include <QRgb>
#include <QString>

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

// The pill at the end of a title line that names the period shown.
TilePill* periodPill(const QString& text, int screenWidth, QWidget* parent);

} // namespace TileParts
