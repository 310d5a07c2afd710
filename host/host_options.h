#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// What the command line asks of the host.
struct HostOptions {
    bool windowed = false;
    QString dataDir;          // empty: the platform's application data folder
    QString installationFile; // empty: installation.ini beside the program
    QStringList appArguments; // handed on to the application
    // A picture of the window, once the dashboard shows its tiles or after
    // the given number of seconds, at most a day.
    static constexpr double maxScreenshotDelay = 86400;
    QString screenshot;
    std::optional<double> screenshotAfter;

    // Installer commands that run without a window: "discover", "provision",
    // "check", "set-unlock-password"; empty for the dashboard itself.
    QString command;
    QString qrcFile;
    QString mac;
    QString user;
    bool withData = false;

    struct Exit {
        int code;
        QString text; // printed before exiting: help, version or the error
    };

    // What a restarted dashboard is started with: the window kind and the
    // folders, as absolute paths (the restart runs from another directory).
    QStringList restartArguments() const;

    // arguments include the program name first, as the platform gives them.
    // An Exit answers --help, --version and unusable command lines.
    static std::variant<HostOptions, Exit> parse(const QStringList& arguments);
};
