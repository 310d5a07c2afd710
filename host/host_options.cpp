#include "host_options.h"

#include <QCommandLineParser>
#include <QRegularExpression>

std::variant<HostOptions, HostOptions::Exit> HostOptions::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Full-screen building-performance dashboard for a Zelvo controller."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption windowed(
        QStringLiteral("windowed"),
        QStringLiteral("Show an ordinary resizable window instead of the full screen."));
    const QCommandLineOption dataDir(
        QStringLiteral("data-dir"), QStringLiteral("Keep preferences, secrets and the log in DIR."),
        QStringLiteral("DIR"));
    const QCommandLineOption installation(
        QStringLiteral("installation"), QStringLiteral("Read the installation settings from FILE."),
        QStringLiteral("FILE"));
    parser.addOptions({help, version, windowed, dataDir, installation});
    parser.addPositionalArgument(QStringLiteral("arguments"),
                                 QStringLiteral("Handed on to the application."),
                                 QStringLiteral("[arguments...]"));

    if (!parser.parse(arguments)) {
        return Exit{2, parser.errorText() + QStringLiteral("\n\n") + parser.helpText()};
    }
    if (parser.isSet(help)) {
        // Name the program as users know it, not by the path it was started from.
        QString text = parser.helpText();
        text.replace(QRegularExpression(QStringLiteral("^Usage: \\S+")),
                     QStringLiteral("Usage: DashboardForZelvo"));
        return Exit{0, text};
    }
    if (parser.isSet(version)) {
        return Exit{0, QStringLiteral("DashboardForZelvo " ZELVO_VERSION "\n")};
    }
    HostOptions options;
    options.windowed = parser.isSet(windowed);
    options.dataDir = parser.value(dataDir);
    options.installationFile = parser.value(installation);
    options.appArguments = parser.positionalArguments();
    if (parser.isSet(dataDir) && options.dataDir.isEmpty()) {
        return Exit{2, QStringLiteral("--data-dir needs a directory\n")};
    }
    return options;
}
