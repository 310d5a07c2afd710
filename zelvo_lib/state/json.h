#pragma once

#include "state/indexed_ordered_map.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

// Member order is data (rooms, levels, series keys), so every document keeps
// it; members are found through a hash index, so large objects stay linear.
using Json = nlohmann::basic_json<IndexedOrderedMap>;

// Documents and maps shared through cells are immutable snapshots: a new
// object means a new value.
using JsonSnapshot = std::shared_ptr<const Json>;

namespace JsonText {

// Deeper documents are refused: printing and freeing them recurses.
inline constexpr int maxDepth = 128;

// Parses UTF-8 JSON text; nothing on malformed, over-deep or non-UTF-8 text,
// and on text whose value would take more memory than a parse may hold (a
// few bytes of text can stand for a value of a hundred bytes; see
// BoundedJsonBuilder). Parsing stops at the first value past the limits.
std::optional<Json> parse(const QByteArray& text);
std::optional<Json> parse(const QString& text);

// Compact JSON text; invalid UTF-8 inside strings is replaced, never thrown.
std::string dump(const Json& value);
QString dumpText(const Json& value);

} // namespace JsonText

namespace JsonValue {

std::string toStd(const QString& text);
QString fromStd(const std::string& text);

// Typed reads of a member: a member of another type counts as absent.
std::optional<QString> text(const Json& object, std::string_view key);
std::optional<bool> boolean(const Json& object, std::string_view key);
std::optional<qint64> integer(const Json& object, std::string_view key);
// A member of any type; null when object is not an object or has none.
const Json* member(const Json& object, std::string_view key);

JsonSnapshot snapshot(Json value);

} // namespace JsonValue
