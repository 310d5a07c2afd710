/*
 * Holds the table of tile patterns and turns a pattern into rectangles. Each entry describes its
 * tiles twice, as placements on the cell grid and as a nesting of rows and columns. The recursive
 * place() follows the nesting and takes only the widths from the placements, so a placement's
 * column, row and height have no effect on the rectangles. Lookup and counting read the same
 * static table, which is why a pattern pointer stays valid after the call that returned it.
 */
#include "tiles/layout/layout_patterns.h"

#include <algorithm>
#include <numeric>

namespace {

using Node = LayoutNode;

LayoutPattern pattern(const char* code, QList<TilePlacement> tiles, LayoutNode nesting) {
    return {QString::fromLatin1(code), std::move(tiles), std::move(nesting)};
}

// The width in cells that a node stands for inside its parent row.
int cellWidth(const LayoutNode& node, const QList<TilePlacement>& tiles) {
    switch (node.kind) {
    case LayoutNode::Kind::tile:
        // Positions count from 1 and the list from 0. value() gives a zeroed placement for a
        // position outside the list, so such a tile has width 0 instead of causing a read out of
        // range.
        return tiles.value(node.position - 1).width;
    case LayoutNode::Kind::row:
        return std::accumulate(
            node.children.begin(), node.children.end(), 0,
            [&tiles](int sum, const LayoutNode& child) { return sum + cellWidth(child, tiles); });
    case LayoutNode::Kind::column:
        // Stacked children share one width, so the widest decides. In t403 the column holds tile 1
        // (2 cells) above the row of tiles 2 and 3 (1 + 1), which makes it 2 wide beside the 1 of
        // tile 4.
        return std::accumulate(node.children.begin(), node.children.end(), 0,
                               [&tiles](int widest, const LayoutNode& child) {
                                   return std::max(widest, cellWidth(child, tiles));
                               });
    }
    return 0;
}

// Writes the rectangle of each tile below node into rects by position. The list must already have
// an element for each position, because leaves assign by index and are not reached in order of
// position in general.
void place(const LayoutNode& node, const QList<TilePlacement>& tiles, const QRectF& area,
           QList<QRectF>& rects) {
    switch (node.kind) {
    case LayoutNode::Kind::tile:
        rects[node.position - 1] = area;
        return;
    case LayoutNode::Kind::row: {
        // The divisor for the edges below, so a row needs at least one child with a width above 0.
        const int total = cellWidth(node, tiles);
        int before = 0;
        // In t202 with an area 300 wide, tile 1 runs from 0 to 300 * 1 / 3 = 100 and tile 2 from
        // 100 to 300 * 3 / 3 = 300.
        for (const LayoutNode& child : node.children) {
            const int width = cellWidth(child, tiles);
            // Edges from cell counts, so neighbours meet without gaps.
            const qreal left = area.left() + area.width() * before / total;
            const qreal right = area.left() + area.width() * (before + width) / total;
            place(child, tiles, QRectF(left, area.top(), right - left, area.height()), rects);
            before += width;
        }
        return;
    }
    case LayoutNode::Kind::column: {
        const auto count = static_cast<qreal>(node.children.size());
        // Heights come from the number of children alone. With an area 200 high, the two children
        // of t302's column get 0 to 100 and 100 to 200. This agrees with the placements because
        // the columns in the table stack two children of one cell height each.
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            const qreal top = area.top() + area.height() * static_cast<qreal>(i) / count;
            const qreal bottom = area.top() + area.height() * static_cast<qreal>(i + 1) / count;
            place(node.children[i], tiles, QRectF(area.left(), top, area.width(), bottom - top),
                  rects);
        }
        return;
    }
    }
}

} // namespace

QList<QRectF> LayoutPattern::tileRects(const QRectF& area) const {
    // Sized up front for the writes by index in place(); a tile that the nesting leaves out would
    // keep an empty rectangle.
    QList<QRectF> rects(tiles.size());
    place(nesting, tiles, area, rects);
    return rects;
}

const QList<LayoutPattern>& LayoutPatterns::all() {
    // Built on the first call and constant afterwards. The order of the placements gives the
    // positions, so the numbers passed to Node::tile must follow it: in t403 the fourth placement,
    // {2, 0, 1, 2}, is the full-height tile that Node::tile(4) puts at the right.
    static const QList<LayoutPattern> table{
        pattern("t201", {{0, 0, 3, 1}, {0, 1, 3, 1}}, Node::column({Node::tile(1), Node::tile(2)})),
        pattern("t202", {{0, 0, 1, 2}, {1, 0, 2, 2}}, Node::row({Node::tile(1), Node::tile(2)})),
        pattern("t301", {{0, 0, 1, 2}, {1, 0, 1, 2}, {2, 0, 1, 2}},
                Node::row({Node::tile(1), Node::tile(2), Node::tile(3)})),
        pattern(
            "t302", {{0, 0, 3, 1}, {0, 1, 2, 1}, {2, 1, 1, 1}},
            Node::column({Node::row({Node::tile(1)}), Node::row({Node::tile(2), Node::tile(3)})})),
        pattern("t303", {{0, 0, 1, 1}, {0, 1, 1, 1}, {1, 0, 2, 2}},
                Node::row({Node::column({Node::tile(1), Node::tile(2)}), Node::tile(3)})),
        pattern("t401", {{0, 0, 3, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}, {2, 1, 1, 1}},
                Node::column({Node::row({Node::tile(1)}),
                              Node::row({Node::tile(2), Node::tile(3), Node::tile(4)})})),
        pattern("t402", {{0, 0, 2, 1}, {2, 0, 1, 1}, {0, 1, 2, 1}, {2, 1, 1, 1}},
                Node::column({Node::row({Node::tile(1), Node::tile(2)}),
                              Node::row({Node::tile(3), Node::tile(4)})})),
        pattern("t403", {{0, 0, 2, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}, {2, 0, 1, 2}},
                Node::row({Node::column({Node::tile(1), Node::row({Node::tile(2), Node::tile(3)})}),
                           Node::tile(4)})),
        pattern("t404", {{0, 0, 1, 2}, {1, 0, 1, 2}, {2, 0, 1, 1}, {2, 1, 1, 1}},
                Node::row(
                    {Node::tile(1), Node::tile(2), Node::column({Node::tile(3), Node::tile(4)})})),
        pattern("t501", {{0, 0, 2, 1}, {2, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}, {2, 1, 1, 1}},
                Node::column({Node::row({Node::tile(1), Node::tile(2)}),
                              Node::row({Node::tile(3), Node::tile(4), Node::tile(5)})})),
        pattern("t502", {{0, 0, 1, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}, {2, 0, 1, 2}},
                Node::row({Node::column({Node::row({Node::tile(1), Node::tile(2)}),
                                         Node::row({Node::tile(3), Node::tile(4)})}),
                           Node::tile(5)})),
        pattern(
            "t601",
            {{0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}, {2, 1, 1, 1}},
            Node::column({Node::row({Node::tile(1), Node::tile(2), Node::tile(3)}),
                          Node::row({Node::tile(4), Node::tile(5), Node::tile(6)})})),
    };
    return table;
}

// Compares the whole code, including case. The pointer leads into the static table, so callers
// must not delete it.
const LayoutPattern* LayoutPatterns::find(const QString& code) {
    const QList<LayoutPattern>& table = all();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&code](const LayoutPattern& p) { return p.code == code; });
    return found == table.end() ? nullptr : &*found;
}

// Counted from the table, so an added pattern is included without a change here. The present
// entries give 2, 3, 4, 2 and 1 for 2 to 6 tiles.
int LayoutPatterns::variantCount(int tileCount) {
    const QList<LayoutPattern>& table = all();
    return static_cast<int>(
        std::count_if(table.begin(), table.end(),
                      [tileCount](const LayoutPattern& p) { return p.tileCount() == tileCount; }));
}

// Pads the variant to two digits: 4 and 3 become "t403". Nothing checks that such a pattern
// exists; find() answers that with null.
QString LayoutPatterns::code(int tileCount, int variant) {
    return QStringLiteral("t%1%2").arg(tileCount).arg(variant, 2, 10, QLatin1Char('0'));
}
