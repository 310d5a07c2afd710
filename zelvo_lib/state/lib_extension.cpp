/*
 * Searches for the prefixes in array order and removes the first one found from a copy; a text
 * with none of them comes back unchanged.
 */
#include "state/lib_extension.h"

#include <array>

QString toImageString(const QString& text) {
    static const std::array<QLatin1StringView, 3> prefixes{
        QLatin1StringView{"data:image/png;base64,"}, QLatin1StringView{"data:image/jpg;base64,"},
        QLatin1StringView{"data:image/gif;base64,"}};
    for (const QLatin1StringView prefix : prefixes) {
        if (text.contains(prefix)) {
            QString stripped = text;
            return stripped.remove(prefix);
        }
    }
    return text;
}
