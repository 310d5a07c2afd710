/*
 * Turns JSON text into values and back, and reads single members of a value by key. Text reaches
 * the builder as parser events through the whitespace filter, so the limits act while it is read
 * and not afterwards. The member readers share one pattern: check for an object, look the key up,
 * check the type, and give an empty result when a check fails.
 */
#include "state/json.h"

#include "state/bounded_json_builder.h"
#include "state/json_whitespace_filter.h"

#include <istream>

namespace JsonText {

std::optional<Json> parse(const QByteArray& text) {
    // Events rather than nlohmann's parser callback: the callback pass scans
    // every parent array or object again at each nested object's end.
    JsonWhitespaceFilter filter(text.cbegin(), text.cend());
    std::istream input(&filter);
    BoundedJsonBuilder builder(maxDepth, BoundedJsonBuilder::standardBudget);
    // False comes from bad syntax, from text left after the value, and from the builder refusing
    // an event, so the caller can't tell these apart.
    if (!Json::sax_parse(input, &builder)) {
        return std::nullopt;
    }
    return builder.take();
}

std::optional<Json> parse(const QString& text) {
    return parse(text.toUtf8());
}

std::string dump(const Json& value) {
    // An indent of -1 puts everything on one line; the replace handler keeps a bad byte in a
    // string from throwing.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

QString dumpText(const Json& value) {
    return QString::fromStdString(dump(value));
}

} // namespace JsonText

namespace JsonValue {

std::string toStd(const QString& text) {
    return text.toUtf8().toStdString();
}

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

std::optional<QString> text(const Json& object, std::string_view key) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return fromStd(it->get_ref<const std::string&>());
}

std::optional<bool> boolean(const Json& object, std::string_view key) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto it = object.find(key);
    if (it == object.end() || !it->is_boolean()) {
        return std::nullopt;
    }
    return it->get<bool>();
}

std::optional<qint64> integer(const Json& object, std::string_view key) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto it = object.find(key);
    // Decided by how the number was written: 3 is read, while 3.0 is a float and counts as absent.
    if (it == object.end() || !it->is_number_integer()) {
        return std::nullopt;
    }
    return it->get<qint64>();
}

const Json* member(const Json& object, std::string_view key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

JsonSnapshot snapshot(Json value) {
    return std::make_shared<const Json>(std::move(value));
}

} // namespace JsonValue
