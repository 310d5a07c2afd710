/*
 * Checks that the header fits its texts and paints its blue panel at two screen sizes, with short
 * and long building texts. Each data row puts language, time format, login status, building and
 * clock into the shared context, and only then builds the header, shows it, measures its labels
 * and renders it into an image for pixel probes. After each row cleanup puts the context back to
 * empty cells, English and 24-hour time.
 */
#include "app_context_fixture.h"
#include "dashboard/header/display_date_time.h"
#include "dashboard/header/display_location.h"
#include "dashboard/header/offline_marker.h"
#include "dashboard/header/top_display.h"
#include "page/login_status_source.h"
#include "state/cell_names.h"
#include "style/zelvo_colors.h"

#include "screen_test_fixture.h"

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QTest>

class TestTopDisplay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initScreenTests(); }
    void cleanup() {
        LoginStatusSource::set({});
        testContext().cells().clear();
        testContext().stringTable().setLang(QStringLiteral("EN"));
        QCoro::waitFor(testContext().localSettings().setTimeFormat(24));
    }

    void everythingFitsThePanel_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("building");
        QTest::addColumn<QString>("status");
        const QByteArray shortTexts(R"({"name":"HQ","location":"Taipei","size":"1200"})");
        const QByteArray longTexts(
            R"({"name":"Northern Regional Headquarters and Research Campus",
                "location":"1200 Harbour Boulevard, Kaohsiung City","size":"125000"})");
        // Gives six rows, three for each screen. The offline rows use the long texts, so the
        // marker has to fit together with them. newRow copies its tag, so the temporary byte array
        // may go at the end of the statement.
        for (const QSize screen : {QSize(1920, 1080), QSize(1024, 720)}) {
            const QByteArray size =
                QByteArray::number(screen.width()) + 'x' + QByteArray::number(screen.height());
            QTest::newRow(QByteArray(size + " short, online").constData())
                << screen << "EN" << shortTexts << "login";
            QTest::newRow(QByteArray(size + " long, offline, Thai").constData())
                << screen << "THAI" << longTexts << "logout";
            QTest::newRow(QByteArray(size + " long, offline, Japanese").constData())
                << screen << "JP" << longTexts << "logout";
        }
    }
    void everythingFitsThePanel() {
        QFETCH(QSize, screen);
        QFETCH(QString, language);
        QFETCH(QByteArray, building);
        QFETCH(QString, status);
        AppContext& access = testContext();
        access.stringTable().setLang(language);
        QCoro::waitFor(access.localSettings().setTimeFormat(12));
        // The lambda holds the cell by shared pointer, so it lives on in the source until cleanup
        // replaces the lambda.
        auto cell = StateCell<QString>::of(status);
        LoginStatusSource::set([cell] { return cell; });
        access.cells().publish(QString(CellName::buildingSettings), *JsonText::parse(building));
        QVERIFY(
            access.cells().dateTimeInfo()->set(Json{{"date", "2024-09-25"}, {"time", "22:48:00"}}));

        TopDisplay header(testContext(), screen);
        header.resize(header.sizeHint());
        header.show();
        QVERIFY(QTest::qWaitForWindowExposed(&header));
        // A screen 1080 high gives a header of 405, one 720 high gives 270. The panel is inset by
        // 14 at the left and top, by 6 at the right and not at all at the bottom.
        QCOMPARE(header.height(), qRound(screen.height() * 0.375));
        QCOMPARE(header.offlineMarker()->isHidden(), status == QLatin1StringView("login"));

        const QRect inner = header.panel();
        QCOMPARE(inner, header.rect().adjusted(14, 14, -6, 0));
        for (const QLabel* label : header.findChildren<QLabel*>()) {
            // Labels that are hidden on purpose, such as those of a marker that is not offline,
            // have no place to check.
            if (!label->isVisibleTo(&header)) {
                continue;
            }
            // Labels may sit inside nested widgets, so their corner is mapped into the header's
            // coordinates before it is compared with the panel.
            const QRect placed(label->mapTo(&header, QPoint()), label->size());
            QVERIFY2(inner.contains(placed), qPrintable(label->text()));
            // Lying inside the panel is not enough: a label narrower than its text would cut it
            // off.
            QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                     qPrintable(label->text()));
        }
        // The upper half holds the time, the lower half the building.
        QVERIFY(header.dateTime()->geometry().bottom() < header.location()->geometry().top());
        QVERIFY(header.location()->geometry().bottom() <= header.height());

        // A blue panel with rounded corners, inset by its margins: the side
        // panel shows around it.
        QImage image(header.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // Only the children are drawn, without the window background, so a pixel that no child
        // paints keeps the transparent fill and its alpha of 0.
        header.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // The first probe hits the rounded corner, the next three the margins: 7 is the middle of
        // the 14 pixel margins, and width - 3 the middle of the right one. The blue probes lie a
        // few pixels inside the panel's edges.
        QCOMPARE(qAlpha(image.pixel(inner.topLeft())), 0);
        QCOMPARE(qAlpha(image.pixel(7, header.height() / 2)), 0);
        QCOMPARE(qAlpha(image.pixel(header.width() / 2, 7)), 0);
        QCOMPARE(qAlpha(image.pixel(header.width() - 3, header.height() / 2)), 0);
        QVERIFY(near(image.pixel(inner.right() - 3, header.height() / 2), ZelvoColors::Std::blue));
        QVERIFY(near(image.pixel(inner.left() + 3, header.height() / 2), ZelvoColors::Std::blue));
        QVERIFY(near(image.pixel(header.width() / 2, inner.top() + 5), ZelvoColors::Std::blue));
    }
};

QTEST_MAIN(TestTopDisplay)
#include "tst_top_display.moc"
