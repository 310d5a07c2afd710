#pragma once

#include "tile_samples.h"

#include <QString>
#include <QWidget>

// One layout pattern as the dashboard lays it out, its places filled with live
// tiles of one category or of the four in turn, showing the simulator's demo
// data, on a screen of a given size.
class AppContext;

class TilesView : public QWidget {
    Q_OBJECT
public:
    TilesView(AppContext& context, const QString& pattern, const QString& category,
              TileSamples::Variant variant, QSize screen, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
