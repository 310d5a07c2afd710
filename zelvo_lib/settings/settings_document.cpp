#include "settings/settings_document.h"

#include "state/cell_directory.h"
#include "state/checked_number.h"

#include <QLocale>

std::optional<SettingsDocument> SettingsDocument::fromCell(const CellDirectory& cells,
                                                           const QString& cellName) {
    const auto cell = cells.find<JsonSnapshot>(cellName);
    if (!cell) {
        return std::nullopt;
    }
    const JsonSnapshot value = cell->value();
    return SettingsDocument(value ? *value : Json::object());
}

SettingsDocument::SettingsDocument(Json document)
    : document_(document.is_object() ? std::move(document) : Json::object()) {}

std::optional<QString> SettingsDocument::text(const char* key) const {
    return JsonValue::text(document_, key);
}

std::optional<qint64> SettingsDocument::integer(const char* key) const {
    return JsonValue::integer(document_, key);
}

QStringList SettingsDocument::list(const char* key) const {
    QStringList items;
    const auto it = document_.find(key);
    if (it == document_.end() || !it->is_array()) {
        return items;
    }
    for (const Json& item : *it) {
        if (item.is_string()) {
            items.append(JsonValue::fromStd(item.get<std::string>()));
        }
    }
    return items;
}

Json SettingsDocument::object(const char* key) const {
    const auto it = document_.find(key);
    return it != document_.end() && it->is_object() ? *it : Json::object();
}

std::optional<int> SettingsDocument::number(const char* key) const {
    if (const auto value = integer(key)) {
        return CheckedNumber::narrowed<int>(*value);
    }
    // Reached when integer() gave nothing: " 12 " gives 12, while "12.5" and "" fail and give
    // nothing.
    if (const auto value = text(key)) {
        bool ok = false;
        const int parsed = value->trimmed().toInt(&ok);
        if (ok) {
            return parsed;
        }
    }
    return std::nullopt;
}

std::optional<double> SettingsDocument::decimal(const char* key) const {
    const auto it = document_.find(key);
    if (it == document_.end()) {
        return std::nullopt;
    }
    if (it->is_number()) {
        return it->get<double>();
    }
    if (it->is_string()) {
        bool ok = false;
        const double value = JsonValue::fromStd(it->get<std::string>()).trimmed().toDouble(&ok);
        return ok ? std::optional<double>(value) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> SettingsDocument::size() const {
    const std::optional<double> value = decimal("size");
    return value && *value > 0 ? value : std::nullopt;
}

QString SettingsDocument::sizeText() const {
    const auto it = document_.find("size");
    if (it == document_.end()) {
        return {};
    }
    if (it->is_string()) {
        return JsonValue::fromStd(it->get<std::string>());
    }
    // Tested before is_number(), which is true for integers too; as qint64 they avoid double,
    // which is exact only up to 2^53.
    if (it->is_number_integer()) {
        return QString::number(it->get<qint64>());
    }
    if (it->is_number()) {
        // The 'f' format keeps exponents out: 85.5 gives "85.5".
        return QString::number(it->get<double>(), 'f', QLocale::FloatingPointShortest);
    }
    return {};
}
