#pragma once

#include "app/app_context.h"

#include <QString>
#include <QStringList>

class QWidget;

// The application's one entry: the host hands over its data directory and
// the remaining arguments and gets the root widget to show.
namespace AppEntry {

struct Arguments {
    QString dataDir;          // empty: the platform's application data folder
    QString installationFile; // empty: installation.ini beside the program
    QStringList arguments;
    QStringList restartArguments; // what the restart script starts the program with
};

// Prepares the data directory and the log; what the context is made from.
AppContextConfig prepare(const Arguments& arguments);

// Prepares, and returns the application's root. Needs a QApplication.
QWidget* run(const Arguments& arguments);

} // namespace AppEntry
