#include "tiles_view.h"

#include "style/zelvo_colors.h"
#include "tile_samples.h"
#include "tiles/layout_pattern_maker.h"

#include <QPainter>
#include <QVBoxLayout>

TilesView::TilesView(const QString& pattern, QSize screen, QWidget* parent) : QWidget(parent) {
    setFixedSize(screen);
    TileSamples::publishEnergy();
    LayoutPatternMaker::Options options;
    options.dbLayout = TileSamples::energyLayout(pattern);
    options.screenSize = screen;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new LayoutPatternMaker(TileDisplay::live, options, this));
}

void TilesView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(ZelvoColors::background));
}
