/*
 * Searches folder by folder for the browser plugin and keeps the first factory it gets in a state
 * shared by the whole process, so that later calls return it without a search. Setting other
 * folders forgets that factory, and the next call searches again.
 */
#include "qr/qr_browser_loader.h"

#include "qr/qr_browser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

#include <optional>

namespace {

struct LoaderState {
    std::optional<QStringList> folders;
    QrBrowserFactory* factory = nullptr;
};

LoaderState& state() {
    static LoaderState instance;
    return instance;
}

} // namespace

QString QrBrowserLoader::fileName() {
    return QStringLiteral(ZELVO_QR_BROWSER_FILE);
}

QStringList QrBrowserLoader::defaultFolders() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {programFolder, QDir(programFolder).filePath(QStringLiteral("plugins")),
            QStringLiteral(ZELVO_QR_BROWSER_BUILD_DIR)};
}

void QrBrowserLoader::setFolders(QStringList folders) {
    state().folders =
        folders.isEmpty() ? std::nullopt : std::optional<QStringList>(std::move(folders));
    state().factory = nullptr;
}

QrBrowserFactory* QrBrowserLoader::factory(QString* error) {
    LoaderState& loader = state();
    if (loader.factory) {
        return loader.factory;
    }
    const QStringList folders = loader.folders.value_or(defaultFolders());
    QString why;
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(fileName());
        // QDir takes an empty name for the current directory, so an empty folder is skipped.
        if (folder.isEmpty() || !QFileInfo(path).isFile()) {
            continue;
        }
        // Destroying a QPluginLoader does not unload its plugin, so the factory outlives this
        // local object.
        QPluginLoader plugin(path);
        if (auto* factory = qobject_cast<QrBrowserFactory*>(plugin.instance())) {
            loader.factory = factory;
            return factory;
        }
        // A later file that fails replaces this text: the caller gets the reason of the last file
        // tried.
        why = path + QStringLiteral(": ") +
              (plugin.isLoaded() ? QStringLiteral("not the QR browser") : plugin.errorString());
    }
    if (why.isEmpty()) {
        why = fileName() + QStringLiteral(" not found in ") + folders.join(QStringLiteral(", "));
    }
    if (error) {
        *error = why;
    }
    return nullptr;
}
