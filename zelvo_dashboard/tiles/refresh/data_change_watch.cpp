/*
 * Remembers the last value of each watched cell by name and passes a notice on only when the new
 * value differs from it.
 */
#include "tiles/refresh/data_change_watch.h"

namespace {

// A null snapshot equals only another null one, not an empty document.
bool sameValue(const JsonSnapshot& a, const JsonSnapshot& b) {
    return a == b || (a && b && *a == *b);
}

} // namespace

void DataChangeWatch::watch(QObject* context, QLatin1StringView cell, Changed changed) {
    const QString name(cell);
    const auto watched = cells_.jsonCell(name);
    seen_.insert(name, watched->value());
    watched->watch(context,
                   [this, name, changed = std::move(changed), weak = std::weak_ptr(watched)] {
                       const auto source = weak.lock();
                       if (!source) {
                           return;
                       }
                       const JsonSnapshot value = source->value();
                       const bool same = sameValue(seen_.value(name), value);
                       seen_.insert(name, value);
                       if (!same) {
                           changed(name);
                       }
                   });
}
