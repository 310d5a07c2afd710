#pragma once

#include <QString>

// Whether the directory of named cells has a cell under the name.

// Strips the data-URL prefix of a base64 image text (the first of the PNG,
// JPEG and GIF prefixes that it contains, every occurrence).
QString toImageString(const QString& text);
