/*
 * Keeps each document or image as one file, named after the percent-encoded client name. Every
 * read and save first passes fileName() and stops when that comes back empty. Reads go through
 * readBounded() and writes through writeWhole(), so both share one size limit. Nothing is cached:
 * contents come from the disk on each call.
 */
#include "document_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

namespace {

constexpr qsizetype maxFileNameLength = 240;

std::optional<QByteArray> readBounded(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > DocumentStore::maxFileBytes) {
        return std::nullopt;
    }
    return file.readAll();
}

bool writeWhole(const QString& path, const QByteArray& bytes) {
    if (bytes.size() > DocumentStore::maxFileBytes || !QDir().mkpath(QFileInfo(path).path())) {
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // The result of write() can be ignored: QSaveFile remembers a failed write, and commit() then
    // returns false and leaves the old file in place.
    file.write(bytes);
    return file.commit();
}

} // namespace

DocumentStore::DocumentStore(const QString& stateDir)
    : m_documents(QDir(stateDir).filePath(QStringLiteral("documents"))),
      m_images(QDir(stateDir).filePath(QStringLiteral("images"))) {}

QString DocumentStore::fileName(const QString& name) {
    if (name.isEmpty()) {
        return {};
    }
    // Letters, digits and "-._~" stay; a leading dot is encoded so that "."
    // and ".." never name a folder.
    QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(name));
    if (encoded.startsWith(QLatin1Char('.'))) {
        encoded.replace(0, 1, QStringLiteral("%2E"));
    }
    // Encoding lengthens a name ("/" becomes "%2F"), so the limit applies to the encoded text. A
    // longer name is refused, not cut, since two cut names could meet in one file.
    return encoded.size() > maxFileNameLength ? QString() : encoded;
}

std::optional<Json> DocumentStore::readDocument(const QString& name) const {
    const QString file = fileName(name);
    if (file.isEmpty()) {
        return std::nullopt;
    }
    const std::optional<QByteArray> bytes = readBounded(QDir(m_documents).filePath(file));
    return bytes ? JsonText::parse(*bytes) : std::nullopt;
}

bool DocumentStore::saveDocument(const QString& name, const Json& document) {
    const QString file = fileName(name);
    if (file.isEmpty()) {
        return false;
    }
    // Without the replace handler, dump() would throw on a string with invalid UTF-8.
    const QByteArray text = QByteArray::fromStdString(
        document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
    return writeWhole(QDir(m_documents).filePath(file), text);
}

std::optional<QString> DocumentStore::loadImage(const QString& name) const {
    const QString file = fileName(name);
    if (file.isEmpty()) {
        return std::nullopt;
    }
    const std::optional<QByteArray> bytes = readBounded(QDir(m_images).filePath(file));
    return bytes ? std::optional<QString>(QString::fromUtf8(*bytes)) : std::nullopt;
}

bool DocumentStore::saveImage(const QString& name, const QString& image) {
    const QString file = fileName(name);
    if (file.isEmpty()) {
        return false;
    }
    const QString path = QDir(m_images).filePath(file);
    if (image.isEmpty()) {
        // Removing an image that is not there counts as success.
        return !QFile::exists(path) || QFile::remove(path);
    }
    return writeWhole(path, image.toUtf8());
}
