#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// Decodes pictures that come from outside (the controller's logo and
// certificates, a file chosen on the PC). The size is checked before any
// pixel is decoded, so a picture cannot take the memory of a display that
// runs for months, and a picture shown smaller than it is comes out of the
// decoder at the size it is drawn.
class BoundedImage {
public:
    static constexpr int maxSide = 8192;
    static constexpr qint64 maxBytes = 16 * 1024 * 1024;

    // The picture's size as its header gives it; invalid for data that is
    // too large, claims too large a picture or is not a picture.
    static QSize claimedSize(const QByteArray& data);
    // The picture; with a valid fit, scaled up or down to the largest size
    // within fit that keeps its shape. A null image for data that
    // claimedSize() refuses or that does not decode.
    static QImage decode(const QByteArray& data, QSize fit = QSize());
    // The same for any picture the decoder takes, however large: a file the
    // user chose, which is scaled anyway. Always scaled within fit.
    static QImage decodeAnySize(const QByteArray& data, QSize fit);
    // The bytes of a base64 text, with or without a data-URL prefix; nothing
    // for text that is not base64 or stands for more than maxBytes.
    static std::optional<QByteArray> bytesOfBase64(const QString& text);
    static QImage fromBase64(const QString& text, QSize fit = QSize());
};
