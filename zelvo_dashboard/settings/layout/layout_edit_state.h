#pragma once

#include "state/json.h"
#include "tiles/layout/layout_pattern_maker.h"

#include <memory>

class AppContext;

// What the layout editor shares with its tiles and their category sheets for
// as long as it is open: each tile's choice, the tiles' sizes, and the energy
// document whose "eui_display" the choices change. The energy document is the
// editor's copy; the stored one changes only when the editor saves. The
// sheets read the other documents and the rooms from the context.
struct LayoutEditState {
    AppContext& context;
    std::shared_ptr<TileCells> categories = std::make_shared<TileCells>();
    std::shared_ptr<TileCells> periods = std::make_shared<TileCells>();
    std::shared_ptr<TileSizes> sizes = std::make_shared<TileSizes>();
    Json energy = Json::object();
};
