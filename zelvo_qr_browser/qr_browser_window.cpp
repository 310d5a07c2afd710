#include "qr_browser_window.h"

#include "qr_browser_page.h"
#include "qr_download_guard.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QWebEngineProfile>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

namespace {

// The engine ends the whole process when it runs as root with its sandbox
// on; it is not started at all then.
bool sandboxRefusesUser() {
#ifdef Q_OS_LINUX
    if (geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        return false;
    }
    const QByteArray noSandbox = QByteArrayLiteral("--no-sandbox");
    return !qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains(noSandbox) &&
           !QCoreApplication::arguments().contains(QString::fromLatin1(noSandbox));
#else
    return false;
#endif
}

} // namespace

QrBrowserWindow::QrBrowserWindow(Setup setup) {
    // Off the record: nothing goes to disk, and no permission or certificate
    // exception outlives this browser. The page owns the profile, so that it
    // goes after the page.
    auto* profile = new QWebEngineProfile;
    page_ = new QrBrowserPage(profile, setup.webHost, std::move(setup.answers), this);
    profile->setParent(page_);
    downloads_ = new QrDownloadGuard(profile, setup.webHost, setup.caFile, setup.folder, this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setPage(page_);
    connect(page_, &QrBrowserPage::refused, this, &QrBrowserWindow::refused);
    connect(downloads_, &QrDownloadGuard::refused, this, &QrBrowserWindow::refused);
}

QString QrBrowserWindow::cannotRun() {
    if (sandboxRefusesUser()) {
        return QStringLiteral("the web engine does not run as root with its sandbox on");
    }
    // Without it the engine crashes; main asks for it before it makes the
    // application object.
    if (!QOpenGLContext::globalShareContext()) {
        return QStringLiteral("no shared OpenGL context (Qt::AA_ShareOpenGLContexts)");
    }
    return {};
}
