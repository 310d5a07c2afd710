#include "app_entry.h"
#include "host_options.h"
#include "host_window.h"
#include "windows_integration.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    WindowsIntegration::attachParentConsole();
    QApplication::setApplicationName(QStringLiteral("DashboardForZelvo"));
    QApplication::setApplicationVersion(QStringLiteral(ZELVO_VERSION));

    // Answer --help and --version before any display is needed.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    const auto parsed = HostOptions::parse(arguments);
    if (const auto* exit = std::get_if<HostOptions::Exit>(&parsed)) {
        std::fputs(exit->text.toLocal8Bit().constData(), exit->code == 0 ? stdout : stderr);
        return exit->code;
    }
    const auto& options = std::get<HostOptions>(parsed);

    QApplication application(argc, argv);
    HostWindow window(options.windowed);
    if (!window.create()) {
        std::fputs("Failed to create the window.\n", stderr);
        return 1;
    }
    window.setContent(
        AppEntry::run({options.dataDir, options.installationFile, options.appArguments}));
    window.showAfterFirstFrame();
    return QApplication::exec() == 0 ? 0 : 1;
}
