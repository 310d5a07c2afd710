#include "bounded_image.h"

#include "state/lib_extension.h"

#include <QBuffer>
#include <QImageReader>

QImage BoundedImage::decode(const QByteArray& data) {
    if (data.isEmpty() || data.size() > maxBytes) {
        return {};
    }
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > maxSide || size.height() > maxSide) {
        return {};
    }
    return reader.read();
}

QImage BoundedImage::fromBase64(const QString& text) {
    const QString bare = toImageString(text).trimmed();
    // Four base64 characters carry three bytes.
    if (bare.isEmpty() || bare.size() > maxBytes / 3 * 4 + 4) {
        return {};
    }
    const auto decoded = QByteArray::fromBase64Encoding(bare.toLatin1());
    if (!decoded) {
        return {};
    }
    return decode(*decoded);
}
