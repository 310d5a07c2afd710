#pragma once

#include "state/json.h"

#include <QString>

// Pairs requests with replies: the command word, and for the feature
// commands also the first item of the data element.
namespace RequestKey {

bool isFeature(const QString& word);

// Of a message [word, data, ...].
QString of(const Json& message);

// Of a word and its data element.
QString of(const QString& word, const Json& data);

} // namespace RequestKey
