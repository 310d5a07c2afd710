/*
 * Turns the command line into either a filled HostOptions or an Exit with a status and a text, and
 * turns a HostOptions back into arguments for a restart. Parsing neither prints nor ends the
 * process; that is left to the caller. Syntax errors are answered first, then help and version,
 * and only then are values copied and checked against each other, so a request for help succeeds
 * even when the other options don't fit together.
 */
#include "host_options.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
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
    const QCommandLineOption qrc(QStringLiteral("qrc"),
                                 QStringLiteral("provision: the controller's registration file."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption mac(
        QStringLiteral("mac"),
        QStringLiteral("provision: the MAC address of a controller found on the network."),
        QStringLiteral("MAC"));
    const QCommandLineOption user(
        QStringLiteral("user"),
        QStringLiteral("provision: the login name (the password is read from standard input)."),
        QStringLiteral("NAME"));
    // Without a value name an option is a plain switch, asked for with isSet(); those with one
    // take a value.
    const QCommandLineOption data(QStringLiteral("data"),
                                  QStringLiteral("check: also load and total every data set."));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Write a picture of the window to FILE once the dashboard shows its tiles."),
        QStringLiteral("FILE"));
    const QCommandLineOption screenshotAfter(
        QStringLiteral("screenshot-after"),
        QStringLiteral("Take the --screenshot picture after SECONDS instead."),
        QStringLiteral("SECONDS"));
    parser.addOptions({help, version, windowed, dataDir, installation, qrc, mac, user, data,
                       screenshot, screenshotAfter});
    // This only feeds the help text. The parser accepts any positional word, and the commands are
    // recognised further down.
    parser.addPositionalArgument(
        QStringLiteral("command"),
        QStringLiteral("Without a window: discover (list the controllers on the network), "
                       "provision (store a controller and its login), check (log in with the "
                       "stored login and report), set-unlock-password (store the settings' "
                       "unlock password, read from standard input)."),
        QStringLiteral("[discover | provision | check | set-unlock-password]"));

    // parse() takes the first entry as the program name and skips it. Unlike process() it doesn't
    // act on errors or help itself, so both are handled here. An unknown option next to --help
    // still ends with status 1.
    if (!parser.parse(arguments)) {
        return Exit{1, parser.errorText() + QStringLiteral("\n\n") + parser.helpText()};
    }
    if (parser.isSet(help)) {
        // Name the program as users know it, not by the path it was started from.
        QString text = parser.helpText();
        text.replace(QRegularExpression(QStringLiteral("^Usage: \\S+")),
                     QStringLiteral("Usage: DashboardForZelvo"));
        return Exit{0, text};
    }
    if (parser.isSet(version)) {
        // ZELVO_VERSION has to be a string literal, as it is joined with its neighbours at compile
        // time.
        return Exit{0, QStringLiteral("DashboardForZelvo " ZELVO_VERSION "\n")};
    }
    HostOptions options;
    options.windowed = parser.isSet(windowed);
    // value() is empty for an option that was not given, so an empty member stands for "not given"
    // from here on.
    options.dataDir = parser.value(dataDir);
    options.installationFile = parser.value(installation);
    options.appArguments = parser.positionalArguments();
    static const QStringList commands{QStringLiteral("discover"), QStringLiteral("provision"),
                                      QStringLiteral("check"),
                                      QStringLiteral("set-unlock-password")};
    // Only the first positional word can be a command, and it is taken out of appArguments. With
    // "check x" the command is "check" and "x" stays; with "x check" both stay and the command is
    // left unset.
    if (!options.appArguments.isEmpty() && commands.contains(options.appArguments.first())) {
        options.command = options.appArguments.takeFirst();
    }
    options.qrcFile = parser.value(qrc);
    options.mac = parser.value(mac);
    options.user = parser.value(user);
    options.withData = parser.isSet(data);
    // The two isEmpty() results are equal when both --qrc and --mac are given or neither is, so
    // exactly one of them passes. Other commands skip this check.
    if (options.command == QLatin1StringView("provision") &&
        (options.user.isEmpty() || options.qrcFile.isEmpty() == options.mac.isEmpty())) {
        return Exit{1, QStringLiteral("provision needs --user NAME and one of --qrc FILE or "
                                      "--mac MAC; the password is read from standard input\n")};
    }
    options.screenshot = parser.value(screenshot);
    if (parser.isSet(screenshotAfter)) {
        bool ok = false;
        const double seconds = parser.value(screenshotAfter).toDouble(&ok);
        if (!ok || !(seconds >= 0 && seconds <= maxScreenshotDelay) ||
            options.screenshot.isEmpty()) {
            return Exit{1, QStringLiteral("--screenshot-after needs --screenshot FILE and a "
                                          "number of seconds up to 86400\n")};
        }
        options.screenshotAfter = seconds;
    }
    // Catches "--data-dir=", which is set but empty and would otherwise look the same as no option
    // at all.
    if (parser.isSet(dataDir) && options.dataDir.isEmpty()) {
        return Exit{1, QStringLiteral("--data-dir needs a directory\n")};
    }
    return options;
}

// Carries over just the window mode and the two paths, so a restart repeats neither a command nor
// a screenshot. Paths are made absolute against the current directory at the time of this call:
// "data" under /srv becomes "/srv/data" and still fits if the new process starts elsewhere. The
// program name that parse() expects first is not included.
QStringList HostOptions::restartArguments() const {
    QStringList arguments;
    if (windowed) {
        arguments << QStringLiteral("--windowed");
    }
    if (!dataDir.isEmpty()) {
        arguments << QStringLiteral("--data-dir") << QDir(dataDir).absolutePath();
    }
    if (!installationFile.isEmpty()) {
        arguments << QStringLiteral("--installation")
                  << QFileInfo(installationFile).absoluteFilePath();
    }
    return arguments;
}
