#include "bounded_image.h"

#include "state/lib_extension.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// The size a picture of size takes within fit, keeping its shape, at least
// a pixel each way; size itself without a fit.
QSize fitted(QSize size, QSize fit) {
    if (!fit.isValid() || fit.isEmpty()) {
        return size;
    }
    return size.scaled(fit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// Reads the picture at target, asking the decoder for it: JPEG then decodes
// at a fraction of the pixels, other formats are scaled once read.
QImage read(QImageReader& reader, QSize size, QSize target) {
    if (target != size) {
        reader.setScaledSize(target);
    }
    return reader.read();
}

} // namespace

QSize BoundedImage::claimedSize(const QByteArray& data) {
    if (data.isEmpty() || data.size() > maxBytes) {
        return {};
    }
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > maxSide || size.height() > maxSide) {
        return {};
    }
    return size;
}

QImage BoundedImage::decode(const QByteArray& data, QSize fit) {
    const QSize size = claimedSize(data);
    if (!size.isValid()) {
        return {};
    }
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return read(reader, size, fitted(size, fit));
}

QImage BoundedImage::decodeAnySize(const QByteArray& data, QSize fit) {
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        return {};
    }
    // What does not fit is only ever made smaller.
    const QSize target = fitted(size, fit);
    return read(reader, size,
                target.width() <= size.width() && target.height() <= size.height() ? target : size);
}

std::optional<QByteArray> BoundedImage::bytesOfBase64(const QString& text) {
    const QString bare = toImageString(text).trimmed();
    // Four base64 characters carry three bytes.
    if (bare.isEmpty() || bare.size() > maxBytes / 3 * 4 + 4) {
        return std::nullopt;
    }
    auto decoded = QByteArray::fromBase64Encoding(bare.toLatin1());
    if (!decoded) {
        return std::nullopt;
    }
    return std::move(*decoded);
}

QImage BoundedImage::fromBase64(const QString& text, QSize fit) {
    const std::optional<QByteArray> bytes = bytesOfBase64(text);
    return bytes ? decode(*bytes, fit) : QImage();
}
