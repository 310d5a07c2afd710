#pragma once

#include <QString>
#include <QStringList>

class QrBrowserFactory;

// Finds the browser plugin and loads it, with the web engine behind it, the
// first time it is asked for; the program does not load it otherwise.
class QrBrowserLoader {
public:
    // The plugin's file name on this platform.
    static QString fileName();
    // Searched in this order: the program's folder, its "plugins" folder,
    // and the folder the build puts the plugin in.
    static QStringList defaultFolders();
    // Tests search elsewhere; an empty list restores the default folders.
    static void setFolders(QStringList folders);

    // The factory of the first plugin found that loads; null, with why in
    // error, when none does. A plugin once loaded stays loaded.
    static QrBrowserFactory* factory(QString* error = nullptr);
};
