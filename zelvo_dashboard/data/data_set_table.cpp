/*
 * Maps a data set's source to the cell of the settings document that holds its meter lists.
 */
#include "data/data_set_table.h"

#include "state/cell_names.h"

namespace DataSetTable {

QLatin1StringView document(Source source) {
    switch (source) {
    case Energy:
        return CellName::energySettings;
    case Water:
        return CellName::waterSettings;
    }
    return {};
}

} // namespace DataSetTable
