/*
 * Checks the texts of month, day and time labels and of formatted numbers. All of them follow the
 * default locale, so init() sets US English before each test and row, otherLocales() switches it
 * on purpose, and cleanupTestCase() goes back to the C locale. The label tests build a range with
 * at(), call one of the static builders of ZelvoChart and flatten the result with texts(), so that
 * a row can state text and visibility in one string list.
 */
#include "charts/chart_format.h"
#include "charts/zelvo_chart.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

// Times are local, and a date alone means midnight.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// "text" for a shown label, "(text)" for a hidden one.
QStringList texts(const ChartLabels& labels) {
    QStringList result;
    for (const auto& label : labels) {
        // An absent label gives "-". It is tested first because the other branches dereference the
        // label.
        result.append(!label ? "-" : label->shown ? label->text : "(" + label->text + ")");
    }
    return result;
}

} // namespace

class TestChartLabels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs again before every test function and data row, so a locale set by otherLocales() cannot
    // leak into the number tests after it.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // January carries the year and the other months are bare numbers, even at the start of the
    // range: March 2023 is "3", not "3/2023".
    void monthLabels_data() {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QStringList>("expected");
        // 31 January runs over into March: February gets no entry.
        QTest::newRow("31 January")
            << at(2023, 1, 31, 9) << at(2023, 5, 1) << QStringList{"1/2023", "3", "4"};
        // The graph's twelve months: from a year ago up to the last day of the
        // previous month; the year turns with a full label.
        QTest::newRow("twelve months")
            << at(2023, 3, 15, 14) << QDateTime(QDate(2024, 3, 1).addDays(-1), QTime(14, 0))
            << QStringList{"3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "1/2024", "2"};
        // The end is exclusive, so a range from a moment to itself holds no month.
        QTest::newRow("to itself") << at(2023, 3, 1) << at(2023, 3, 1) << QStringList{};
        QTest::newRow("backwards") << at(2023, 3, 1) << at(2022, 3, 1) << QStringList{};
    }
    void monthLabels() {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(QStringList, expected);
        QCOMPARE(texts(ZelvoChart::createMonthLabel(from, to)), expected);
    }

    void dayLabels_data() {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QStringList>("expected");
        // The first of a month is written day/month, here "1/3" for 1 March. The end, 3 March at
        // the same time of day, gets no label.
        QTest::newRow("month end, leap year") << at(2024, 2, 27, 14, 35) << at(2024, 3, 3, 14, 35)
                                              << QStringList{"27", "28", "29", "1/3", "2"};
        QTest::newRow("seven days") << at(2024, 3, 8, 14) << at(2024, 3, 15, 14)
                                    << QStringList{"8", "9", "10", "11", "12", "13", "14"};
        // 1 January is day/month as well, without a year, unlike the month labels.
        QTest::newRow("new year") << at(2023, 12, 31) << at(2024, 1, 2) << QStringList{"31", "1/1"};
    }
    void dayLabels() {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(QStringList, expected);
        QCOMPARE(texts(ZelvoChart::createDayLabel(from, to)), expected);
    }

    void timeLabels_data() {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<int>("stepMinutes");
        QTest::addColumn<QStringList>("expected");
        // Steps count from the start and are not aligned to the clock. Starting at 10:30 with 60
        // minutes, none falls on a full hour, so both labels exist but are hidden.
        QTest::newRow("half past") << at(2024, 3, 15, 10, 30) << at(2024, 3, 15, 12, 30) << 60
                                   << QStringList{"(10:30)", "(11:30)"};
        QTest::newRow("full hours")
            << at(2024, 3, 15, 10) << at(2024, 3, 15, 12) << 60 << QStringList{"10:00", "11:00"};
        // A 24-hour clock in an AM/PM locale, over midnight.
        QTest::newRow("afternoon to morning") << at(2024, 3, 15, 22) << at(2024, 3, 16, 2) << 60
                                              << QStringList{"22:00", "23:00", "00:00", "01:00"};
        QTest::newRow("quarter hours") << at(2024, 3, 15, 9) << at(2024, 3, 15, 10) << 15
                                       << QStringList{"09:00", "(09:15)", "(09:30)", "(09:45)"};
        // A step of zero would never reach the end of the range, so it must give an empty list.
        QTest::newRow("no step") << at(2024, 3, 15, 9) << at(2024, 3, 15, 10) << 0 << QStringList{};
    }
    void timeLabels() {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(int, stepMinutes);
        QFETCH(QStringList, expected);
        QCOMPARE(texts(ZelvoChart::createTimeLabel(from, to, std::chrono::minutes(stepMinutes))),
                 expected);
    }

    // The default locale decides the texts.
    void otherLocales() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(texts(ZelvoChart::createTimeLabel(at(2024, 3, 15, 7), at(2024, 3, 15, 8), 1h)),
                 QStringList{"07:00"});
        // The separators swap roles against US English: dots group the thousands and a comma
        // starts the decimals.
        QCOMPARE(ChartFormat::number(1234567.891, 2), QString("1.234.567,89"));
        QCOMPARE(ChartFormat::number(37.5, 1), QString("37,5"));

        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
        // One month after 5 January lies past 1 February, which leaves a single label.
        const ChartLabels month = ZelvoChart::createMonthLabel(at(2024, 1, 5), at(2024, 2, 1));
        // The size comes first because a failed QCOMPARE leaves the function, before month[0]
        // could be read from an empty list.
        QCOMPARE(month.size(), size_t(1));
        QCOMPARE(month[0]->text, QString::fromUtf8("١/٢٠٢٤"));
        QCOMPARE(ChartFormat::number(2.5, 2), QString::fromUtf8("٢٫٥"));
    }

    // The second column is the most decimals shown, not a fixed number: 12.10 gives "12.1" and
    // 48.0 gives "48".
    void numberFormat_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("grouping") << 1234567.891 << 2 << "1,234,567.89";
        QTest::newRow("trailing zeros") << 12.10 << 2 << "12.1";
        QTest::newRow("whole") << 48.0 << 2 << "48";
        QTest::newRow("one decimal") << 1234.56 << 1 << "1,234.6";
        // Zeros are dropped after rounding: 99.96 becomes 100.0 and then "100".
        QTest::newRow("rounds to whole") << 99.96 << 1 << "100";
        QTest::newRow("negative") << -1500.5 << 2 << "-1,500.5";
        // -0.001 rounds to zero, and the minus sign must go with it.
        QTest::newRow("tiny negative") << -0.001 << 2 << "0";
    }
    void numberFormat() {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(ChartFormat::number(value, decimals), expected);
    }
};

QTEST_GUILESS_MAIN(TestChartLabels)
#include "tst_chart_labels.moc"
