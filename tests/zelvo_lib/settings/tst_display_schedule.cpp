#include "settings/display_schedule.h"

#include <QTest>

namespace {

// 2024-03-11 is a Monday.
QDateTime at(int dayOfMarch, const char* time) {
    return QDateTime(QDate(2024, 3, dayOfMarch), QTime::fromString(time, "HH:mm"));
}

} // namespace

class TestDisplaySchedule : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<bool>("on");
        const QString office = "Mon-Fri 07:00-19:00, Sat 09:00-13:00";
        QTest::newRow("office, Monday at opening") << office << at(11, "07:00") << true;
        QTest::newRow("office, Monday before") << office << at(11, "06:59") << false;
        QTest::newRow("office, Friday last minute") << office << at(15, "18:59") << true;
        QTest::newRow("office, Friday at closing") << office << at(15, "19:00") << false;
        QTest::newRow("office, Saturday noon") << office << at(16, "12:00") << true;
        QTest::newRow("office, Saturday afternoon") << office << at(16, "13:30") << false;
        QTest::newRow("office, Sunday") << office << at(17, "10:00") << false;
        QTest::newRow("empty: always") << "" << at(17, "03:00") << true;
        QTest::newRow("over midnight, before") << "Fri 22:00-02:00" << at(15, "23:30") << true;
        QTest::newRow("over midnight, after") << "Fri 22:00-02:00" << at(16, "01:59") << true;
        QTest::newRow("over midnight, ended") << "Fri 22:00-02:00" << at(16, "02:00") << false;
        QTest::newRow("over the week's end") << "Sun 20:00-01:00" << at(11, "00:30") << true;
        QTest::newRow("to the day's end") << "Tue 18:00-24:00" << at(12, "23:59") << true;
        QTest::newRow("day range over the week's end")
            << "Sat-Mon 10:00-11:00" << at(17, "10:15") << true;
        QTest::newRow("day range skips midweek")
            << "Sat-Mon 10:00-11:00" << at(13, "10:15") << false;
        QTest::newRow("two times, the gap")
            << "Wed 08:00-12:00 13:00-17:00" << at(13, "12:30") << false;
        QTest::newRow("two times, the second")
            << "Wed 08:00-12:00 13:00-17:00" << at(13, "16:00") << true;
        QTest::newRow("overlapping entries")
            << "Thu 08:00-12:00, thu 10:00-14:00" << at(14, "13:00") << true;
    }
    void lit() {
        QFETCH(QString, text);
        QFETCH(QDateTime, when);
        QFETCH(bool, on);
        QString error;
        const std::optional<DisplaySchedule> schedule = DisplaySchedule::parse(text, &error);
        QVERIFY2(schedule, qPrintable(error));
        QCOMPARE(schedule->isOn(when), on);
        QCOMPARE(schedule->alwaysOn(), text.isEmpty());
    }

    void refused_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        QTest::newRow("no time") << "Mon-Fri"
                                 << "Mon-Fri";
        QTest::newRow("unknown day") << "Mon-Fry 07:00-19:00"
                                     << "Mon-Fry";
        QTest::newRow("three days") << "Mon-Wed-Fri 07:00-19:00"
                                    << "Mon-Wed-Fri";
        QTest::newRow("hour out of range") << "Mon 07:00-25:00"
                                           << "07:00-25:00";
        QTest::newRow("minutes out of range") << "Mon 07:60-19:00"
                                              << "07:60-19:00";
        QTest::newRow("24:00 as a start") << "Mon 24:00-02:00"
                                          << "24:00-02:00";
        QTest::newRow("empty range") << "Mon 07:00-07:00"
                                     << "07:00-07:00";
        QTest::newRow("not a range") << "Mon 07:00"
                                     << "07:00";
        QTest::newRow("an empty entry") << "Mon 07:00-19:00,,"
                                        << "\"\"";
        QTest::newRow("too long") << QString("Mon-Sun 00:00-23:59, ").repeated(60) << "1024";
    }
    void refused() {
        QFETCH(QString, text);
        QFETCH(QString, named);
        QString error;
        QVERIFY(!DisplaySchedule::parse(text, &error));
        QVERIFY2(error.contains(named), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestDisplaySchedule)
#include "tst_display_schedule.moc"
