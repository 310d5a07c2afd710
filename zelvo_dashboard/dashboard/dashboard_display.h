#pragma once

#include "page/zelvo_page.h"

class AppContext;
class LayoutPatternMaker;

// The live tiles beside the dashboard's side panel. Every clock value of the
// controller recomputes them in place; tiles are made anew only when the
// layout changes shape.
class DashboardDisplay : public ZelvoPage {
    Q_OBJECT
public:
    explicit DashboardDisplay(AppContext& context, QWidget* parent = nullptr);

    LayoutPatternMaker* layoutMaker() const { return maker_; }
    // Whether a frame with the tiles has been drawn.
    bool hasDrawnTiles() const { return drawnTiles_; }
    // The places of the layout that show a tile.
    int tilesShown() const;

protected:
    void main() override;
    QWidget* body() override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Hands the layout to the maker again and checks the display driver.
    void recompute();
    // With ZELVO_BENCH set: prints how long a clock value takes to show.
    void measureClockValue();

    AppContext& context_;
    LayoutPatternMaker* maker_ = nullptr;
    bool drawnTiles_ = false;
};
