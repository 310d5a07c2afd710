#pragma once

#include "page/zelvo_page.h"

#include <QElapsedTimer>

class LayoutPatternMaker;

// The live tiles beside the dashboard's side panel. Every clock value of the
// controller recomputes them in place; tiles are made anew only when the
// layout changes shape.
class DashboardDisplay : public ZelvoPage {
    Q_OBJECT
public:
    explicit DashboardDisplay(QWidget* parent = nullptr);

    LayoutPatternMaker* layoutMaker() const { return maker_; }
    // Whether a frame with the tiles has been drawn.
    bool hasDrawnTiles() const { return drawnTiles_; }

protected:
    void main() override;
    QWidget* body() override;
    void paintEvent(QPaintEvent* event) override;

private:
    LayoutPatternMaker* maker_ = nullptr;
    bool drawnTiles_ = false;
    // With ZELVO_BENCH set: running since the latest clock value.
    QElapsedTimer sinceClockValue_;
};
