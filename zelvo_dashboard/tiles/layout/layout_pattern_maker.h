#pragma once

#include "state/json.h"
#include "state/state_cell.h"
#include "tiles/layout/tile_display.h"

#include <QList>
#include <QMap>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AppContext;
struct LayoutPattern;
class TileBodyFactory;

// Tile key → cell of the category or period chosen in the layout editor.
using TileCells = QMap<QString, std::shared_ptr<StateCell<QString>>>;
// Tile key → width and height in grid cells.
using TileSizes = QMap<QString, QSize>;

// Lays out the tiles of a layout pattern in nested rows and columns, as
// thumbnails, as editable tiles or as the live tiles of the dashboard.
class LayoutPatternMaker : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString patternName;                      // select and edit modes
        Json dbLayout;                            // the layout document
        std::shared_ptr<TileCells> categoryCells; // edit mode; kept by the editor
        std::shared_ptr<TileCells> periodCells;
        Json energyData;
        std::shared_ptr<TileSizes> tilePosMapDimen;
        // The screen the sizes are taken from; the window's when not given.
        std::optional<QSize> screenSize;
        // Live mode: what the tile bodies read and the stored layout an
        // empty document stands for; without it the tiles stay empty.
        AppContext* context = nullptr;
        // The makers of live tile bodies; the standard one when not given.
        const TileBodyFactory* bodies = nullptr;
        // Edit mode: the editor's tile for a position and its size in cells;
        // numbered boxes when not given.
        std::function<QWidget*(int position, QSize size)> editTile;
    };

    LayoutPatternMaker(TileDisplay mode, Options options, QWidget* parent = nullptr);

    // Padding on every side of a tile.
    static qreal padding(TileDisplay mode, int screenWidth);

    // Takes a new layout document; the tiles are made anew only when the
    // layout changed shape (pattern, tile entries or screen size).
    void setDbLayout(Json dbLayout);

    // Lays out the tiles for the pattern anew.
    void build();
    // The padded content of one tile; height and width in grid cells.
    QWidget* factory(int height, int position, int width);
    // The live body of one tile; never null, an empty widget when there is none.
    QWidget* getCategoryLive(const QString& category, int position, QSize screenSize) const;
    // Width and height of the tile as the layout document stores them.
    std::optional<QSize> tileDimensions(int position) const;

    TileDisplay mode() const { return mode_; }
    const Json& dbLayout() const { return dbLayout_; }
    // The pattern drawn; nothing for an unknown code.
    const LayoutPattern* pattern() const { return pattern_; }
    const std::shared_ptr<TileCells>& categoryCells() const { return categoryCells_; }
    const std::shared_ptr<TileCells>& periodCells() const { return periodCells_; }
    const std::shared_ptr<TileSizes>& tilePosMapDimen() const { return tilePosMapDimen_; }
    const Json& energyData() const { return energyData_; }
    // The categories of the live tiles, by position from 1.
    const QStringList& categories() const { return categories_; }
    // The tile widget of a position from 1; null when there is none.
    QWidget* tile(int position) const;
    // Where each tile's content goes when the maker fills area.
    QList<QRectF> tileRects(const QRectF& area) const;
    QSize screenSize() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // What decides whether live tiles have to be made anew.
    struct Shape {
        QString pattern;
        Json entries;
        QSize screen;
        bool operator==(const Shape&) const = default;
    };

    // Takes the stored layout document when none was given.
    void adoptStoredLayout();
    QString patternCode() const;
    Json tileEntry(int position) const;
    Shape shape() const;
    void clearTiles();
    void placeTiles();

    TileDisplay mode_;
    QString patternName_;
    Json dbLayout_;
    std::shared_ptr<TileCells> categoryCells_;
    std::shared_ptr<TileCells> periodCells_;
    Json energyData_;
    std::shared_ptr<TileSizes> tilePosMapDimen_;
    std::optional<QSize> screenSize_;
    AppContext* context_;
    const TileBodyFactory* bodies_;
    std::function<QWidget*(int position, QSize size)> editTile_;
    const LayoutPattern* pattern_ = nullptr;
    QStringList categories_;
    QList<QWidget*> tiles_;
    std::optional<Shape> builtShape_;
};
