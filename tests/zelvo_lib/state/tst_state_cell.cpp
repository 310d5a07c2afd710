/*
 * Checks the contract of StateCell (lazy start value, change notices, watch lifetime), of
 * CellDirectory, which maps names to shared cells of different types, and of two helpers,
 * toImageString and DateTimeInfo. The cell tests count initializer runs or watcher calls in a
 * local variable, so the exact number of calls is what they verify. The helper tests run from data
 * tables.
 */
#include "state/cell_directory.h"
#include "state/cell_names.h"
#include "state/date_time_info.h"
#include "state/lib_extension.h"
#include "state/state_cell.h"

#include <QTest>

class TestStateCell : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initializerRunsOnFirstReadOrWatch() {
        int runs = 0;
        // The counter shows up in the value: a second run of the initializer would make the second
        // read 20 instead of 10.
        StateCell<int> read([&runs] { return ++runs * 10; });
        QCOMPARE(runs, 0);
        QCOMPARE(read.value(), 10);
        QCOMPARE(read.value(), 10);
        QCOMPARE(runs, 1);

        StateCell<int> watched([&runs] { return ++runs; });
        QObject context;
        // Watching alone takes runs from 1 to 2, without any call of value(). The cell thus has a
        // value against which the next set() can be compared.
        watched.watch(&context, [] {});
        QCOMPARE(runs, 2);
    }

    void writeNotifiesOnlyOnRealChange() {
        StateCell<QString> cell([] { return QStringLiteral("a"); });
        QObject context;
        int notified = 0;
        cell.watch(&context, [&notified] { ++notified; });
        cell.set(QStringLiteral("a"));
        QCOMPARE(notified, 0);
        cell.set(QStringLiteral("b"));
        QCOMPARE(notified, 1);
        QCOMPARE(cell.value(), QStringLiteral("b"));
    }

    void snapshotsCompareByIdentity() {
        const JsonSnapshot first = JsonValue::snapshot(Json{{"a", 1}});
        StateCell<JsonSnapshot> cell([first] { return first; });
        QObject context;
        int notified = 0;
        cell.watch(&context, [&notified] { ++notified; });
        cell.set(first);
        QCOMPARE(notified, 0);
        // The content is again {"a": 1}, but the snapshot is another object, so it counts as a
        // change. A comparison by content would leave notified at 0.
        cell.set(JsonValue::snapshot(Json{{"a", 1}}));
        QCOMPARE(notified, 1);
    }

    void watchEndsWithItsContext() {
        StateCell<int> cell([] { return 0; });
        int notified = 0;
        {
            // The inner scope destroys the context before the cell is written. The watcher must be
            // gone by then, as it may refer to things that died with its context.
            QObject context;
            cell.watch(&context, [&notified] { ++notified; });
        }
        cell.set(1);
        QCOMPARE(notified, 0);
    }

    void directoryReplacesWithoutNotifyingOldWatchers() {
        CellDirectory cells;
        // The test keeps its own handle to the old cell, so it can watch and read it after the
        // directory has dropped it.
        auto old = StateCell<QString>::of(QStringLiteral("old"));
        cells.set(CellName::logo, old);
        QObject context;
        int notified = 0;
        old->watch(&context, [&notified] { ++notified; });

        auto fresh = StateCell<QString>::of(QStringLiteral("new"));
        cells.set(CellName::logo, fresh);
        QCOMPARE(notified, 0);
        QCOMPARE(cells.find<QString>(CellName::logo), fresh);
        QCOMPARE(cells.find<QString>(CellName::logo)->value(), QStringLiteral("new"));
        QVERIFY(!cells.find<int>(CellName::logo)); // wrong type counts as absent
        QVERIFY(!cells.find(QStringLiteral("unknown")));

        QVERIFY(cells.contains(CellName::logo));
        cells.clear();
        QVERIFY(!cells.contains(CellName::logo));
        QCOMPARE(old->value(), QStringLiteral("old")); // cells outlive the directory entry
    }

    void publishReachesWatchersOfTheName() {
        CellDirectory cells;
        // A watcher may come before the first value.
        const auto cell = cells.jsonCell(QStringLiteral("energy24hState"));
        // Asking for an unknown name creates a cell with a null snapshot, so a reader has to
        // expect null until the first publish.
        QVERIFY(!cell->value());
        QObject context;
        int notified = 0;
        cell->watch(&context, [&notified] { ++notified; });

        cells.publish(QStringLiteral("energy24hState"), Json::object({{"a", 1}}));
        cells.publish(QStringLiteral("energy24hState"), Json::object({{"a", 2}}));
        QCOMPARE(notified, 2);
        // Publishing wrote into the cell handed out earlier instead of replacing it, which is why
        // the early watcher got both values.
        QCOMPARE(cells.jsonCell(QStringLiteral("energy24hState")), cell);
        QVERIFY(cell->value()->at("a") == Json(2));

        // A cell of another type under the name is replaced, not written.
        cells.set(CellName::logo, StateCell<QString>::of(QStringLiteral("x")));
        cells.publish(CellName::logo, Json::object());
        QVERIFY(cells.find<JsonSnapshot>(CellName::logo));
    }

    void toImageString_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("jpeg prefix") << "data:image/jpg;base64,AAAA"
                                     << "AAAA";
        QTest::newRow("gif prefix") << "data:image/gif;base64,R0lG"
                                    << "R0lG";
        QTest::newRow("no prefix") << "iVBORw0K"
                                   << "iVBORw0K";
        // The PNG prefix is removed wherever it occurs, not just at the start, so the two pieces
        // AA and BB are joined.
        QTest::newRow("png twice") << "data:image/png;base64,AAdata:image/png;base64,BB"
                                   << "AABB";
        // Once a PNG prefix is found, only that one is removed; the JPEG prefix in front stays in
        // the result.
        QTest::newRow("png wins over jpeg") << "data:image/jpg;base64,data:image/png;base64,CC"
                                            << "data:image/jpg;base64,CC";
        QTest::newRow("empty") << ""
                               << "";
    }
    void toImageString() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(::toImageString(text), expected);
    }

    void dateTimeInfoTakesControllerClock_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QDateTime>("expected");
        // The same moment that the test stores before each update, so a row expecting it says that
        // the update was refused as a whole.
        const QDateTime unchanged(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
        QTest::newRow("seconds") << "2024-03-15"
                                 << "14:35:20"
                                 << QDateTime(QDate(2024, 3, 15), QTime(14, 35, 20), Qt::UTC);
        QTest::newRow("minutes") << "2024-02-29"
                                 << "23:59"
                                 << QDateTime(QDate(2024, 2, 29), QTime(23, 59), Qt::UTC);
        // Skipped by daylight saving in many zones; the controller's clock still says it.
        QTest::newRow("spring gap")
            << "2024-03-31"
            << "02:30" << QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::UTC);
        // The time is valid here, but it is not taken over without a valid date.
        QTest::newRow("bad date") << "2024-13-01"
                                  << "10:00" << unchanged;
        QTest::newRow("bad time") << "2024-03-01"
                                  << "25:00" << unchanged;
        QTest::newRow("empty") << ""
                               << "" << unchanged;
    }
    void dateTimeInfoTakesControllerClock() {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QDateTime, expected);
        DateTimeInfo info;
        // The qualified name reaches the cell's own set(), which takes a QDateTime; the call after
        // it goes to the one that takes JSON.
        info.StateCell<QDateTime>::set(QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC));
        info.set(Json{{"date", date.toStdString()}, {"time", time.toStdString()}});
        QCOMPARE(info.value(), expected);
    }

    void dateTimeInfoIgnoresWrongTypes() {
        DateTimeInfo info;
        const QDateTime before = info.value();
        // A date given as a number is refused even beside a valid time, and an array has neither
        // member. In both cases set() returns false and the value stays.
        QVERIFY(!info.set(Json{{"date", 20240315}, {"time", "10:00"}}));
        QVERIFY(!info.set(Json::array()));
        QCOMPARE(info.value(), before);
    }
};

QTEST_GUILESS_MAIN(TestStateCell)
#include "tst_state_cell.moc"
