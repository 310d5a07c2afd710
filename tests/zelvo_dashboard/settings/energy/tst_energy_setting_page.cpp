#include "app_context_fixture.h"
#include "controls/toggle_switch.h"
#include "controls/zelvo_text_input.h"
#include "dialogs/zelvo_dialog.h"
#include "dialogs/zelvo_popup_menu.h"
#include "editor_fixture.h"
#include "page_host_fixture.h"
#include "screen_test_fixture.h"
#include "settings/energy/energy_setting_page.h"
#include "settings/parts/meter_selection.h"
#include "settings/parts/selected_meter_list.h"
#include "state/cell_names.h"
#include "style/words.h"

#include <QAbstractButton>
#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QTest>

namespace {

const QString energyDocument = QStringLiteral("demo_db_energy.json");

} // namespace

class TestEnergySettingPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        SessionFixture::setUpProcess();
        initScreenTests();
        QVERIFY(fixture_.start());
    }
    void cleanup() { fixture_.reset(); }

    // The demo document: its meters listed by name in point-list order, its
    // thresholds, the past twelve months with no start month shown.
    void opensWithTheDocument() {
        QVERIFY(fixture_.login());
        PageHost host;
        auto* page = new EnergySettingPage(testContext());
        QVERIFY(host.show(page));
        QCOMPARE(page->meterList()->names(),
                 QStringList({QStringLiteral("Tower A"), QStringLiteral("Chiller plant"),
                              QStringLiteral("Tower B")}));
        QCOMPARE(page->meters()->meters().size(), std::size_t(4));
        QCOMPARE(page->excellent()->value(), QStringLiteral("142"));
        QCOMPARE(page->good()->value(), QStringLiteral("225"));
        QVERIFY(page->pastTwelveMonths()->value());
        QVERIFY(!page->startMonthRow()->isVisible());
    }

    // Without thresholds the page offers 142 and 225; a start month in the
    // document shows the chosen period with that month's name.
    void defaultsAndStartMonth() {
        QVERIFY(
            fixture_.store(energyDocument, Json{{"meter", Json::array()}, {"eui_period", "5"}}));
        QVERIFY(fixture_.login());
        PageHost host;
        auto* page = new EnergySettingPage(testContext());
        QVERIFY(host.show(page));
        QVERIFY(page->meterList()->names().isEmpty());
        QCOMPARE(page->excellent()->value(), QStringLiteral("142"));
        QCOMPARE(page->good()->value(), QStringLiteral("225"));
        QVERIFY(!page->pastTwelveMonths()->value());
        QVERIFY(page->startMonthRow()->isVisible());
        QCOMPARE(page->monthMenu()->shownLabel(), word(QStringLiteral("month6")));
    }

    // Digits only, five at most, in what the user types.
    void thresholdInputsTakeFiveDigits() {
        QVERIFY(fixture_.login());
        PageHost host;
        auto* page = new EnergySettingPage(testContext());
        QVERIFY(host.show(page));
        auto* excellent =
            page->findChild<QWidget*>(QStringLiteral("excellent"))->findChild<ZelvoTextInput*>();
        EditorFixture::type(excellent, QStringLiteral("12a3.4567"));
        QCOMPARE(page->excellent()->value(), QStringLiteral("12345"));
    }

    // A stored threshold longer than the input takes is cut when loaded, so
    // that the value kept is the one shown.
    void loadedThresholdsAreCut() {
        QVERIFY(fixture_.store(
            energyDocument,
            Json{{"meter", Json::array()},
                 {"eui_rating_threshold", Json{{"excellent", 1234567}, {"good", "98765432"}}}}));
        QVERIFY(fixture_.login());
        PageHost host;
        auto* page = new EnergySettingPage(testContext());
        QVERIFY(host.show(page));
        QCOMPARE(page->excellent()->value(), QStringLiteral("12345"));
        QCOMPARE(page->good()->value(), QStringLiteral("98765"));
        auto* excellent =
            page->findChild<QWidget*>(QStringLiteral("excellent"))->findChild<ZelvoTextInput*>();
        QCOMPARE(excellent->text(), page->excellent()->value());
    }

    void thresholds_data() {
        QTest::addColumn<QString>("excellent");
        QTest::addColumn<QString>("good");
        QTest::addColumn<bool>("saved");
        QTest::newRow("equal") << "150"
                               << "150" << true;
        QTest::newRow("good above excellent") << "100"
                                              << "300" << true;
        QTest::newRow("good below excellent") << "150"
                                              << "149" << false;
        QTest::newRow("excellent empty") << ""
                                         << "225" << false;
        QTest::newRow("good empty") << "142"
                                    << "" << false;
    }
    // Equal thresholds pass; an empty one or a good one below the excellent
    // one is refused with an error and nothing is stored.
    void thresholds() {
        QFETCH(QString, excellent);
        QFETCH(QString, good);
        QFETCH(bool, saved);
        QVERIFY(fixture_.login());
        const Json before = fixture_.stored(energyDocument);
        PageHost host;
        auto* page = new EnergySettingPage(testContext());
        QVERIFY(host.show(page));
        EditorFixture::type(
            page->findChild<QWidget*>(QStringLiteral("excellent"))->findChild<ZelvoTextInput*>(),
            excellent);
        EditorFixture::type(
            page->findChild<QWidget*>(QStringLiteral("good"))->findChild<ZelvoTextInput*>(), good);

        auto result = page->save();
        const QString expected =
            saved ? EditorFixture::messageText("succeed") : EditorFixture::errorText("set_fail");
        QCOMPARE(EditorFixture::answer(host.screen()), expected);
        QCOMPARE(QCoro::waitFor(std::move(result)), saved);
        const Json after = fixture_.stored(energyDocument);
        if (saved) {
            QVERIFY(after["eui_rating_threshold"] ==
                    (Json{{"excellent", excellent.toInt()}, {"good", good.toInt()}}));
        } else {
            QVERIFY(after == before);
        }
    }

    // The sheet offers every energy meter with the current choice ticked; a
    // tap shows at once in the list behind it. The save keeps the keys the
    // page does not own, writes the meters in point-list order, publishes the
    // cell and leaves the stack once "succeed" is dismissed.
    void chooseMetersAndSave() {
        Json document = fixture_.stored(energyDocument);
        document["meter"] = Json::array({"em-3", "em-1"});
        document["eui_display"] = Json{{"1", true}, {"4", false}};
        QVERIFY(fixture_.store(energyDocument, document));
        QVERIFY(fixture_.login());
        AppContext& access = testContext();
        const JsonSnapshot published = access.cells().jsonCell(CellName::energySettings)->value();
        PageHost host;
        auto* page = new EnergySettingPage(testContext());
        QVERIFY(host.show(page));

        auto choosing = page->chooseMeters();
        ModalOverlay* sheet = EditorFixture::sheet(host.screen());
        QVERIFY(sheet);
        QCOMPARE(EditorFixture::sheetTitle(sheet), word(QStringLiteral("select_devices")));
        QCOMPARE(EditorFixture::offered(sheet),
                 QStringList({QStringLiteral("em-1"), QStringLiteral("em-2"),
                              QStringLiteral("em-3"), QStringLiteral("em-4")}));
        QVERIFY(EditorFixture::tapRow(sheet, QStringLiteral("em-4")));
        QVERIFY(EditorFixture::tapRow(sheet, QStringLiteral("em-1")));
        QCOMPARE(page->meterList()->names(),
                 QStringList({QStringLiteral("Tower B"), QStringLiteral("Car park chargers")}));
        sheet->finish();
        QCoro::waitFor(std::move(choosing));
        QVERIFY(page->meters()->items()["em-4"]["selected"] == true);
        QVERIFY(page->meters()->items()["em-1"]["selected"] == false);

        auto result = page->save();
        QTRY_COMPARE(EditorFixture::dialogText(host.screen()),
                     EditorFixture::messageText("succeed"));
        // The page stays until the message is dismissed.
        QCOMPARE(ZelvoPageController::instance().top(), page);
        QCOMPARE(EditorFixture::answer(host.screen()), EditorFixture::messageText("succeed"));
        QVERIFY(QCoro::waitFor(std::move(result)));
        QVERIFY(!ZelvoPageController::instance().top());

        const Json stored = fixture_.stored(energyDocument);
        QVERIFY(stored["meter"] == Json::array({"em-3", "em-4"}));
        QVERIFY(stored["eui_display"] == document["eui_display"]);
        QVERIFY(stored["eui_period"] == "-1");
        const JsonSnapshot republished = access.cells().jsonCell(CellName::energySettings)->value();
        QVERIFY(republished != published);
        QVERIFY(republished && *republished == stored);
    }

    void staleMeters_data() {
        QTest::addColumn<bool>("openSheet");
        QTest::addColumn<QStringList>("saved");
        QTest::newRow("sheet not opened") << false << QStringList{"em-2", "wm-1", "gone-9"};
        QTest::newRow("sheet opened") << true << QStringList{"em-2"};
    }
    // Saved ids that are no longer energy meters (another usage, or no
    // longer in the point list) are not listed; they are saved again until
    // the sheet has been opened.
    void staleMeters() {
        QFETCH(bool, openSheet);
        QFETCH(QStringList, saved);
        Json document = fixture_.stored(energyDocument);
        document["meter"] = Json::array({"em-2", "wm-1", "gone-9"});
        QVERIFY(fixture_.store(energyDocument, document));
        QVERIFY(fixture_.login());
        PageHost host;
        auto* page = new EnergySettingPage(testContext());
        QVERIFY(host.show(page));
        QCOMPARE(page->meterList()->names(), QStringList{QStringLiteral("Chiller plant")});
        if (openSheet) {
            auto choosing = page->chooseMeters();
            QVERIFY(EditorFixture::sheet(host.screen()));
            EditorFixture::sheet(host.screen())->finish();
            QCoro::waitFor(std::move(choosing));
        }
        auto result = page->save();
        QCOMPARE(EditorFixture::answer(host.screen()), EditorFixture::messageText("succeed"));
        QVERIFY(QCoro::waitFor(std::move(result)));
        Json expected = Json::array();
        for (const QString& id : saved) {
            expected.push_back(id.toStdString());
        }
        QVERIFY(fixture_.stored(energyDocument)["meter"] == expected);
    }

    void period_data() {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("saved");
        QTest::newRow("month untouched") << QString() << "0";
        QTest::newRow("month chosen") << "7"
                                      << "7";
    }
    // A tap on the switch's right half chooses a specific period and shows
    // the start month; without a choice in the menu it is the first month.
    void period() {
        QFETCH(QString, month);
        QFETCH(QString, saved);
        QVERIFY(fixture_.login());
        PageHost host;
        auto* page = new EnergySettingPage(testContext());
        QVERIFY(host.show(page));
        auto* toggle = page->findChild<ToggleSwitch*>();
        QTest::mouseClick(toggle, Qt::LeftButton, {},
                          QPoint(toggle->width() * 3 / 4, toggle->height() / 2));
        QVERIFY(!page->pastTwelveMonths()->value());
        QTRY_VERIFY(page->startMonthRow()->isVisible());
        if (!month.isEmpty()) {
            auto choosing = page->monthMenu()->open();
            QVERIFY(page->monthMenu()->openList());
            auto* entry = page->monthMenu()->openList()->findChild<QAbstractButton*>(month);
            QVERIFY(entry);
            QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
            QCoro::waitFor(std::move(choosing));
            QCOMPARE(page->startMonth()->value(), month);
        }
        auto result = page->save();
        QCOMPARE(EditorFixture::answer(host.screen()), EditorFixture::messageText("succeed"));
        QVERIFY(QCoro::waitFor(std::move(result)));
        QVERIFY(fixture_.stored(energyDocument)["eui_period"] == saved.toStdString());
    }

    // A stored period the page cannot read, or a month it cannot show, is
    // saved back untouched when the installer leaves the period alone.
    void unreadablePeriodIsKept_data() {
        QTest::addColumn<Json>("period");
        QTest::newRow("not a number") << Json("soon");
        QTest::newRow("month out of range") << Json("15");
        QTest::newRow("a number") << Json(3);
    }
    void unreadablePeriodIsKept() {
        QFETCH(Json, period);
        QVERIFY(
            fixture_.store(energyDocument, Json{{"meter", Json::array()}, {"eui_period", period}}));
        QVERIFY(fixture_.login());
        PageHost host;
        auto* page = new EnergySettingPage(testContext());
        QVERIFY(host.show(page));
        auto result = page->save();
        QCOMPARE(EditorFixture::answer(host.screen()), EditorFixture::messageText("succeed"));
        QVERIFY(QCoro::waitFor(std::move(result)));
        QVERIFY(fixture_.stored(energyDocument)["eui_period"] == period);
    }

    // Without the point list (the controller refuses it) there is nothing to
    // list or offer.
    void noPointList() {
        fixture_.session().command(QStringLiteral("ng get_point_list"));
        QVERIFY(fixture_.login());
        PageHost host;
        auto* page = new EnergySettingPage(testContext());
        QVERIFY(host.show(page));
        QVERIFY(page->meterList()->names().isEmpty());
        auto choosing = page->chooseMeters();
        QVERIFY(EditorFixture::sheet(host.screen()));
        QVERIFY(EditorFixture::offered(EditorFixture::sheet(host.screen())).isEmpty());
        EditorFixture::sheet(host.screen())->finish();
        QCoro::waitFor(std::move(choosing));
    }

private:
    EditorFixture fixture_;
};

QTEST_MAIN(TestEnergySettingPage)
#include "tst_energy_setting_page.moc"
