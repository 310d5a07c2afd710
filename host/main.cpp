#include "app/app_context.h"
#include "app_entry.h"
#include "host_options.h"
#include "host_window.h"
#include "installer_commands.h"
#include "screenshot_taker.h"
#include "service_notify.h"
#include "state/console_log.h"
#include "state/memory_trim.h"
#include "windows_integration.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

// The installer commands: no window, the real session, an exit code.
int runCommand(int argc, char* argv[], const HostOptions& options) {
    QCoreApplication application(argc, argv);
    AppContext context(
        AppEntry::prepare({options.dataDir, options.installationFile, options.appArguments, {}}));
    QTextStream out(stdout);
    QTextStream err(stderr);
    std::optional<QString> password;
    if (options.command == QLatin1StringView("provision") ||
        options.command == QLatin1StringView("set-unlock-password")) {
        // Never from the command line, where other users could read it.
        password = InstallerCommands::readPassword(stdin, err);
    }
    InstallerCommands commands(context, out, err);
    auto task = options.command == QLatin1StringView("discover") ? commands.discover()
                : options.command == QLatin1StringView("provision")
                    ? commands.provision(options.qrcFile, options.mac, options.user, password)
                : options.command == QLatin1StringView("check")
                    ? commands.check(options.withData)
                    : commands.setUnlockPassword(password);
    int code = InstallerCommands::Usage;
    QCoro::connect(std::move(task), &application, [&code, &out, &err](int result) {
        code = result;
        out.flush();
        err.flush();
        // Queued: a command that ends before the event loop runs (a usage
        // error) would otherwise ask a loop that has not started to stop.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [result] { QCoreApplication::exit(result); },
            Qt::QueuedConnection);
    });
    QCoreApplication::exec();
    return code;
}

} // namespace

int main(int argc, char* argv[]) {
    MemoryTrim::fixThresholds();
    QElapsedTimer sinceStart;
    sinceStart.start();
    WindowsIntegration::attachParentConsole();
    QApplication::setApplicationName(QStringLiteral("DashboardForZelvo"));
    QApplication::setApplicationVersion(QStringLiteral(ZELVO_VERSION));

    // Answer --help and --version before any display is needed.
    const auto parsed = HostOptions::parse(WindowsIntegration::arguments(argc, argv));
    if (const auto* exit = std::get_if<HostOptions::Exit>(&parsed)) {
        std::fputs(exit->text.toLocal8Bit().constData(), exit->code == 0 ? stdout : stderr);
        return exit->code;
    }
    const auto& options = std::get<HostOptions>(parsed);
    if (!options.command.isEmpty()) {
        return runCommand(argc, argv, options);
    }

    QApplication application(argc, argv);
    HostWindow window(options.windowed);
    // One set of icon pictures for the window and the application.
    QApplication::setWindowIcon(window.windowIcon());
    if (!window.create()) {
        std::fputs("Failed to create the window.\n", stderr);
        return 1;
    }
    window.setContent(AppEntry::run({options.dataDir, options.installationFile,
                                     options.appArguments, options.restartArguments()}));
    window.showAfterFirstFrame();
    // Queued behind the window's first-frame step: the screen is up.
    auto* service = new ServiceNotify(&window);
    QTimer::singleShot(0, service, &ServiceNotify::ready);
    const bool bench = qEnvironmentVariableIsSet("ZELVO_BENCH");
    if (bench) {
        // Queued behind the window's own first-frame step: runs once the window shows.
        QTimer::singleShot(0, &window, [&sinceStart] {
            ConsoleLog::line(QStringLiteral("bench: first frame %1 ms").arg(sinceStart.elapsed()));
        });
        // A soak watches whether widgets pile up.
        auto* census = new QTimer(&window);
        QObject::connect(census, &QTimer::timeout, [] {
            ConsoleLog::line(
                QStringLiteral("bench: widgets %1").arg(QApplication::allWidgets().size()));
        });
        census->start(std::chrono::minutes(1));
    }
    if (!options.screenshot.isEmpty()) {
        auto* taker =
            new ScreenshotTaker(&window, options.screenshot, options.screenshotAfter, &application);
        QObject::connect(taker, &ScreenshotTaker::written, [](const QString& file, bool ok) {
            QTextStream(ok ? stdout : stderr)
                << (ok ? "Screenshot: " : "Could not write the screenshot ") << file << Qt::endl;
        });
        if (bench) {
            QObject::connect(taker, &ScreenshotTaker::tilesDrawn, [&sinceStart] {
                ConsoleLog::line(
                    QStringLiteral("bench: live figures %1 ms").arg(sinceStart.elapsed()));
            });
            QObject::connect(taker, &ScreenshotTaker::written, [&sinceStart] {
                ConsoleLog::line(
                    QStringLiteral("bench: screenshot written %1 ms").arg(sinceStart.elapsed()));
            });
        }
    }
    return QApplication::exec() == 0 ? 0 : 1;
}
