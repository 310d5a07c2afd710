#pragma once

#include "state/json.h"

#include <QString>

#include <optional>

// Pairs requests with replies: the command word, and for the feature
// commands also the first item of the data element.
namespace RequestKey {

bool isFeature(const QString& word);

// Of a message [word, data, ...].
QString of(const Json& message);

// Of a word and its data element.
QString of(const QString& word, const Json& data);

// The key of the request that a received packet answers; nothing for an
// event: a change, the clock, a closed connection or a link's own news.
std::optional<QString> ofReply(const Json& packet);

} // namespace RequestKey
