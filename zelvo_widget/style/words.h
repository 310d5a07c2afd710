#pragma once

#include <QString>

#include <functional>

// The localised word for a string-table key, from the source the program
// sets once at start; without one, the key itself.
QString word(const QString& key);

using WordSource = std::function<QString(const QString& key)>;
void setWordSource(WordSource source);
