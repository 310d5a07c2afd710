/*
 * Carries edits through the energy, water and carbon pages to the simulator's stored documents,
 * and on to the cells, data sets and tiles that depend on them. One test has the controller refuse
 * a save and then accept the same input. The others follow a changed choice of meters into the
 * data sets after a new login, and typed levels into a tile that is already open. A save is
 * started, its message answered on the host's screen, and only then is its result awaited. The
 * session is reset after each test.
 */
#include "app_context_fixture.h"
#include "controls/zelvo_text_input.h"
#include "data/dashboard_data.h"
#include "data/data_set_names.h"
#include "dialogs/zelvo_dialog.h"
#include "editor_fixture.h"
#include "page_host_fixture.h"
#include "screen_test_fixture.h"
#include "settings/carbon/carbon_fp_setting_page.h"
#include "settings/energy/energy_setting_page.h"
#include "settings/water/water_efficiency_page.h"
#include "state/cell_names.h"
#include "tiles/carbon/carbon_fp_tile_live.h"
#include "tiles/energy/energy_tile_live.h"
#include "tiles/parts/donut_chart_tile_widget.h"
#include "tiles/parts/graph_tile_data.h"
#include "tiles/parts/line_graph_tile_widget.h"

#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QTest>

namespace {

enum class Editor { Energy, Water, Carbon };

// Size and category go in twice, into the JSON entry and into the request's own fields, and the
// two must agree. Without a period the entry has no such key at all, rather than an empty one.
TileBodyRequest tileRequest(const char* category, QSize cells, const char* period = nullptr) {
    TileBodyRequest made(testContext());
    made.category = QString::fromLatin1(category);
    made.entry = Json{{"width", cells.width()}, {"height", cells.height()}, {"cat", category}};
    if (period) {
        made.entry["period"] = period;
    }
    made.tileKey = QStringLiteral("1");
    made.dimensions = cells;
    made.screenSize = QSize(1920, 1080);
    return made;
}

// Keeps the object's own order, which the comparisons with fixed lists rely on. The snapshot must
// not be null.
QStringList keysOf(const JsonSnapshot& set) {
    QStringList keys;
    for (auto it = set->begin(); it != set->end(); ++it) {
        keys.append(QString::fromStdString(it.key()));
    }
    return keys;
}

// Expects two levels, a list of numbers under each key: {"a": [1, 2], "b": [3]} gives 6. An empty
// set gives 0.
double sumOf(const JsonSnapshot& set) {
    double total = 0;
    for (const Json& values : *set) {
        for (const Json& value : values) {
            total += value.get<double>();
        }
    }
    return total;
}

// The name belongs to a surrounding widget, and the text input is looked up inside it. The name
// must exist on the page, since the first result is used unchecked.
ZelvoTextInput* input(QWidget* page, const char* name) {
    return page->findChild<QWidget*>(QString::fromLatin1(name))->findChild<ZelvoTextInput*>();
}

} // namespace

// Lets the enum serve as a test data column, which QFETCH reads back through a QVariant.
Q_DECLARE_METATYPE(Editor)

class TestSettingsEditorsEndToEnd : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        SessionFixture::setUpProcess();
        initScreenTests();
        QVERIFY(fixture_.start());
    }
    void cleanup() { fixture_.reset(); }

    void refusedSave_data() {
        QTest::addColumn<Editor>("editor");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("failure");
        QTest::newRow("energy") << Editor::Energy << "demo_db_energy.json"
                                << QString(CellName::energySettings) << "set_fail";
        QTest::newRow("water") << Editor::Water << "demo_db_water.json"
                               << QString(CellName::waterSettings) << "set_fail";
        // The carbon page reports a refusal with another message than the other two.
        QTest::newRow("carbon") << Editor::Carbon << "demo_db_carbonfp.json"
                                << QString(CellName::carbonSettings) << "fail";
    }
    // A save the controller refuses shows the failure message and keeps the
    // page with what was entered, the document and its cell as they were;
    // the next try stores the same input.
    void refusedSave() {
        QFETCH(Editor, editor);
        QFETCH(QString, document);
        QFETCH(QString, cell);
        QFETCH(QString, failure);
        QVERIFY(fixture_.login());
        // The document and its cell are both recorded, because a refused save could leave the
        // stored file alone and still publish the edit.
        const Json before = fixture_.stored(document);
        const JsonSnapshot published = testContext().cells().jsonCell(cell)->value();
        PageHost host;
        ZelvoPage* page = nullptr;
        // Each branch fills these three with its editor's own save, input and stored value, so the
        // refusal and the retry below are written once for all.
        std::function<QCoro::Task<bool>()> save;
        std::function<QString()> entered;
        std::function<bool(const Json&)> storedEdit;
        if (editor == Editor::Energy) {
            auto* energy = new EnergySettingPage(testContext());
            page = energy;
            // Typing has to wait for this: the inputs are looked up on the content, which is not
            // there while the page loads.
            QVERIFY(host.show(page));
            EditorFixture::type(input(page, "good"), QStringLiteral("300"));
            save = [energy] { return energy->save(); };
            entered = [page] { return input(page, "good")->text(); };
            // The input takes text, but the stored value is compared with a number.
            storedEdit = [](const Json& stored) {
                return stored["eui_rating_threshold"]["good"] == 300;
            };
        } else if (editor == Editor::Water) {
            auto* water = new WaterEfficiencyPage(testContext());
            page = water;
            QVERIFY(host.show(page));
            EditorFixture::type(input(page, "excellent"), QStringLiteral("30"));
            save = [water] { return water->save(); };
            entered = [page] { return input(page, "excellent")->text(); };
            storedEdit = [](const Json& stored) {
                return stored["wr_rating_threshold"]["excellent"] == 30;
            };
        } else {
            auto* carbon = new CarbonFpSettingPage(testContext());
            page = carbon;
            QVERIFY(host.show(page));
            // Row 1 of the table is key "1" under levelData in the stored document.
            EditorFixture::type(carbon->table()->nameInput(1), QStringLiteral("Edited"));
            save = [carbon] { return carbon->save(); };
            entered = [carbon] { return carbon->table()->nameInput(1)->text(); };
            storedEdit = [](const Json& stored) {
                return stored["levelData"]["1"]["name"] == "Edited";
            };
        }
        // Read back from the input and not taken from the typed string, so that any formatting by
        // the input does not count as a change.
        const QString edit = entered();

        // From here the simulator refuses the save_json request, until ng-off below.
        fixture_.session().command(QStringLiteral("ng save_json"));
        // Held in a variable so the dialog it opens can be answered before the result is awaited.
        auto refused = save();
        QCOMPARE(EditorFixture::answer(host.screen()),
                 ZelvoDialog::text(ZelvoDialog::Kind::Message, failure));
        QVERIFY(!QCoro::waitFor(std::move(refused)));
        // The page must still be on top and no longer waiting; otherwise the user could not try
        // again.
        QCOMPARE(ZelvoPageController::instance().top(), page);
        QVERIFY(!page->isWaiting());
        QCOMPARE(entered(), edit);
        QVERIFY(fixture_.stored(document) == before);
        QCOMPARE(testContext().cells().jsonCell(cell)->value(), published);

        fixture_.session().command(QStringLiteral("ng-off save_json"));
        // Nothing is typed again, so what gets stored is the input that survived the refusal.
        auto accepted = save();
        QCOMPARE(EditorFixture::answer(host.screen()),
                 ZelvoDialog::text(ZelvoDialog::Kind::Message, QStringLiteral("succeed")));
        QVERIFY(QCoro::waitFor(std::move(accepted)));
        QVERIFY(storedEdit(fixture_.stored(document)));
    }

    // New energy meters reach the dashboard with the next start: the data
    // sets are loaded for them, and the energy tile's total is theirs.
    void energyMetersReachTheDataSets() {
        AppContext& access = testContext();
        QVERIFY(fixture_.login());
        QCoro::waitFor(DashboardData::getEnergyData(access));
        // Kept beyond the restart below, where its sum is compared with that of the new set.
        const JsonSnapshot demoSet = access.cells().jsonCell(DataSetName::energy24hState)->value();
        QCOMPARE(keysOf(demoSet), (QStringList{"em-1", "em-2", "em-3"}));
        {
            PageHost host;
            auto* page = new EnergySettingPage(testContext());
            QVERIFY(host.show(page));
            auto choosing = page->chooseMeters();
            ModalOverlay* sheet = EditorFixture::sheet(host.screen());
            QVERIFY(sheet);
            // A tap toggles a meter. From em-1, em-2 and em-3, the taps remove em-1 and em-3 and
            // add em-4, which leaves em-2 and em-4.
            for (const char* id : {"em-1", "em-3", "em-4"}) {
                QVERIFY(EditorFixture::tapRow(sheet, QString::fromLatin1(id)));
            }
            // Closing the sheet ends the choice; only then can the task be awaited and the page
            // saved.
            sheet->finish();
            QCoro::waitFor(std::move(choosing));
            auto saving = page->save();
            QVERIFY(!EditorFixture::answer(host.screen()).isEmpty());
            QVERIFY(QCoro::waitFor(std::move(saving)));
        }

        // The hub's restart: cells dropped, a new login, the data loaded anew.
        SessionFixture::endSession();
        // The host has left its scope by now, so no page of the old session is open during the new
        // login.
        QVERIFY(fixture_.login());
        QCoro::waitFor(DashboardData::getEnergyData(access));
        for (QLatin1StringView name : {DataSetName::energy24hState, DataSetName::energy7dState,
                                       DataSetName::energy12mState, DataSetName::eui12mState}) {
            QCOMPARE(keysOf(access.cells().jsonCell(name)->value()),
                     (QStringList{QStringLiteral("em-2"), QStringLiteral("em-4")}));
        }
        const JsonSnapshot set = access.cells().jsonCell(DataSetName::energy24hState)->value();
        EnergyTileLive tile(tileRequest("energy_ef", QSize(1, 1), "24_hours"));
        QCOMPARE(tile.graphs().size(), 1);
        // The tolerance absorbs floating-point rounding from adding the same values in another
        // order.
        QVERIFY(qAbs(tile.graphs().first()->values().total - sumOf(set)) < 0.01);
        // Shows that the new meters give a clearly different total; with equal sums the check
        // above would also pass on the old data.
        QVERIFY(qAbs(sumOf(set) - sumOf(demoSet)) > 1);
    }

    // Levels typed in on the carbon page show on the carbon footprint tile
    // as soon as they are saved.
    void carbonLevelsReachTheTile() {
        // Emptied before the login, so the session starts without levels and the tile is empty at
        // first.
        QVERIFY(fixture_.store(QStringLiteral("demo_db_carbonfp.json"), Json::object()));
        QVERIFY(fixture_.login());
        // Created before the edit and never rebuilt, so what it shows later must have reached it
        // through the save.
        CarbonFpTileLive tile(tileRequest("carbon_fp", QSize(3, 1)));
        QVERIFY(tile.isEmpty());

        PageHost host;
        auto* page = new CarbonFpSettingPage(testContext());
        QVERIFY(host.show(page));
        CarbonLevelTable* table = page->table();
        EditorFixture::type(table->nameInput(1), QStringLiteral("Power"));
        const QStringList power{"100", "90", "80", "70", "60.5"};
        // Rows count from 1 and years from 0, so the last value, 60.5, goes to index 4.
        for (int year = 0; year < 5; ++year) {
            EditorFixture::type(table->valueInput(1, year), power.at(year));
        }
        // The second level has no row until this click adds one.
        QTest::mouseClick(table->addButton(), Qt::LeftButton, {},
                          table->addButton()->rect().center());
        EditorFixture::type(table->nameInput(2), QStringLiteral("Fleet"));
        // Only one year is filled, to see that the missing ones add nothing.
        EditorFixture::type(table->valueInput(2, 3), QStringLiteral("30"));
        auto saving = page->save();
        QVERIFY(!EditorFixture::answer(host.screen()).isEmpty());
        QVERIFY(QCoro::waitFor(std::move(saving)));

        QVERIFY(!tile.isEmpty());
        QVERIFY(tile.severalLevels());
        // Sums per year over both levels: index 3 is 70 + 30 = 100, and the other years are those
        // of "Power" alone.
        QCOMPARE(tile.graph()->values().current, (std::vector<double>{100, 90, 80, 100, 60.5}));
        QCOMPARE(tile.graph()->values().total, 100.0);
        QVERIFY(tile.donut());
        QCOMPARE(tile.donut()->duration(), QStringLiteral("2023"));
        // The legend's keys are "id" plus the row number, so they follow the order in which the
        // levels were entered.
        QCOMPARE(*tile.donut()->legendNames().find(QStringLiteral("id1")), QStringLiteral("Power"));
        QCOMPARE(*tile.donut()->legendNames().find(QStringLiteral("id2")), QStringLiteral("Fleet"));
    }

private:
    EditorFixture fixture_;
};

QTEST_MAIN(TestSettingsEditorsEndToEnd)
#include "tst_settings_editors_end_to_end.moc"
