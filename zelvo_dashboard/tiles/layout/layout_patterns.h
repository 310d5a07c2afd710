#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <vector>

// One tile of a pattern on the grid of 3 columns by 2 rows: its top-left cell
// and its size in cells.
struct TilePlacement {
    int column;
    int row;
    int width;
    int height;
};

// How a pattern nests its tiles: a row gives its children widths in
// proportion to their widths in cells, a column splits its height equally.
struct LayoutNode {
    enum class Kind { tile, row, column };

    Kind kind;
    int position = 0; // tiles only, counted from 1
    std::vector<LayoutNode> children;

    static LayoutNode tile(int position) { return {Kind::tile, position, {}}; }
    static LayoutNode row(std::vector<LayoutNode> children) {
        return {Kind::row, 0, std::move(children)};
    }
    static LayoutNode column(std::vector<LayoutNode> children) {
        return {Kind::column, 0, std::move(children)};
    }
};

struct LayoutPattern {
    QString code;
    QList<TilePlacement> tiles; // by position, from 1
    LayoutNode nesting;

    int tileCount() const { return static_cast<int>(tiles.size()); }
    // The area of each tile, by position, when the pattern fills area.
    QList<QRectF> tileRects(const QRectF& area) const;
};

// The twelve fixed layout patterns.
class LayoutPatterns {
public:
    static const QList<LayoutPattern>& all();
    // The pattern with that code; nothing for any other code.
    static const LayoutPattern* find(const QString& code);
    // How many patterns the selection page offers for a tile count (2 to 6);
    // 0 for any other count.
    static int variantCount(int tileCount);
    // "t" + count + "0" + variant, for variant from 1.
    static QString code(int tileCount, int variant);
};
