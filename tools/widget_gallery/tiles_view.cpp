/*
 * Publishes the sample data for a variant into the context, then fills a widget of fixed size with
 * one layout pattern showing it.
 */
#include "tiles_view.h"

#include "style/zelvo_colors.h"
#include "tiles/layout/layout_pattern_maker.h"

#include <QPainter>
#include <QVBoxLayout>

TilesView::TilesView(AppContext& context, const QString& pattern, const QString& category,
                     TileSamples::Variant variant, QSize screen, QWidget* parent)
    : QWidget(parent) {
    setFixedSize(screen);
    // Published before the tiles are made, so that they find their values from the start.
    TileSamples::publishAll(context, variant);
    LayoutPatternMaker::Options options;
    options.dbLayout = TileSamples::layout(pattern, category);
    // The same size as the widget, so the pattern is computed for exactly the area it fills.
    options.screenSize = screen;
    options.context = &context;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new LayoutPatternMaker(TileDisplay::live, options, this));
}

void TilesView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(ZelvoColors::background));
}
