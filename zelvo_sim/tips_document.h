#pragma once

#include "state/json.h"

#include <QtGlobal>

// The demo tips document that the web host serves as "/tips/tips.json":
// "version", then for every language of the string table a list of tips
// {"icon", "title", "message"} written in that language.
class TipsDocument {
public:
    static constexpr qint64 defaultVersion = 1;

    static Json demo(qint64 version = defaultVersion);
};
