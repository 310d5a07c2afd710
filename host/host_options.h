#pragma once

#include <QString>
#include <QStringList>

#include <variant>

// What the command line asks of the host.
struct HostOptions {
    bool windowed = false;
    QString dataDir;          // empty: the platform's application data folder
    QString installationFile; // empty: installation.ini beside the program
    QStringList appArguments; // handed on to the application

    struct Exit {
        int code;
        QString text; // printed before exiting: help, version or the error
    };

    // arguments include the program name first, as the platform gives them.
    // An Exit answers --help, --version and unusable command lines.
    static std::variant<HostOptions, Exit> parse(const QStringList& arguments);
};
