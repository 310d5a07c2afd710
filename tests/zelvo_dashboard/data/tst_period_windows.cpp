/*
 * Pins the date windows for which the dashboard asks the controller, at moments where calendar
 * sums go wrong: a leap day, a new year, clock changes. A fixed "now" goes into PeriodWindows, and
 * the resulting windows are turned into short texts, the daily and monthly ones by way of the
 * ControllerApi keys. A wrong window and a wrong key list therefore both show up as a text that
 * differs. The last test covers the rolling over of impossible dates on its own.
 */
#include "data/period_windows.h"
#include "session/controller_api.h"
#include "settings/settings_document.h"

#include <QTest>

namespace {

// UTC has no clock changes, so every wall time exists. 02:30 on 31 March 2024, for one, is skipped
// in much of Europe.
QDateTime wall(int y, int m, int d, int h, int min) {
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC);
}

// Shows a window as first key, last key and count, so a gap inside the range changes the text too.
// The keys have a fixed width, which makes their sorted order the order in time.
QString keys(const PeriodWindows::Days& window, bool monthly) {
    const Json result =
        monthly
            ? ControllerApi::monthlyKeys(window.from.year(), window.from.month(), window.from.day(),
                                         window.to.year(), window.to.month())
            : ControllerApi::dailyKeys(window.from.year(), window.from.month(), window.from.day(),
                                       window.to.year(), window.to.month(), window.to.day());
    // An empty result has no last element, and std::prev on its end would be undefined.
    if (result.empty()) {
        return "none";
    }
    return QString("%1..%2 (%3)")
        .arg(QString::fromStdString(result.begin().key()))
        .arg(QString::fromStdString(std::prev(result.end()).key()))
        .arg(result.size());
}

QString hours(const PeriodWindows::Hours& window) {
    return window.date.toString(Qt::ISODate) + QString(" %1h").arg(window.hour);
}

} // namespace

class TestPeriodWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // From 15 March 2024 14:35, the day windows end yesterday: 8 to 14 March, and the seven days
    // before that. The 30 days are compared with those ending on the same date a year earlier,
    // hence 13 February 2023 and not the 14th, as 2023 has no leap day. The 24 hours start a day
    // back at the full hour, their counterpart a week before that. Twelve months give 13 keys,
    // since the month at both ends is included.
    void windows_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("expected");
        // 24 h, previous 24 h, 7 days, previous, 30 days, previous, 12 months, previous
        QTest::newRow("15 March 2024 14:35")
            << wall(2024, 3, 15, 14, 35)
            << QStringList{"2024-03-14 14h",          "2024-03-07 14h",
                           "20240308..20240314 (7)",  "20240301..20240307 (7)",
                           "20240214..20240314 (30)", "20230213..20230314 (30)",
                           "202303..202403 (13)",     "202203..202303 (13)"};
        // Yesterday is 28 February, so the leap day is in none of the day windows. Five past
        // midnight gives hour 0.
        QTest::newRow("29 February 2024")
            << wall(2024, 2, 29, 0, 5)
            << QStringList{"2024-02-28 0h",           "2024-02-21 0h",
                           "20240222..20240228 (7)",  "20240215..20240221 (7)",
                           "20240130..20240228 (30)", "20230130..20230228 (30)",
                           "202302..202402 (13)",     "202202..202302 (13)"};
        // Every day window falls in the old year while the month window already ends in the new
        // one.
        QTest::newRow("1 January 2025")
            << wall(2025, 1, 1, 23, 59)
            << QStringList{"2024-12-31 23h",          "2024-12-24 23h",
                           "20241225..20241231 (7)",  "20241218..20241224 (7)",
                           "20241202..20241231 (30)", "20231202..20231231 (30)",
                           "202401..202501 (13)",     "202301..202401 (13)"};
        // Days on which many zones change their clocks; the windows must not care.
        QTest::newRow("spring change")
            << wall(2024, 3, 31, 2, 30)
            << QStringList{"2024-03-30 2h",           "2024-03-23 2h",
                           "20240324..20240330 (7)",  "20240317..20240323 (7)",
                           "20240301..20240330 (30)", "20230301..20230330 (30)",
                           "202303..202403 (13)",     "202203..202303 (13)"};
        // The day before had 25 hours in many zones; going back one date still lands on hour 2.
        QTest::newRow("day after autumn change")
            << wall(2024, 10, 28, 2, 30)
            << QStringList{"2024-10-27 2h",           "2024-10-20 2h",
                           "20241021..20241027 (7)",  "20241014..20241020 (7)",
                           "20240928..20241027 (30)", "20230928..20231027 (30)",
                           "202310..202410 (13)",     "202210..202310 (13)"};
    }
    void windows() {
        QFETCH(QDateTime, now);
        QFETCH(QStringList, expected);
        const PeriodWindows::Windows w = PeriodWindows::at(now);
        // The order must match the column of expected texts, which are compared by position.
        const QStringList actual{hours(w.hours24),       hours(w.hours24Prev),
                                 keys(w.days7, false),   keys(w.days7Prev, false),
                                 keys(w.days30, false),  keys(w.days30Prev, false),
                                 keys(w.months12, true), keys(w.months12Prev, true)};
        QCOMPARE(actual, expected);
    }

    // The setting is a month counted from zero, and the window ends in the latest such month that
    // is not after now. In March 2024, "3" is April, which has yet to come, so the window ends in
    // April 2023; "2" is March itself and ends in the current month. Any value that is no month
    // falls back to the window ending now.
    void euiWindow_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("expected");
        const QDateTime march = wall(2024, 3, 15, 14, 35);
        QTest::newRow("absent") << march << ""
                                << "202303..202403 (13)";
        QTest::newRow("past 12 months") << march << "-1"
                                        << "202303..202403 (13)";
        QTest::newRow("April") << march << "3"
                               << "202204..202304 (13)";
        QTest::newRow("March") << march << "2"
                               << "202303..202403 (13)";
        QTest::newRow("January") << march << "0"
                                 << "202301..202401 (13)";
        // In January the last December lies in the year before, so the window ends in 202412.
        QTest::newRow("December in January") << wall(2025, 1, 10, 8, 0) << "11"
                                             << "202312..202412 (13)";
        QTest::newRow("not a number") << march << "soon"
                                      << "202303..202403 (13)";
        // Adding one to this value to get a calendar month would overflow an int, so the range has
        // to be checked before the sum.
        QTest::newRow("no month: the largest int") << march << "2147483647"
                                                   << "202303..202403 (13)";
        QTest::newRow("no month: twelve") << march << "12"
                                          << "202303..202403 (13)";
    }
    void euiWindow() {
        QFETCH(QDateTime, now);
        QFETCH(QString, period);
        QFETCH(QString, expected);
        Json document = Json::object();
        // With no period the key is left out altogether, which tests a missing setting apart from
        // an unusable one.
        if (!period.isEmpty()) {
            // The month is stored as text; number() on the settings document does the conversion,
            // so the rows cover that step too.
            document["eui_period"] = period.toStdString();
        }
        QCOMPARE(
            keys(PeriodWindows::eui(now, SettingsDocument(document).number("eui_period")), true),
            expected);
    }

    // Surplus days and months carry over in both directions. Day 0 is the last day of the month
    // before, and day -1 the one before that: 1 January 2024 less two days is 30 December 2023.
    // Month 0 is December of the year before, and month -12 is twelve months earlier still,
    // December 2022.
    void normalisedDates_data() {
        QTest::addColumn<QList<int>>("fields");
        QTest::addColumn<QDate>("date");
        QTest::newRow("29 Feb of a common year") << QList<int>{2023, 2, 29} << QDate(2023, 3, 1);
        QTest::newRow("day 0") << QList<int>{2024, 3, 0} << QDate(2024, 2, 29);
        QTest::newRow("negative day") << QList<int>{2024, 1, -1} << QDate(2023, 12, 30);
        QTest::newRow("month 0") << QList<int>{2024, 0, 1} << QDate(2023, 12, 1);
        QTest::newRow("month 13") << QList<int>{2024, 13, 1} << QDate(2025, 1, 1);
        QTest::newRow("month -12") << QList<int>{2024, -12, 1} << QDate(2022, 12, 1);
    }
    void normalisedDates() {
        QFETCH(QList<int>, fields);
        QFETCH(QDate, date);
        QCOMPARE(PeriodWindows::normalised(fields[0], fields[1], fields[2]), date);
    }
};

QTEST_GUILESS_MAIN(TestPeriodWindows)
#include "tst_period_windows.moc"
