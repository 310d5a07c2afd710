#pragma once

#include "state/json.h"

#include <QString>

// What a controller says about itself (its name, model, version, relay
// address) comes from outside and is kept in the protected store: texts are
// cut to a sane length before they are kept, so that one answer cannot grow
// the store past what it can read back.
namespace ControllerTexts {

// The longest kept text of a record field; 0 for fields that are not cut.
qsizetype maxChars(std::string_view field);
QString cut(std::string_view field, const QString& text);
// The record with each of its text fields cut.
Json cut(Json record);

} // namespace ControllerTexts
