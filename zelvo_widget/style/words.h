#pragma once

#include <QString>

// The localised word for a string-table key, through the global state.
QString word(const QString& key);
