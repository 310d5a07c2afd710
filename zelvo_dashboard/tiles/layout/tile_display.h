#pragma once

// Where a layout is drawn: as a thumbnail on the pattern selection page, as
// editable tiles in the layout editor, or as live tiles on the dashboard.
enum class TileDisplay { select, edit, live };
