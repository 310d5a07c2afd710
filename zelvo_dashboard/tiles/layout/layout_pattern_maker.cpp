/*
 * Lays out the tiles of a dashboard pattern for selecting, editing or live display. build clears
 * the old tiles, settles the layout document, finds the pattern, prepares the data for each
 * position and only then creates and places the widgets. The shape recorded at that point (pattern
 * code, tile entries and screen size) is compared later, so that a new document or a resize
 * rebuilds only when it has changed. Positions count from 1 and serve as text keys in the document
 * and the shared maps, while the lists here count from 0.
 */
#include "tiles/layout/layout_pattern_maker.h"

#include "app/app_context.h"
#include "page/screen_area.h"
#include "state/cell_names.h"
#include "tiles/layout/layout_patterns.h"
#include "tiles/layout/tile_body_factory.h"
#include "tiles/layout/tile_placeholder.h"
#include "tiles/parts/live_tile_card.h"
#include "tiles/parts/tile_categories.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

constexpr int gridColumns = 3;
constexpr int gridRows = 2;

bool isEmptyDocument(const Json& document) {
    // Null and arrays count as empty as well as {}, so a document in none of the expected forms
    // also gives way to the stored layout.
    return !document.is_object() || document.empty();
}

} // namespace

LayoutPatternMaker::LayoutPatternMaker(TileDisplay mode, Options options, QWidget* parent)
    : QWidget(parent), mode_(mode), patternName_(std::move(options.patternName)),
      dbLayout_(std::move(options.dbLayout)), categoryCells_(std::move(options.categoryCells)),
      periodCells_(std::move(options.periodCells)), energyData_(std::move(options.energyData)),
      tilePosMapDimen_(std::move(options.tilePosMapDimen)), screenSize_(options.screenSize),
      context_(options.context), bodies_(options.bodies), editTile_(std::move(options.editTile)) {
    // The maps are shared with the caller when given. Making private ones otherwise lets build and
    // factory use them without null tests.
    if (!categoryCells_) {
        categoryCells_ = std::make_shared<TileCells>();
    }
    if (!periodCells_) {
        periodCells_ = std::make_shared<TileCells>();
    }
    if (!tilePosMapDimen_) {
        tilePosMapDimen_ = std::make_shared<TileSizes>();
    }
    build();
}

qreal LayoutPatternMaker::padding(TileDisplay mode, int screenWidth) {
    // Selection has a fixed 3; otherwise a 1920 wide screen gives 3.84 + 3 = 6.84. The inset
    // applies to each side of a tile, so neighbours stand twice that apart.
    return mode == TileDisplay::select ? 3.0 : screenWidth / 500.0 + 3.0;
}

void LayoutPatternMaker::setDbLayout(Json dbLayout) {
    dbLayout_ = std::move(dbLayout);
    // Must come before the comparison: an empty document is first replaced by the stored one, so
    // that it does not look like a change of shape.
    adoptStoredLayout();
    // Changes to other members of the document leave the shape equal, and the existing tiles with
    // their state stay.
    if (builtShape_ && *builtShape_ == shape()) {
        return;
    }
    build();
}

void LayoutPatternMaker::build() {
    clearTiles();
    adoptStoredLayout();
    categories_.clear();
    // In live mode the code is read from the document, so this lookup depends on adoptStoredLayout
    // having run.
    pattern_ = LayoutPatterns::find(patternCode());
    // Recorded even when no pattern is found, so that setting the same unknown code again does not
    // rebuild.
    builtShape_ = shape();
    if (!pattern_) {
        return;
    }
    for (int position = 1; position <= pattern_->tileCount(); ++position) {
        const Json entry = tileEntry(position);
        const QString category = JsonValue::text(entry, "cat").value_or(QString());
        const QString period = JsonValue::text(entry, "period").value_or(QString());
        const QString key = QString::number(position);
        if (mode_ == TileDisplay::edit) {
            // The editor's choices live in these cells: never replace one.
            if (categoryCells_->size() < position && !categoryCells_->contains(key)) {
                categoryCells_->insert(key, StateCell<QString>::of(category));
            }
            if (periodCells_->size() < position && !periodCells_->contains(key)) {
                periodCells_->insert(key, StateCell<QString>::of(period));
            }
        } else if (mode_ == TileDisplay::live) {
            // Appended once per position, an empty text included, because factory looks the
            // category up by position - 1.
            categories_.append(category);
        }
    }
    // A second loop, so that the cells and categories of all positions exist before the first tile
    // is made.
    for (int position = 1; position <= pattern_->tileCount(); ++position) {
        const TilePlacement& placement = pattern_->tiles.at(position - 1);
        QWidget* tile = factory(placement.height, position, placement.width);
        tile->setParent(this);
        // setParent hides a widget, so it has to be shown again explicitly.
        tile->show();
        tiles_.append(tile);
    }
    placeTiles();
}

QWidget* LayoutPatternMaker::factory(int height, int position, int width) {
    switch (mode_) {
    case TileDisplay::select:
        return new TilePlaceholder(position);
    case TileDisplay::edit:
        // The size is stored before the callback runs, so an editor tile can already find it in
        // the shared map.
        tilePosMapDimen_->insert(QString::number(position), QSize(width, height));
        return editTile_ ? editTile_(position, QSize(width, height))
                         : new TilePlaceholder(position);
    case TileDisplay::live:
        break;
    }
    const QString category = categories_.value(position - 1);
    const QSize screen = screenSize();
    // An unknown category gives the card a null body; a known one that cannot be built gets an
    // empty widget from getCategoryLive.
    QWidget* body =
        TileCategory::isKnown(category) ? getCategoryLive(category, position, screen) : nullptr;
    return new LiveTileCard(category, body, screen.width());
}

QWidget* LayoutPatternMaker::getCategoryLive(const QString& category, int position,
                                             QSize screenSize) const {
    // The live size comes from the stored entry and not from the pattern's placement, so an entry
    // without a valid size gets no live body.
    const std::optional<QSize> dimensions = tileDimensions(position);
    if (!context_ || !dimensions || !TileCategory::isKnown(category)) {
        return new QWidget;
    }
    const TileBodyFactory& bodies = bodies_ ? *bodies_ : TileBodyFactory::standard();
    TileBodyRequest request(*context_);
    request.category = category;
    request.entry = tileEntry(position);
    request.tileKey = QString::number(position);
    request.dimensions = *dimensions;
    request.screenSize = screenSize;
    return bodies.make(request);
}

std::optional<QSize> LayoutPatternMaker::tileDimensions(int position) const {
    const Json entry = tileEntry(position);
    const std::optional<qint64> width = JsonValue::integer(entry, "width");
    const std::optional<qint64> height = JsonValue::integer(entry, "height");
    // Sizes outside the grid cannot come from the editor: they count as absent.
    if (!width || !height || *width < 1 || *width > gridColumns || *height < 1 ||
        *height > gridRows) {
        return std::nullopt;
    }
    return QSize(static_cast<int>(*width), static_cast<int>(*height));
}

QWidget* LayoutPatternMaker::tile(int position) const {
    // Position 0 and positions past the last tile fall outside the list and give null.
    return tiles_.value(position - 1, nullptr);
}

QList<QRectF> LayoutPatternMaker::tileRects(const QRectF& area) const {
    if (!pattern_) {
        return {};
    }
    const qreal inset = padding(mode_, screenSize().width());
    QList<QRectF> rects = pattern_->tileRects(area);
    for (QRectF& rect : rects) {
        const QRectF padded = rect.adjusted(inset, inset, -inset, -inset);
        // A cell smaller than twice the inset would turn inside out; it becomes an empty rectangle
        // at its centre, which keeps the list in step with the tiles.
        rect = padded.isValid() ? padded : QRectF(rect.center(), QSizeF());
    }
    return rects;
}

QSize LayoutPatternMaker::screenSize() const {
    // A size given in the options wins, then the area found through the parent, then the primary
    // screen; without any screen the size is invalid.
    if (screenSize_) {
        return *screenSize_;
    }
    if (parentWidget()) {
        return ScreenArea::size(parentWidget());
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

void LayoutPatternMaker::resizeEvent(QResizeEvent*) {
    // Inside a window of another size, sizes taken from the screen change.
    if (!screenSize_ && builtShape_ && builtShape_->screen != screenSize()) {
        // build ends by placing the new tiles, so the call below is not needed on this path.
        build();
        return;
    }
    placeTiles();
}

void LayoutPatternMaker::adoptStoredLayout() {
    // Fills an empty document only. Once one is held, later changes to the cell are not picked up
    // here and have to arrive through setDbLayout.
    if (!context_ || !isEmptyDocument(dbLayout_)) {
        return;
    }
    const auto cell = context_->cells().find<JsonSnapshot>(QString(CellName::layoutSettings));
    if (cell && cell->value()) {
        dbLayout_ = *cell->value();
    }
}

QString LayoutPatternMaker::patternCode() const {
    if (mode_ != TileDisplay::live) {
        return patternName_;
    }
    return JsonValue::text(dbLayout_, "pattern").value_or(QString());
}

Json LayoutPatternMaker::tileEntry(int position) const {
    const Json* positions = JsonValue::member(dbLayout_, "positionData");
    const Json* entry = positions
                            ? JsonValue::member(*positions, QString::number(position).toStdString())
                            : nullptr;
    // Returns an empty object for a missing or malformed entry, so callers read its members with
    // their own defaults.
    return entry && entry->is_object() ? *entry : Json::object();
}

LayoutPatternMaker::Shape LayoutPatternMaker::shape() const {
    Shape result{patternCode(), Json::array(), screenSize()};
    // Takes just the entries the pattern uses, so leftovers for higher positions do not count as a
    // change.
    if (const LayoutPattern* drawn = LayoutPatterns::find(result.pattern)) {
        for (int position = 1; position <= drawn->tileCount(); ++position) {
            result.entries.push_back(tileEntry(position));
        }
    }
    return result;
}

void LayoutPatternMaker::clearTiles() {
    for (QWidget* tile : std::as_const(tiles_)) {
        tile->hide();
        // Deletion waits for the event loop, so a rebuild set off from within a tile does not
        // destroy it during its own call; hiding removes it from view until then.
        tile->deleteLater();
    }
    tiles_.clear();
}

void LayoutPatternMaker::placeTiles() {
    const QList<QRectF> rects = tileRects(QRectF(rect()));
    for (qsizetype i = 0; i < tiles_.size() && i < rects.size(); ++i) {
        const QRectF& r = rects.at(i);
        // Edges rounded one by one, so neighbouring gaps stay even.
        const QPoint topLeft(qRound(r.left()), qRound(r.top()));
        const QPoint bottomRight(qRound(r.right()), qRound(r.bottom()));
        // The size is the difference of the rounded edges: from 10.4 to 20.6 the edges are 10 and
        // 21, giving 11, where rounding the width 10.2 would give 10.
        tiles_.at(i)->setGeometry(
            QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y())));
    }
}
