/*
 * Starts the browser process: it reads the command line, refuses to go on without a page of the
 * given host, a folder and a usable web engine, and then wires the window to the channel. Page
 * events and saved files go out through the channel as lines, while place and quit requests come
 * back through it. After that the event loop runs until the channel asks to quit.
 */
#include "qr/qr_browser_protocol.h"
#include "qr_browser_channel.h"
#include "qr_browser_page.h"
#include "qr_browser_window.h"
#include "qr_download_guard.h"

#include <QApplication>
#include <QCommandLineParser>

namespace Protocol = QrBrowserProtocol;

// The QR browser: the maker's scan page in a process of its own, started by
// the program while its QR page is open, so that the program itself never
// loads the web engine or a GL driver, and a browser crash stays here.
int main(int argc, char* argv[]) {
    // The engine draws through the shared context, which exists only when
    // asked for before the application.
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DashboardForZelvoQrBrowser"));
    QApplication::setApplicationVersion(QStringLiteral(ZELVO_VERSION));
    // Closing the window does not end the process; the channel's quit request does, and that also
    // comes when the input ends.
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The QR scan page of DashboardForZelvo."));
    const QCommandLineOption webHost(QStringLiteral("web-host"),
                                     QStringLiteral("The maker's web host, host[:port]."),
                                     QStringLiteral("HOST"));
    const QCommandLineOption caFile(QStringLiteral("web-ca-file"),
                                    QStringLiteral("Authorities for the web host."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption folder(QStringLiteral("folder"),
                                    QStringLiteral("Where registration files are saved."),
                                    QStringLiteral("DIR"));
    const QCommandLineOption place(QStringLiteral("place"),
                                   QStringLiteral("The window's place on the screen."),
                                   QStringLiteral("\"X Y W H\""));
    parser.addOptions({webHost, caFile, folder, place});
    parser.addPositionalArgument(QStringLiteral("URL"), QStringLiteral("The page to show."));
    parser.addHelpOption();
    parser.process(application);

    // Made before the checks so that a failed start can be reported through it, and before the
    // window so that it is destroyed after it: the window's handlers hold a reference to the
    // channel.
    QrBrowserChannel channel;
    // Reports the reason and yields 2, which main returns as the exit code.
    const auto fail = [&channel](const QString& why) {
        channel.send(Protocol::console, QStringLiteral("ERR: the QR browser cannot start: ") + why);
        return 2;
    };
    const QStringList pages = parser.positionalArguments();
    // With no page or more than one the address stays empty, and an empty address fails the check
    // below. Strict mode makes a malformed address invalid instead of having Qt repair it.
    const QUrl url = pages.size() == 1 ? QUrl(pages.first(), QUrl::StrictMode) : QUrl();
    if (!QrBrowserPolicy::isMakersPage(url, parser.value(webHost))) {
        return fail(QStringLiteral("no page of the maker's web host to show"));
    }
    if (parser.value(folder).isEmpty()) {
        return fail(QStringLiteral("no folder for registration files"));
    }
    // Has to come before the window is made, since its constructor already creates an engine
    // profile.
    if (const QString why = QrBrowserWindow::cannotRun(); !why.isEmpty()) {
        return fail(why);
    }

    QrBrowserWindow window({parser.value(webHost), parser.value(caFile), parser.value(folder),
                            QrBrowserPolicy::make(parser.value(webHost), parser.value(caFile))});
    window.setWindowTitle(QApplication::applicationName());
    // A missing or unreadable place is no error: the window keeps its default geometry until the
    // channel delivers one.
    if (const auto area = Protocol::parsePlace(parser.value(place))) {
        window.setGeometry(*area);
    }
    // The window passes on the refusals of both its page and its download guard, so this one
    // connection covers pages, new windows and downloads.
    QObject::connect(&window, &QrBrowserWindow::refused, &channel,
                     [&channel](const QString& line) { channel.send(Protocol::console, line); });
    QObject::connect(window.downloads(), &QrDownloadGuard::saved, &channel,
                     [&channel](const QString& path) { channel.send(Protocol::saved, path); });
    // The window shows with the page's first address, when the program
    // takes its progress indicator away.
    QObject::connect(&window, &QWebEngineView::urlChanged, &channel,
                     [&channel, &window](const QUrl& address) {
                         // The address is sent before the window shows, so the line is already
                         // written when the window appears. Later address changes come here too,
                         // and showing a visible window again does nothing.
                         channel.send(Protocol::address, address.toString());
                         window.show();
                     });
    QObject::connect(&window, &QWebEngineView::titleChanged, &channel,
                     [&channel](const QString& title) { channel.send(Protocol::title, title); });
    QObject::connect(&window, &QWebEngineView::loadFinished, &channel, [&channel](bool ok) {
        channel.send(Protocol::loaded, ok ? QStringLiteral("ok") : QStringLiteral("failed"));
    });
    QObject::connect(&channel, &QrBrowserChannel::placeRequested, &window,
                     [&window](const QRect& area) { window.setGeometry(area); });
    QObject::connect(&channel, &QrBrowserChannel::quitRequested, &application,
                     &QCoreApplication::quit);
    // Started after the connections are made, so no request can arrive without a receiver. Lines
    // read before the event loop runs wait in its queue, so an early quit still takes effect.
    channel.start();
    window.load(url);
    return QApplication::exec();
}
