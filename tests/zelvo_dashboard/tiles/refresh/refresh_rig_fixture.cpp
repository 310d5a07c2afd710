/*
 * Runs a simulated controller for a test and reads back what reached it. Starting the rig puts the
 * program's log and the simulator's log in one temporary directory and logs in. The queries then
 * read those files afresh at each call, so a test can poll them while packets are still arriving.
 */
#include "refresh_rig_fixture.h"
#include "test_data_fixture.h"

#include "app_context_fixture.h"
#include "state/cell_names.h"
#include "state/console_log.h"

#include <QFile>

namespace {

// A file that can't be opened gives an empty list, just like a file without lines. Removing empty
// strings also drops the one that split() leaves after the last newline.
QStringList linesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    lines.removeAll(QString());
    return lines;
}

} // namespace

QDateTime at(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

JsonSnapshot cellValue(QLatin1StringView name) {
    return testContext().cells().jsonCell(name)->value();
}

// The size goes into both the entry and the dimensions, and the two must agree.
TileBodyRequest tileRequest(const char* category, const char* key, QSize cells,
                            const char* period) {
    TileBodyRequest made(testContext());
    made.category = QString::fromLatin1(category);
    made.entry = Json{{"width", cells.width()}, {"height", cells.height()}, {"period", period}};
    made.tileKey = QString::fromLatin1(key);
    made.dimensions = cells;
    made.screenSize = QSize(1920, 1080);
    return made;
}

bool RefreshRig::start(const char* clock, const QStringList& faults, SimThread thread) {
    // Set before the simulator starts, so that lines from the start and the login are caught. The
    // setting is static and outlives the rig, so a test has to reset it afterwards.
    ConsoleLog::setLogFile(dir_.filePath(QStringLiteral("console.log")));
    QStringList arguments{
        QStringLiteral("--clock"),         QString::fromLatin1(clock),
        QStringLiteral("--time-interval"), QStringLiteral("0"),
        QStringLiteral("--log"),           dir_.filePath(QStringLiteral("sim.log"))};
    for (const QString& fault : faults) {
        arguments << QStringLiteral("--fault") << fault;
    }
    const bool started = thread == SimThread::Own ? fixture_.startSimOnItsThread(arguments)
                                                  : fixture_.startSim(arguments);
    if (!started) {
        return false;
    }
    const auto controller = fixture_.controller();
    if (!SessionFixture::login(*controller)) {
        return false;
    }
    testContext().cells().set(QString(CellName::oldestEnergy), StateCell<qint64>::of(202202010000));
    return true;
}

std::vector<Json> RefreshRig::dataRequests(const char* word) const {
    std::vector<Json> found;
    for (const QString& line : linesOf(dir_.filePath(QStringLiteral("sim.log")))) {
        const std::optional<Json> entry = JsonText::parse(line.toUtf8());
        if (!entry || entry->value("dir", "") != "in") {
            continue;
        }
        const Json message = entry->value("message", Json::array());
        // A match looks like ["data", [word, arguments]]. The sizes are tested first, because
        // indexing a const JSON array past its end is undefined.
        if (message.size() > 1 && message[0] == "data" && message[1].is_array() &&
            !message[1].empty() && message[1][0] == word) {
            // A request without arguments is kept as null, so that requests() still counts it.
            found.push_back(message[1].size() > 1 ? message[1][1] : Json());
        }
    }
    return found;
}

QStringList RefreshRig::console(const QString& prefix) const {
    QStringList lines = linesOf(dir_.filePath(QStringLiteral("console.log")));
    // Every line starts with the empty default prefix, so without an argument all lines stay.
    lines.removeIf([&prefix](const QString& line) { return !line.startsWith(prefix); });
    return lines;
}
