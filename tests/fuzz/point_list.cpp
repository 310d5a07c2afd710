// A point list as the session keeps it, then the same text as a change
// event: every listed point reads back as an attribute map.
#include "fuzz_input.h"

#include "session/point_status_table.h"
#include "state/bounded_json_builder.h"
#include "state/point_list_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray text = fuzzBytes(data, size);
    const auto list = PointListBuilder::parse(text, BoundedJsonBuilder::standardBudget);
    if (!list) {
        return 0;
    }
    PointStatusTable table;
    table.createPointList(*list);
    const QStringList ids = table.pointIdList();
    fuzzRequire(std::size_t(ids.size()) == table.size());
    for (const QString& id : ids) {
        fuzzRequire(table.contains(id) && table.pointData(id).is_object());
    }
    if (!ids.isEmpty()) {
        table.pointStatusCell(ids.front());
    }
    if (const auto event = JsonText::parse(text)) {
        table.cos(*event);
    }
    for (const QString& id : ids) {
        fuzzRequire(table.pointData(id).is_object());
    }
    return 0;
}
