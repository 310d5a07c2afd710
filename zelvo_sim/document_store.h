#pragma once

#include "state/json.h"

#include <QString>

#include <optional>

// Settings documents and images kept per name in the state directory
// ("documents/" and "images/"), so that saves survive a restart. Names come
// from clients: they are percent-encoded into file names and never reach
// outside those two folders.
class DocumentStore {
public:
    static constexpr qint64 maxFileBytes = 32 * 1024 * 1024;

    explicit DocumentStore(const QString& stateDir);

    // Nothing when the name is refused, the document is absent or unreadable.
    std::optional<Json> readDocument(const QString& name) const;
    bool saveDocument(const QString& name, const Json& document);

    // The stored image text ("data:image/png;base64,…"); nothing when absent.
    std::optional<QString> loadImage(const QString& name) const;
    // The empty text removes the image.
    bool saveImage(const QString& name, const QString& image);

    // A file name for a client's name; empty when the name is refused.
    static QString fileName(const QString& name);

private:
    QString m_documents;
    QString m_images;
};
