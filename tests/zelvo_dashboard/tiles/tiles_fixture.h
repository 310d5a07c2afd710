#pragma once

#include "state/json.h"

#include <QByteArray>
#include <QtGlobal>

// A document written in a test; a typo in it stops the test run at once.
inline Json parsed(const QByteArray& text) {
    std::optional<Json> value = JsonText::parse(text);
    if (!value) {
        qFatal("bad test document: %s", text.constData());
    }
    return *value;
}
