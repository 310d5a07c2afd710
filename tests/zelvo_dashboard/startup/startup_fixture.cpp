/*
 * Starts the simulator, points the process at the web host it opened and shows a screen with a
 * navigator; tests then count texts in the log.
 */
#include "startup_fixture.h"

#include "page/screen_area.h"
#include "page/zelvo_navigator.h"
#include "session_fixture.h"
#include "sim_app.h"
#include "state/console_log.h"

#include <QFile>

namespace StartupFixture {

ZelvoNavigator* setUp(SessionFixture& fixture, QWidget& screen, const QString& logFile) {
    ConsoleLog::setLogFile(logFile);
    // Port 0 lets the system choose a free port, so webPort() has a meaning only after the start.
    if (!fixture.startSim({QStringLiteral("--web-listen"), QStringLiteral("127.0.0.1:0"),
                           QStringLiteral("--time-interval"), QStringLiteral("1")})) {
        return nullptr;
    }
    InstallationSettings installation;
    installation.webHost = QStringLiteral("127.0.0.1:%1").arg(fixture.sim().webPort());
    installation.webCaFile = fixture.sim().webAuthorityFile();
    SessionFixture::setUpProcess(installation);
    screen.resize(1920, 1080);
    ScreenArea::mark(&screen);
    // A child of screen, which deletes it.
    auto* navigator = new ZelvoNavigator(&screen);
    navigator->resize(screen.size());
    screen.show();
    return navigator;
}

// Reads the whole log anew on each call; a log that cannot be opened counts as 0.
int count(const QString& logFile, const char* text) {
    QFile file(logFile);
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count(text)) : 0;
}

} // namespace StartupFixture
