#include "app_context_fixture.h"
#include "dashboard/header/display_location.h"
#include "state/cell_names.h"
#include "style/words.h"

#include "screen_test_fixture.h"
#include "test_data_fixture.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

Json buildingDocument() {
    const JsonSnapshot value =
        testContext().cells().jsonCell(QString(CellName::buildingSettings))->value();
    return value ? *value : Json();
}

} // namespace

class TestDisplayLocation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initScreenTests(); }
    void cleanup() {
        testContext().cells().clear();
        testContext().stringTable().setLang(QStringLiteral("EN"));
    }

    void showsTheCompletedDocument_data() {
        QTest::addColumn<QByteArray>("building");
        QTest::addColumn<QByteArray>("info");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QByteArray>("stored");

        QTest::newRow("complete document")
            << QByteArray(R"({"name":"HQ","location":"Taipei",
            "size":"1200","unit":"sqft"})")
            << QByteArray() << "HQ"
            << "Taipei"
            << "1200 sqft"
            << QByteArray(R"({"name":"HQ","location":"Taipei","size":"1200","unit":"sqft"})");
        QTest::newRow("no unit: square metres, no size: 0")
            << QByteArray(R"({"name":"HQ"})") << QByteArray() << "HQ"
            << "-"
            << "0 sqm" << QByteArray(R"({"name":"HQ","unit":"sqm"})");
        QTest::newRow("empty texts come from the controller")
            << QByteArray(R"({"name":"","location":"","unit":"m2"})")
            << QByteArray(R"({"name":"Tower","location":"Osaka","size":800,"model":"MX9"})")
            << "Tower"
            << "Osaka"
            << "800 m²"
            << QByteArray(R"({"name":"Tower","location":"Osaka","unit":"m2","size":800})");
        QTest::newRow("own texts stay, missing ones become empty")
            << QByteArray(R"({"name":"Own","size":"75.5"})") << QByteArray(R"({"name":"Tower"})")
            << "Own"
            << "-"
            << "75.5 sqm"
            << QByteArray(R"({"name":"Own","size":"75.5","unit":"sqm","location":""})");
        QTest::newRow("an empty controller answer fills nothing")
            << QByteArray(R"({"location":""})") << QByteArray("{}") << "-"
            << "-"
            << "0 sqm" << QByteArray(R"({"location":"","unit":"sqm"})");
        QTest::newRow("members of the wrong type count as absent")
            << QByteArray(R"({"name":42,"size":true,"unit":7})")
            << QByteArray(R"({"name":"Tower","size":[1]})") << "Tower"
            << "-"
            << "0 sqm" << QByteArray(R"({"name":"Tower","size":"","unit":"sqm","location":""})");
    }
    void showsTheCompletedDocument() {
        QFETCH(QByteArray, building);
        QFETCH(QByteArray, info);
        QFETCH(QString, name);
        QFETCH(QString, location);
        QFETCH(QString, area);
        QFETCH(QByteArray, stored);
        AppContext& access = testContext();
        access.cells().publish(QString(CellName::buildingSettings), parsed(building.constData()));
        if (!info.isEmpty()) {
            access.cells().publish(QString(CellName::controllerInfo), parsed(info.constData()));
        }
        DisplayLocation display(testContext(), QSize(1920, 1080));
        QCOMPARE(display.nameText(), name);
        QCOMPARE(display.locationText(), location);
        QCOMPARE(display.areaText(), area);
        QVERIFY2(buildingDocument() == parsed(stored.constData()),
                 JsonText::dump(buildingDocument()).c_str());
    }

    void withoutADocumentNothingIsPublished() {
        DisplayLocation display(testContext(), QSize(1920, 1080));
        QCOMPARE(display.nameText(), QStringLiteral("-"));
        QCOMPARE(display.areaText(), QStringLiteral("0 ") + word(QStringLiteral("sqm")));
        QVERIFY(buildingDocument().is_null());
    }

    void theUnitWordIsLocalised() {
        testContext().stringTable().setLang(QStringLiteral("JP"));
        testContext().cells().publish(QString(CellName::buildingSettings),
                                      parsed(R"({"size":"300"})"));
        DisplayLocation display(testContext(), QSize(1920, 1080));
        QCOMPARE(display.areaText(), QStringLiteral("300 平方メートル"));
    }

    void completesAndPublishesOnlyOnce() {
        AppContext& access = testContext();
        access.cells().publish(QString(CellName::buildingSettings), parsed(R"({"name":""})"));
        access.cells().publish(QString(CellName::controllerInfo), parsed(R"({"name":"Tower"})"));
        const auto cell = access.cells().jsonCell(QString(CellName::buildingSettings));
        QSignalSpy published(cell.get(), &StateCellBase::changed);

        DisplayLocation first(testContext(), QSize(1920, 1080));
        QCOMPARE(published.size(), 1);
        QCOMPARE(first.nameText(), QStringLiteral("Tower"));
        // A completed document is left alone by the next display.
        DisplayLocation second(testContext(), QSize(1920, 1080));
        QCOMPARE(published.size(), 1);

        // New controller information changes nothing that is filled.
        access.cells().publish(QString(CellName::controllerInfo), parsed(R"({"name":"Other"})"));
        QCOMPARE(published.size(), 1);
        QCOMPARE(first.nameText(), QStringLiteral("Tower"));

        // A new document that lacks a unit is completed once, whoever shows it.
        access.cells().publish(QString(CellName::buildingSettings), parsed(R"({"name":"Saved"})"));
        QCOMPARE(published.size(), 3);
        QVERIFY(buildingDocument()["unit"] == "sqm");
        QCOMPARE(first.nameText(), QStringLiteral("Saved"));
        QCOMPARE(second.nameText(), QStringLiteral("Saved"));
    }

    void longTextsShrinkAndStayInside_data() {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("1024x720") << QSize(1024, 720);
    }
    void longTextsShrinkAndStayInside() {
        QFETCH(QSize, screen);
        testContext().cells().publish(
            QString(CellName::buildingSettings),
            parsed(R"({"name":"Northern Regional Headquarters and Research Campus",
                "location":"Building 7, 1200 Harbour Boulevard, Qianzhen District, Kaohsiung City 806, Taiwan",
                "size":"125000"})"));
        DisplayLocation display(testContext(), screen);
        const int width = screen.width() / 4 - 20;
        display.resize(width, qRound(screen.height() * 0.16));
        display.show();
        QVERIFY(QTest::qWaitForWindowExposed(&display));
        for (const QWidget* child : display.findChildren<QWidget*>()) {
            QVERIFY2(display.rect().contains(child->geometry()), child->metaObject()->className());
        }
        for (const QLabel* label : display.findChildren<QLabel*>()) {
            QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                     qPrintable(label->text()));
        }
        // The floor area is never cut; the location gives way.
        QCOMPARE(display.areaText(), QStringLiteral("125000 sqm"));
        QVERIFY(display.locationText().endsWith(QChar(0x2026)));
    }
};

QTEST_MAIN(TestDisplayLocation)
#include "tst_display_location.moc"
