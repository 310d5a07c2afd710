#include "app_context_fixture.h"
#include "dashboard/header/blinking_semi_colon.h"
#include "dashboard/header/display_date_time.h"
#include "page/login_status_source.h"

#include "screen_test_fixture.h"

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QTest>

namespace {

void setClock(const char* date, const char* time) {
    QVERIFY(testContext().cells().dateTimeInfo()->set(Json{{"date", date}, {"time", time}}));
}

QStringList textsOf(const QList<DisplayDateTime::TimePart>& parts) {
    QStringList texts;
    for (const DisplayDateTime::TimePart& part : parts) {
        texts.append(part.text);
    }
    return texts;
}

} // namespace

class TestDisplayDateTime : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initScreenTests(); }
    void init() {
        auto status = StateCell<QString>::of(QStringLiteral("login"));
        LoginStatusSource::set([status] { return status; });
    }
    void cleanup() {
        LoginStatusSource::set({});
        testContext().stringTable().setLang(QStringLiteral("EN"));
        QCoro::waitFor(testContext().localSettings().setTimeFormat(24));
    }

    void formatDateFollowsTheLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("EN") << "EN" << QStringLiteral("Friday, 15 March");
        QTest::newRow("unknown code") << "XX" << QStringLiteral("Friday, 15 March");
        QTest::newRow("BR") << "BR" << QStringLiteral("sexta-feira 15 de março");
        QTest::newRow("ES") << "ES" << QStringLiteral("viernes 15 de marzo");
        QTest::newRow("VN") << "VN" << QStringLiteral("Thứ Sáu 15 tháng 3");
        QTest::newRow("THAI") << "THAI" << QStringLiteral("วันศุกร์, 15 มีนาคม");
        QTest::newRow("BAH") << "BAH" << QStringLiteral("Jumat, 15 Maret");
        // Traditional Chinese month names ("3月"), where the simplified
        // locale would say "三月".
        QTest::newRow("CH") << "CH" << QStringLiteral("3月 15 星期五");
        QTest::newRow("TW") << "TW" << QStringLiteral("3月 15 星期五");
        QTest::newRow("HK") << "HK" << QStringLiteral("3月 15 星期五");
        QTest::newRow("JP") << "JP" << QStringLiteral("3月 15 金曜日");
    }
    void formatDateFollowsTheLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, expected);
        const QDateTime friday(QDate(2024, 3, 15), QTime(23, 59), Qt::UTC);
        QCOMPARE(DisplayDateTime::FormatDate(friday, language), expected);
    }

    void timeLineOrder_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("JP 12-hour: marker first")
            << "JP" << 12 << "14:05" << QStringList{"午後", "02", ":", "05"};
        QTest::newRow("HK 12-hour morning")
            << "HK" << 12 << "09:07" << QStringList{"上午", "09", ":", "07"};
        QTest::newRow("EN 12-hour: marker last")
            << "EN" << 12 << "14:05" << QStringList{"02", ":", "05", "PM"};
        QTest::newRow("EN 12-hour midnight")
            << "EN" << 12 << "00:30" << QStringList{"12", ":", "30", "AM"};
        QTest::newRow("EN 12-hour noon")
            << "EN" << 12 << "12:00" << QStringList{"12", ":", "00", "PM"};
        QTest::newRow("JP 24-hour: no marker")
            << "JP" << 24 << "14:05" << QStringList{"14", ":", "05"};
        QTest::newRow("EN 24-hour") << "EN" << 24 << "00:05" << QStringList{"00", ":", "05"};
    }
    void timeLineOrder() {
        QFETCH(QString, language);
        QFETCH(int, format);
        QFETCH(QString, time);
        QFETCH(QStringList, expected);
        AppContext& access = testContext();
        access.stringTable().setLang(language);
        QCoro::waitFor(access.localSettings().setTimeFormat(format));
        setClock("2024-03-15", qPrintable(time + QStringLiteral(":00")));
        const QDateTime at = access.cells().dateTimeInfo()->value();
        QCOMPARE(textsOf(DisplayDateTime::Time(QSize(1920, 1080), at, language, format)), expected);

        // The widget draws them in that order, left to right.
        DisplayDateTime display(testContext(), QSize(1920, 1080));
        display.resize(460, 190);
        display.show();
        QVERIFY(QTest::qWaitForWindowExposed(&display));
        QCOMPARE(display.timeLine(), expected);
    }

    void sizesScaleWithTheScreen() {
        const QDateTime at(QDate(2024, 3, 15), QTime(14, 5), Qt::UTC);
        const QList<DisplayDateTime::TimePart> parts =
            DisplayDateTime::Time(QSize(1696, 1000), at, QStringLiteral("EN"), 12);
        // 1696 wide: the header's texts are twice their nominal size.
        QCOMPARE(parts[0].fontSize, 110.0);
        QCOMPARE(parts[1].fontSize, 80.0);
        QCOMPARE(parts[3].fontSize, 50.0);
    }

    void clockValuesAreTakenInPlace() {
        setClock("2024-03-15", "14:05:00");
        DisplayDateTime display(testContext(), QSize(1920, 1080));
        display.resize(460, 190);
        display.show();
        QVERIFY(QTest::qWaitForWindowExposed(&display));
        QCOMPARE(display.dateText(), QStringLiteral("Friday, 15 March"));
        const QList<QLabel*> before = display.findChildren<QLabel*>();

        setClock("2024-03-16", "09:41:00");
        QCOMPARE(display.timeLine(), (QStringList{"09", ":", "41"}));
        QCOMPARE(display.dateText(), QStringLiteral("Saturday, 16 March"));
        QCOMPARE(display.shown()->time(), QTime(9, 41));
        QCOMPARE(display.findChildren<QLabel*>(), before);
    }

    void withoutAControllerNothingIsShown() {
        LoginStatusSource::set([] { return std::shared_ptr<StateCell<QString>>(); });
        setClock("2024-03-15", "14:05:00");
        DisplayDateTime display(testContext(), QSize(1920, 1080));
        display.resize(460, 190);
        QVERIFY(!display.shown());
        QCOMPARE(display.dateText(), QString());
        QVERIFY(display.timeLine().isEmpty());

        // The first clock value after a controller appears shows.
        auto status = StateCell<QString>::of(QStringLiteral("login"));
        LoginStatusSource::set([status] { return status; });
        setClock("2024-03-15", "14:06:00");
        QCOMPARE(display.timeLine(), (QStringList{"14", ":", "06"}));
    }

    void scalesDownToFitLeftAligned() {
        QCoro::waitFor(testContext().localSettings().setTimeFormat(12));
        setClock("2024-03-13", "22:48:00");
        DisplayDateTime display(testContext(), QSize(1920, 1080));
        display.resize(200, 60);
        display.show();
        QVERIFY(QTest::qWaitForWindowExposed(&display));
        int left = display.width();
        for (const QLabel* label : display.findChildren<QLabel*>()) {
            if (label->isHidden()) {
                continue;
            }
            QVERIFY2(display.rect().contains(label->geometry()), qPrintable(label->text()));
            QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                     qPrintable(label->text()));
            left = std::min(left, label->x());
        }
        QCOMPARE(left, 0);
    }
};

QTEST_MAIN(TestDisplayDateTime)
#include "tst_display_date_time.moc"
