#pragma once

#include "state/json.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

// A document written in a test; a typo in it stops the test run at once.
inline Json parsed(const QByteArray& text) {
    std::optional<Json> value = JsonText::parse(text);
    if (!value) {
        qFatal("bad test document: %s", text.constData());
    }
    return *value;
}

inline Json parsed(const QString& text) {
    return parsed(text.toUtf8());
}

inline Json parsed(const char* text) {
    return parsed(QByteArray(text));
}

// An interoperability vector made with OpenSSL and zlib; empty when missing.
inline QByteArray readVector(const QString& name) {
    QFile file(QDir(qEnvironmentVariable("ZELVO_VECTORS_DIR")).filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
