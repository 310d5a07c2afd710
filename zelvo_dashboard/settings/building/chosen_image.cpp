/*
 * Turns a chosen picture file into bytes that respect both the byte and the side limit. fromFile
 * only guards the read and hands the data to prepare, which returns the original bytes where they
 * fit and otherwise re-encodes ever smaller PNGs until one does.
 */
#include "settings/building/chosen_image.h"

#include "style/bounded_image.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <cmath>

namespace {

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

std::optional<QByteArray> ChosenImage::prepare(const QByteArray& file) {
    const QImage image = BoundedImage::decodeAnySize(file, QSize(maxSide, maxSide));
    if (image.isNull()) {
        return std::nullopt;
    }
    const QSize claimed = BoundedImage::claimedSize(file);
    if (file.size() <= maxBytes && claimed.isValid() &&
        qMax(claimed.width(), claimed.height()) <= maxSide) {
        return file;
    }
    double scale = 1.0;
    for (;;) {
        // Each round scales the decoded image afresh, so blur does not build up. An 8 MiB PNG
        // against 2 MiB gives sqrt(0.25) * 0.95 = 0.475 as the next scale.
        const QSize size = (QSizeF(image.size()) * scale).toSize().expandedTo(QSize(1, 1));
        const QByteArray scaled =
            png(image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        if (scaled.size() <= maxBytes || size == QSize(1, 1)) {
            return scaled;
        }
        // The PNG grows with the number of pixels: aim below the limit.
        scale *= qMin(0.9, std::sqrt(double(maxBytes) / scaled.size()) * 0.95);
    }
}

std::optional<QByteArray> ChosenImage::fromFile(const QString& path) {
    QFile file(path);
    if (file.size() > maxFileBytes || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return prepare(file.read(maxFileBytes + 1));
}
