#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Decodes pictures that come from outside (the controller's logo and
// certificates). The size is checked before any pixel is decoded, so a
// picture cannot take the memory of a display that runs for months.
class BoundedImage {
public:
    static constexpr int maxSide = 8192;
    static constexpr qint64 maxBytes = 16 * 1024 * 1024;

    // A null image for data that is too large, claims too large a picture or
    // does not decode.
    static QImage decode(const QByteArray& data);
    // The same for a base64 text, with or without a data-URL prefix.
    static QImage fromBase64(const QString& text);
};
