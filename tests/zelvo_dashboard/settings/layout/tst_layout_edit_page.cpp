/*
 * Drives the layout editor with simulated taps, from choosing a pattern and filling tiles to
 * saving both documents on a simulated controller. A test shows a LayoutEditPage in a PageHost,
 * opens a tile's category sheet with openSheet() and answers it with pick() or a direct click.
 * Input reaches the editor through the context's cells, and saved results are read back from the
 * simulator's store. Because documents, cells and the simulator are shared, init() logs in anew
 * and cleanup() ends the session and writes the demo documents back.
 */
#include "app_context_fixture.h"
#include "controls/std_icon_button.h"
#include "controls/std_switch.h"
#include "controls/zelvo_button.h"
#include "dialogs/modal_overlay.h"
#include "dialogs/zelvo_popup_menu.h"
#include "document_store.h"
#include "page/zelvo_page_controller.h"
#include "page_host_fixture.h"
#include "screen_test_fixture.h"
#include "session/zelvo_controller.h"
#include "session_fixture.h"
#include "settings/layout/category_button.h"
#include "settings/layout/layout_edit_page.h"
#include "settings/layout/layout_edit_state.h"
#include "settings/layout/layout_select_page.h"
#include "settings/layout/pattern_preview.h"
#include "settings/layout/select_category_page.h"
#include "settings/layout/tile_class_edit.h"
#include "sim_app.h"
#include "state/cell_names.h"
#include "style/words.h"
#include "test_data_fixture.h"
#include "tiles/layout/layout_pattern_maker.h"
#include "tiles/parts/live_tile_card.h"

#include <QAbstractButton>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

// The two documents that saving the editor can write; tests read them in the simulator's store and
// cleanup() restores them under these names.
const QString layoutName = QStringLiteral("demo_db_layout.json");
const QString energyName = QStringLiteral("demo_db_energy.json");

// The text of the topmost dialog over the screen, or nothing.
std::optional<QString> dialogText(QWidget* screen) {
    // The last entry of the list is taken as the topmost overlay. No overlay and an overlay
    // without a "text" label both give nullopt, so QTRY_COMPARE can poll this while a save is
    // still under way.
    const QList<ModalOverlay*> open = ModalOverlay::openOn(screen);
    if (open.isEmpty()) {
        return std::nullopt;
    }
    const auto* text = open.constLast()->panel()->findChild<QLabel*>(QStringLiteral("text"));
    return text ? std::optional<QString>(text->text()) : std::nullopt;
}

QStringList categoriesOf(const LayoutEditPage& page) {
    QStringList shown;
    // Positions count from 1, and the loop ends at the first one for which tile() returns null.
    // The length of the result is thus the number of tiles: four entries for "t401", three for
    // "t302", with an empty string for an empty tile.
    for (int position = 1; page.tile(position); ++position) {
        shown.append(page.tile(position)->category());
    }
    return shown;
}

// Whether a category (with a period: that period's button) can be chosen.
bool enabled(const SelectCategoryPage& sheet, const QString& category, const QString& period) {
    const CategoryButton* button = sheet.categoryButton(category);
    // A category without a button counts as not choosable, and a disabled category rules out its
    // periods too, whatever their buttons say.
    if (!button || !button->isEnabled()) {
        return false;
    }
    // The period has to be one the category has a button for, since the result of periodButton()
    // is used unchecked.
    return period.isEmpty() || button->periodButton(period)->hasAction();
}

} // namespace

class TestLayoutEditPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        SessionFixture::setUpProcess();
        initScreenTests();
        QVERIFY(fixture_.startSim());
        // Opened on the simulator's own state directory, so the tests see and change the
        // controller's documents without going through the session.
        store_ = std::make_unique<DocumentStore>(fixture_.sim().stateDir());
        // A document that cannot be read becomes a null Json, which fails the is_object() check
        // below and stops the class before a test can run with nothing to restore.
        demoLayout_ = store_->readDocument(layoutName).value_or(Json());
        demoEnergy_ = store_->readDocument(energyName).value_or(Json());
        QVERIFY(demoLayout_.is_object() && demoEnergy_.is_object());
    }

    void init() {
        const auto controller = fixture_.controller();
        QVERIFY(SessionFixture::login(*controller));
        // The rooms are loaded through the logged-in controller, so this has to follow the login.
        // They are put into the cell here because the health category depends on them; some rows
        // of documentsDecide replace them.
        const QStringList rooms = QCoro::waitFor(controller->api().loadRoomIaqData());
        QVERIFY(!rooms.isEmpty());
        testContext().cells().set(QString(CellName::airQualityRooms),
                                  StateCell<QStringList>::of(rooms));
        // A new host is made for each test, after the session and the cells are ready for the
        // pages it will show.
        host_ = std::make_unique<PageHost>();
    }

    void cleanup() {
        // The overlays are found through the host's screen, so they have to be finished before the
        // host is destroyed.
        for (ModalOverlay* overlay : ModalOverlay::openOn(host_->screen())) {
            overlay->finish();
        }
        host_.reset();
        // Lifts any refusal a test left switched on, also when the test stopped before its own
        // clearing command.
        fixture_.command(QStringLiteral("ng-clear"));
        SessionFixture::endSession();
        // Written back after the session has ended and straight into the store, so the next login
        // in init() meets the demo documents again.
        QVERIFY(store_->saveDocument(layoutName, demoLayout_));
        QVERIFY(store_->saveDocument(energyName, demoEnergy_));
    }

    // What the editor starts from: the saved layout from the hub (a missing
    // or unknown pattern becomes "t401"), empty tiles from the selection page.
    void editorDefaults_data() {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("handed");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<QStringList>("periods");
        const QStringList empty4{"", "", "", ""};
        // An empty "saved" leaves the layout the login loaded, whereas "{}" publishes a document
        // without content. An empty "handed" picks the constructor without a pattern.
        QTest::newRow("no saved layout") << "{}"
                                         << ""
                                         << "t401" << empty4 << empty4;
        // The missing pattern does not cost the tiles their content: position 2 keeps "carbon_fp",
        // and as that category has no period here, the periods stay empty.
        QTest::newRow("no pattern")
            << R"({"positionData": {"2": {"cat": "carbon_fp", "width": 1, "height": 1}}})"
            << ""
            << "t401" << QStringList{"", "carbon_fp", "", ""} << empty4;
        QTest::newRow("unknown pattern") << R"({"pattern": "t701"})"
                                         << ""
                                         << "t401" << empty4 << empty4;
        QTest::newRow("saved layout")
            << ""
            << ""
            << "t401" << QStringList{"energy_ef", "water_ef", "carbon_fp", "health_wb"}
            << QStringList{"rotate", "7_days", "", ""};
        QTest::newRow("from the selection page")
            << ""
            << "t302"
            << "t302" << QStringList{"", "", ""} << QStringList{"", "", ""};
    }

    void editorDefaults() {
        QFETCH(QString, saved);
        QFETCH(QString, handed);
        QFETCH(QString, pattern);
        QFETCH(QStringList, categories);
        QFETCH(QStringList, periods);
        // Published before the page is constructed, since the editor takes its starting layout
        // from the cell.
        if (!saved.isEmpty()) {
            testContext().cells().publish(QString(CellName::layoutSettings),
                                          *JsonText::parse(saved));
        }
        auto* page = handed.isEmpty() ? new LayoutEditPage(testContext())
                                      : new LayoutEditPage(testContext(), handed);
        QVERIFY(host_->show(page));
        QCOMPARE(page->pattern(), pattern);
        QCOMPARE(JsonValue::text(page->layoutDocument(), "pattern"), pattern);
        QCOMPARE(categoriesOf(*page), categories);
        // Positions start at 1 and the expected lists at 0, hence position - 1. A plus sign
        // belongs to a tile without category and a period button to a tile with a period, so both
        // are derived from the same lists.
        for (int position = 1; position <= categories.size(); ++position) {
            TileClassEdit* tile = page->tile(position);
            QCOMPARE(tile->period(), periods.at(position - 1));
            QCOMPARE(tile->showsPlus(), categories.at(position - 1).isEmpty());
            QCOMPARE(tile->periodButton() != nullptr, !periods.at(position - 1).isEmpty());
        }
        if (pattern == QStringLiteral("t401")) {
            // In "t401" the first tile spans three columns; the state keeps the sizes under the
            // position written as text, here "4".
            QCOMPARE(page->tile(1)->tileSize(), QSize(3, 1));
            QCOMPARE(page->state()->sizes->value("4"), QSize(1, 1));
        }
        // The demo's energy document shows the EUI figure on tile 1.
        QCOMPARE(page->tile(1)->shownEui(), categories.first() == QStringLiteral("energy_ef")
                                                ? std::optional<bool>(true)
                                                : std::nullopt);
    }

    // Energy and water at most once per period, carbon footprint and health
    // and wellbeing once per layout; the tile whose sheet is open is emptied
    // first, so its own choice is free again.
    void noRepeat_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("checkedPeriod");
        // Tells whether tile 3 may still take the checked choice after tile 2 has taken the first
        // one.
        QTest::addColumn<bool>("elsewhere");
        QTest::newRow("energy, same period") << "energy_ef"
                                             << "24_hours"
                                             << "24_hours" << false;
        QTest::newRow("energy, other period") << "energy_ef"
                                              << "24_hours"
                                              << "7_days" << true;
        // "rotate" counts as a period of its own: taking it blocks a second "rotate" but leaves
        // "30_days" free.
        QTest::newRow("water, same period") << "water_ef"
                                            << "rotate"
                                            << "rotate" << false;
        QTest::newRow("water, other period") << "water_ef"
                                             << "rotate"
                                             << "30_days" << true;
        QTest::newRow("carbon") << "carbon_fp"
                                << ""
                                << "" << false;
        QTest::newRow("health") << "health_wb"
                                << ""
                                << "" << false;
    }

    void noRepeat() {
        QFETCH(QString, category);
        QFETCH(QString, period);
        QFETCH(QString, checkedPeriod);
        QFETCH(bool, elsewhere);
        auto* page = new LayoutEditPage(testContext(), QStringLiteral("t401"));
        QVERIFY(host_->show(page));
        // Tile 2 takes the choice, tile 3 is then asked what is left, and tile 2 is opened once
        // more to see its own choice released.
        SelectCategoryPage* sheet = openSheet(page, 2);
        QVERIFY(sheet);
        pick(*sheet, category, period);
        QCOMPARE(page->tile(2)->category(), category);
        QCOMPARE(page->tile(2)->period(), period);

        sheet = openSheet(page, 3);
        QVERIFY(sheet);
        QCOMPARE(enabled(*sheet, category, checkedPeriod), elsewhere);
        // The category's other choices stay open.
        QVERIFY(enabled(*sheet, QStringLiteral("health_wb"), QString()) ||
                category == QStringLiteral("health_wb"));
        // The sheet has to be gone before the next one opens, because openSheet() takes the last
        // overlay on the screen as the one it opened.
        ModalOverlay::closeFrom(sheet);
        QTRY_VERIFY(ModalOverlay::openOn(host_->screen()).isEmpty());

        sheet = openSheet(page, 2);
        QVERIFY(sheet);
        // Opening the sheet has emptied tile 2, so the choice refused to tile 3 a moment ago is
        // offered again. The category is already empty at this point, before anything new is
        // chosen.
        QVERIFY(enabled(*sheet, category, checkedPeriod));
        QCOMPARE(page->tile(2)->category(), QString());
    }

    // Closing the sheet without a choice leaves the tile empty.
    void closedSheetLeavesTileEmpty() {
        // Without a handed pattern the editor loads the demo layout, which has "carbon_fp" on tile
        // 3; the test needs a filled tile to see it emptied.
        auto* page = new LayoutEditPage(testContext());
        QVERIFY(host_->show(page));
        QCOMPARE(page->tile(3)->category(), QStringLiteral("carbon_fp"));
        SelectCategoryPage* sheet = openSheet(page, 3);
        QVERIFY(sheet);
        // The tile is cleared when its sheet opens, not when it closes, so closing later has
        // nothing to bring back.
        QCOMPARE(page->tile(3)->category(), QString());
        QVERIFY(page->tile(3)->showsPlus());
        // The close button belongs to the overlay's panel around the sheet, so the search starts
        // there and not in the sheet.
        auto* close = ModalOverlay::of(sheet)->panel()->findChild<QAbstractButton*>("close");
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_VERIFY(ModalOverlay::openOn(host_->screen()).isEmpty());
        QCOMPARE(page->tile(3)->category(), QString());
    }

    // Whether the documents let a tile of that size take the category.
    void documentsDecide_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("allowed");
        const QString energy(CellName::energySettings);
        const QString water(CellName::waterSettings);
        const QString carbon(CellName::carbonSettings);
        const QString rooms(CellName::airQualityRooms);
        // The two carbon documents differ in the number of levels, which decides whether the
        // larger tiles can take the category.
        const char* oneLevel = R"({"levelData": {"1": {"name": "Scope 1", "data": [1,2,3,4,5]}}})";
        const char* twoLevels = R"({"levelData": {"1": {"name": "A", "data": [1,2,3,4,5]},
                                                  "2": {"name": "B", "data": [1,2,3,4,5]}}})";
        // A document that has an EUI entry but no meter does not make energy available; the next
        // rows show that an empty meter list and a list of numbers do not either, while one text
        // entry does.
        QTest::newRow("energy: only eui_display") << energy << R"({"eui_display": {"2": true}})"
                                                  << "t401" << 2 << "energy_ef" << false;
        QTest::newRow("energy: no meters") << energy << R"({"meter": []})"
                                           << "t401" << 2 << "energy_ef" << false;
        QTest::newRow("energy: meters of another type") << energy << R"({"meter": [1, 2]})"
                                                        << "t401" << 2 << "energy_ef" << false;
        QTest::newRow("energy: a meter") << energy << R"({"meter": ["em-1"]})"
                                         << "t401" << 2 << "energy_ef" << true;
        QTest::newRow("water: empty") << water << "{}"
                                      << "t401" << 2 << "water_ef" << false;
        QTest::newRow("water: no meters") << water << R"({"wc_meter": [], "wr_meter": []})"
                                          << "t401" << 2 << "water_ef" << false;
        // Consumption meters alone are enough for a 1 × 1 tile but for none of the larger sizes
        // tried here. A recycling meter alone, by contrast, is accepted on 3 × 1.
        QTest::newRow("water: consumption only, 1x1") << water << R"({"wc_meter": ["wm-1"]})"
                                                      << "t401" << 2 << "water_ef" << true;
        QTest::newRow("water: consumption only, 3x1") << water << R"({"wc_meter": ["wm-1"]})"
                                                      << "t401" << 1 << "water_ef" << false;
        QTest::newRow("water: consumption only, 1x2") << water << R"({"wc_meter": ["wm-1"]})"
                                                      << "t404" << 1 << "water_ef" << false;
        QTest::newRow("water: consumption only, 2x2") << water << R"({"wc_meter": ["wm-1"]})"
                                                      << "t202" << 2 << "water_ef" << false;
        QTest::newRow("water: recycling only, 3x1") << water << R"({"wr_meter": ["wm-3"]})"
                                                    << "t401" << 1 << "water_ef" << true;
        QTest::newRow("carbon: empty") << carbon << "{}"
                                       << "t401" << 2 << "carbon_fp" << false;
        // One level is enough for 1 × 1 and 2 × 1. The 3 × 1, 1 × 2 and 2 × 2 tiles refuse it, and
        // the 2 × 2 tile accepts the document with two levels.
        QTest::newRow("carbon: one level, 1x1")
            << carbon << oneLevel << "t401" << 2 << "carbon_fp" << true;
        QTest::newRow("carbon: one level, 2x1")
            << carbon << oneLevel << "t402" << 1 << "carbon_fp" << true;
        QTest::newRow("carbon: one level, 3x1")
            << carbon << oneLevel << "t401" << 1 << "carbon_fp" << false;
        QTest::newRow("carbon: one level, 1x2")
            << carbon << oneLevel << "t404" << 1 << "carbon_fp" << false;
        QTest::newRow("carbon: one level, 2x2")
            << carbon << oneLevel << "t202" << 2 << "carbon_fp" << false;
        QTest::newRow("carbon: two levels, 2x2")
            << carbon << twoLevels << "t202" << 2 << "carbon_fp" << true;
        QTest::newRow("health: no rooms") << rooms << "[]"
                                          << "t401" << 2 << "health_wb" << false;
        // The list is not empty, but its key matches no usable room, so the category stays refused
        // just as with no rooms.
        QTest::newRow("health: unknown rooms") << rooms << R"(["iaq99"])"
                                               << "t401" << 2 << "health_wb" << false;
    }

    void documentsDecide() {
        QFETCH(QString, cell);
        QFETCH(QString, document);
        QFETCH(QString, pattern);
        QFETCH(int, position);
        QFETCH(QString, category);
        QFETCH(bool, allowed);
        AppContext& access = testContext();
        const Json value = *JsonText::parse(document);
        // The rooms cell holds a QStringList while the other cells hold Json, so the parsed array
        // is converted entry by entry and set as a typed cell. The entries have to be strings, as
        // get<std::string>() throws on other types.
        if (cell == CellName::airQualityRooms) {
            QStringList keys;
            for (const Json& key : value) {
                keys.append(JsonValue::fromStd(key.get<std::string>()));
            }
            access.cells().set(cell, StateCell<QStringList>::of(keys));
        } else {
            access.cells().publish(cell, value);
        }
        // The pattern is handed over, so the tiles start empty and no choice on another tile can
        // be the reason for a refusal.
        auto* page = new LayoutEditPage(testContext(), pattern);
        QVERIFY(host_->show(page));
        SelectCategoryPage* sheet = openSheet(page, position);
        QVERIFY(sheet);
        const CategoryButton* button = sheet->categoryButton(category);
        QCOMPARE(button->isEnabled(), allowed);
        // Carbon and health have no period buttons in these tests' terms, so for a category like
        // that the loop has nothing to check and isEnabled() alone decides.
        for (ZelvoButton* periodButton : button->periodButtons()) {
            QCOMPARE(periodButton->hasAction(), allowed);
        }
        // A tap on a refused category chooses nothing.
        sheet->choose(category,
                      button->periodButtons().isEmpty() ? QString() : QStringLiteral("7_days"));
        QCOMPARE(page->tile(position)->category(), allowed ? category : QString());
    }

    // A 2 × 1 energy tile asks whether to show the EUI figure; the cross
    // chooses nothing and leaves the sheet open, a tap beside the dialog
    // does not close it.
    void euiDialogOnWideTile_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("done, shown") << "on";
        QTest::newRow("done, hidden") << "off";
        QTest::newRow("cross") << "cross";
    }

    void euiDialogOnWideTile() {
        QFETCH(QString, answer);
        // Tile 1 of "t402" is the 2 × 1 tile that brings up the question.
        auto* page = new LayoutEditPage(testContext(), QStringLiteral("t402"));
        QVERIFY(host_->show(page));
        // "Done" closes the sheet as well: it may be gone after the dialog.
        const QPointer<SelectCategoryPage> sheet = openSheet(page, 1);
        QVERIFY(sheet);
        QTest::mouseClick(sheet->categoryButton("energy_ef")->periodButton("30_days"),
                          Qt::LeftButton);
        ModalOverlay* dialog = sheet->euiDialog();
        QVERIFY(dialog);
        // The point (2, 2) is in overlay coordinates, close to its corner and away from the panel.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!dialog->isFinished());
        auto* toggle = dialog->panel()->findChild<StdSwitch*>("show_eui");
        QVERIFY(toggle);
        // The switch starts off, so the answer "on" needs one tap and "off" needs none. The tile
        // is still empty while the question is open.
        QVERIFY(!toggle->isOn());
        QCOMPARE(page->tile(1)->category(), QString());
        if (answer == QStringLiteral("on")) {
            QTest::mouseClick(toggle, Qt::LeftButton);
        }
        const char* button = answer == QStringLiteral("cross") ? "cross" : "done";
        QTest::mouseClick(dialog->panel()->findChild<QAbstractButton*>(button), Qt::LeftButton);
        // The QPointer becomes null when the sheet is deleted, so testing it first keeps
        // euiDialog() from being called on a deleted sheet. The first half covers "done", the
        // second the cross, after which the sheet lives on without its dialog.
        QTRY_VERIFY(!sheet || !sheet->euiDialog());

        // Fetched after the answer, because it points into the editor's energy document, which the
        // answer may change. It is null when the document has no "eui_display".
        const Json* display = JsonValue::member(page->state()->energy, "eui_display");
        if (answer == QStringLiteral("cross")) {
            // The one overlay left is the category sheet. The cross records neither true nor false
            // for tile 1, so no entry may be found under its key.
            QCOMPARE(ModalOverlay::openOn(host_->screen()).size(), 1);
            QCOMPARE(page->tile(1)->category(), QString());
            QVERIFY(!display || !display->contains("1"));
            return;
        }
        const bool shown = answer == QStringLiteral("on");
        QTRY_VERIFY(ModalOverlay::openOn(host_->screen()).isEmpty());
        QCOMPARE(page->tile(1)->category(), QStringLiteral("energy_ef"));
        QCOMPARE(page->tile(1)->period(), QStringLiteral("30_days"));
        QVERIFY(display);
        // The answer has to agree in three places: the document that will be saved, the tile's own
        // value and the text on the tile.
        QCOMPARE(JsonValue::boolean(*display, "1"), shown);
        QCOMPARE(page->tile(1)->shownEui(), shown);
        QCOMPARE(page->tile(1)->findChild<QLabel*>("eui")->text(),
                 QStringLiteral(" EUI: ") +
                     word(shown ? QStringLiteral("show") : QStringLiteral("hidden")));
    }

    // Other sizes settle the EUI figure without asking: hidden on 1 × 1,
    // shown on the larger tiles; an earlier entry of the tile is replaced.
    void euiWithoutDialog_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("shown");
        QTest::newRow("1x1") << "t401" << 2 << false;
        QTest::newRow("3x1") << "t401" << 1 << true;
        QTest::newRow("1x2") << "t404" << 1 << true;
        QTest::newRow("2x2") << "t202" << 2 << true;
    }

    void euiWithoutDialog() {
        QFETCH(QString, pattern);
        QFETCH(int, position);
        QFETCH(bool, shown);
        // The entries of "eui_display" are keyed by the position as text, so position 2 becomes
        // "2".
        const std::string key = std::to_string(position);
        Json energy = demoEnergy_;
        // Starts from the opposite of the expected value, so the check cannot pass on the old
        // entry. For the 1 × 1 row the cell holds {"2": true} and the editor has to end with {"2":
        // false}.
        energy["eui_display"] = Json{{key, !shown}};
        testContext().cells().publish(QString(CellName::energySettings), energy);
        auto* page = new LayoutEditPage(testContext(), pattern);
        QVERIFY(host_->show(page));
        SelectCategoryPage* sheet = openSheet(page, position);
        QVERIFY(sheet);
        QTest::mouseClick(sheet->categoryButton("energy_ef")->periodButton("rotate"),
                          Qt::LeftButton);
        // Asked straight after the click, before the polling below runs the event loop and the
        // closed sheet may be deleted.
        QVERIFY(!sheet->euiDialog());
        QTRY_VERIFY(ModalOverlay::openOn(host_->screen()).isEmpty());
        QCOMPARE(page->tile(position)->category(), QStringLiteral("energy_ef"));
        // The whole object is compared, so an additional entry for another tile would fail as
        // well.
        QVERIFY(page->state()->energy["eui_display"] == (Json{{key, shown}}));
        QCOMPARE(page->tile(position)->shownEui(), shown);
    }

    // A new pattern chosen through the selection page, its tiles filled and
    // saved: the controller keeps the layout and the energy document, the
    // cells carry them, and the dashboard's next layout shows the new tiles.
    void savedLayoutReachesTheDashboard() {
        auto* editor = new LayoutEditPage(testContext());
        QVERIFY(host_->show(editor));
        QTest::mouseClick(editor->reselectButton(), Qt::LeftButton);
        auto* selection = qobject_cast<LayoutSelectPage*>(ZelvoPageController::instance().top());
        QVERIFY(selection);
        // The selection page starts with the four-tile patterns of the current layout, of which
        // there are four. Changing the count to 3 leaves three previews.
        QTRY_COMPARE(selection->previews().size(), 4);
        QTest::mouseClick(selection->countMenu(), Qt::LeftButton);
        QTRY_VERIFY(selection->countMenu()->openList());
        QTest::mouseClick(
            selection->countMenu()->openList()->panel()->findChild<QAbstractButton*>("3"),
            Qt::LeftButton);
        // Waiting for the new number ensures that at(1) below picks from the three-tile previews
        // and not from the earlier ones; it is the second of them, "t302".
        QTRY_COMPARE(selection->previews().size(), 3);
        QTest::mouseClick(selection->previews().at(1), Qt::LeftButton);
        QCOMPARE(selection->selectedPattern()->value(), QStringLiteral("t302"));
        QTest::mouseClick(selection->selectButton(), Qt::LeftButton);
        // The chosen pattern arrives in the editor that is now on top, and the test works with
        // that page from here on instead of the first editor.
        auto* page = qobject_cast<LayoutEditPage*>(ZelvoPageController::instance().top());
        QVERIFY(page);
        QTRY_VERIFY(page->isVisible() && page->tile(3));
        QCOMPARE(page->pattern(), QStringLiteral("t302"));
        QCOMPARE(categoriesOf(*page), QStringList({"", "", ""}));

        SelectCategoryPage* sheet = openSheet(page, 1);
        QVERIFY(sheet);
        pick(*sheet, "water_ef", "24_hours");
        sheet = openSheet(page, 2);
        QVERIFY(sheet);
        pick(*sheet, "energy_ef", "7_days");
        // Tile 2 of "t302" is 2 × 1, so the energy choice is not complete until the dialog is
        // answered.
        QVERIFY(sheet->euiDialog());
        QTest::mouseClick(sheet->euiDialog()->panel()->findChild<StdSwitch*>(), Qt::LeftButton);
        QTest::mouseClick(sheet->euiDialog()->panel()->findChild<QAbstractButton*>("done"),
                          Qt::LeftButton);
        // "Done" closes the dialog and the sheet; both have to be gone before openSheet() can rely
        // on the last overlay being tile 3's sheet.
        QTRY_VERIFY(ModalOverlay::openOn(host_->screen()).isEmpty());
        sheet = openSheet(page, 3);
        QVERIFY(sheet);
        pick(*sheet, "carbon_fp", "");
        QCOMPARE(categoriesOf(*page), QStringList({"water_ef", "energy_ef", "carbon_fp"}));

        QTest::mouseClick(qobject_cast<QAbstractButton*>(page->saveButton()), Qt::LeftButton);
        // The save runs through the session, so its outcome is polled in the dialog's text. By the
        // time it reads as a success, no page is left on the stack.
        QTRY_COMPARE(dialogText(host_->screen()), word(QStringLiteral("succeed")));
        QVERIFY(!ZelvoPageController::instance().top());

        // Width and height come from the pattern, not from a tap: 3 × 1, 2 × 1 and 1 × 1. Tile 3
        // has no "period" key, and since whole documents are compared, an empty one would fail.
        const Json layout = parsed(R"({"pattern": "t302", "positionData": {
            "1": {"width": 3, "height": 1, "cat": "water_ef", "period": "24_hours"},
            "2": {"width": 2, "height": 1, "cat": "energy_ef", "period": "7_days"},
            "3": {"width": 1, "height": 1, "cat": "carbon_fp"}}})");
        QVERIFY(store_->readDocument(layoutName) == layout);
        const std::optional<Json> energy = store_->readDocument(energyName);
        QVERIFY(energy);
        // The energy document is saved as a whole, so its meters have to come through unchanged
        // beside the new entry for tile 2.
        QVERIFY((*energy)["meter"] == demoEnergy_["meter"]);
        QVERIFY((*energy)["eui_display"]["2"] == Json(true));
        AppContext& access = testContext();
        // The cells have to equal what the controller stored, without a new login to reload them.
        QVERIFY(*access.cells().jsonCell(QString(CellName::layoutSettings))->value() == layout);
        QVERIFY(*access.cells().jsonCell(QString(CellName::energySettings))->value() == *energy);

        LayoutPatternMaker::Options options;

        options.context = &testContext();
        options.screenSize = QSize(1920, 1080);
        // The maker receives the context and a screen size but no layout, so the categories it
        // shows have to come from the context the save updated.
        LayoutPatternMaker dashboard(TileDisplay::live, options);
        QCOMPARE(dashboard.categories(), QStringList({"water_ef", "energy_ef", "carbon_fp"}));
        QCOMPARE(dashboard.tileDimensions(2), QSize(2, 1));
        QCOMPARE(qobject_cast<LiveTileCard*>(dashboard.tile(3))->category(),
                 QStringLiteral("carbon_fp"));
    }

    // A save the controller refuses shows "fail" and keeps the editor with
    // its choices; nothing is published; the next attempt can succeed.
    void refusedSaveKeepsTheEdits() {
        AppContext& access = testContext();
        // Taken before the edit, to show afterwards that the refused save left the cell as it was.
        const JsonSnapshot savedLayout =
            access.cells().jsonCell(QString(CellName::layoutSettings))->value();
        auto* page = new LayoutEditPage(testContext(), QStringLiteral("t401"));
        QVERIFY(host_->show(page));
        SelectCategoryPage* sheet = openSheet(page, 2);
        QVERIFY(sheet);
        pick(*sheet, "health_wb", "");

        // The simulator refuses save_json from here until "ng-off save_json" below.
        fixture_.command(QStringLiteral("ng save_json"));
        QTest::mouseClick(qobject_cast<QAbstractButton*>(page->saveButton()), Qt::LeftButton);
        QTRY_COMPARE(dialogText(host_->screen()), word(QStringLiteral("fail")));
        QCOMPARE(ZelvoPageController::instance().top(), page);
        // The choice on tile 2 is still in the editor, which lets the second attempt save it
        // without picking it again.
        QCOMPARE(categoriesOf(*page), QStringList({"", "health_wb", "", ""}));
        QCOMPARE(access.cells().jsonCell(QString(CellName::layoutSettings))->value(), savedLayout);
        QVERIFY(store_->readDocument(layoutName) == demoLayout_);

        // The failure dialog is finished first, so the text polled after the second tap can come
        // from the new dialog.
        ModalOverlay::openOn(host_->screen()).constLast()->finish();
        fixture_.command(QStringLiteral("ng-off save_json"));
        QTest::mouseClick(qobject_cast<QAbstractButton*>(page->saveButton()), Qt::LeftButton);
        QTRY_COMPARE(dialogText(host_->screen()), word(QStringLiteral("succeed")));
        const std::optional<Json> stored = store_->readDocument(layoutName);
        QVERIFY(stored);
        QVERIFY((*stored)["positionData"]["2"]["cat"] == Json("health_wb"));
        // For a category without a period the key is left out, not stored as an empty string.
        QVERIFY(!(*stored)["positionData"]["2"].contains("period"));
    }

    // The layout is saved but the energy document is refused: "fail", the
    // editor stays with its choices, the controller keeps its energy
    // document; the next save sends both and succeeds.
    void secondSaveFailsAfterTheFirst() {
        // Both the cell and the store start with the figure hidden on tile 1. Choosing energy on
        // that 3 × 1 tile turns it to true, so the energy document really differs and the store
        // shows which version it holds.
        Json energy = demoEnergy_;
        energy["eui_display"] = Json{{"1", false}};
        testContext().cells().publish(QString(CellName::energySettings), energy);
        QVERIFY(store_->saveDocument(energyName, energy));
        auto* page = new LayoutEditPage(testContext(), QStringLiteral("t401"));
        QVERIFY(host_->show(page));
        SelectCategoryPage* sheet = openSheet(page, 1);
        QVERIFY(sheet);
        QTest::mouseClick(sheet->categoryButton("energy_ef")->periodButton("rotate"),
                          Qt::LeftButton);
        QTRY_VERIFY(ModalOverlay::openOn(host_->screen()).isEmpty());
        QVERIFY(page->state()->energy["eui_display"]["1"] == Json(true));

        // Lets one save_json through and refuses the following ones, so the layout, which is sent
        // first, arrives and the energy document does not.
        fixture_.command(QStringLiteral("ng-after save_json 1"));
        QTest::mouseClick(qobject_cast<QAbstractButton*>(page->saveButton()), Qt::LeftButton);
        QTRY_COMPARE(dialogText(host_->screen()), word(QStringLiteral("fail")));
        QCOMPARE(ZelvoPageController::instance().top(), page);
        const std::optional<Json> layout = store_->readDocument(layoutName);
        // The layout stays stored although the dialog reports a failure: the first save is not
        // taken back. The energy document beside it still has false for tile 1.
        QVERIFY(layout && (*layout)["positionData"]["1"]["cat"] == Json("energy_ef"));
        QVERIFY(store_->readDocument(energyName) == energy);

        ModalOverlay::openOn(host_->screen()).constLast()->finish();
        fixture_.command(QStringLiteral("ng-clear"));
        // The editor kept its changed energy document, so a second tap on save is enough to
        // deliver it.
        QTest::mouseClick(qobject_cast<QAbstractButton*>(page->saveButton()), Qt::LeftButton);
        QTRY_COMPARE(dialogText(host_->screen()), word(QStringLiteral("succeed")));
        const std::optional<Json> stored = store_->readDocument(energyName);
        QVERIFY(stored && (*stored)["eui_display"]["1"] == Json(true));
    }

    // An energy document that was not loaded (a failed read leaves an empty
    // one) is not saved with the layout: the controller keeps its meters,
    // thresholds and period.
    void unloadedEnergyIsNotSaved() {
        // Published after the login of init(), so it replaces the demo document in the cell while
        // the store still has the full one.
        testContext().cells().publish(CellName::energySettings, Json::object());
        auto* page = new LayoutEditPage(testContext(), QStringLiteral("t401"));
        QVERIFY(host_->show(page));
        SelectCategoryPage* sheet = openSheet(page, 2);
        QVERIFY(sheet);
        pick(*sheet, "carbon_fp", "");
        QTest::mouseClick(qobject_cast<QAbstractButton*>(page->saveButton()), Qt::LeftButton);
        QTRY_COMPARE(dialogText(host_->screen()), word(QStringLiteral("succeed")));
        const std::optional<Json> stored = store_->readDocument(layoutName);
        QVERIFY(stored && (*stored)["positionData"]["2"]["cat"] == Json("carbon_fp"));
        // Comparing the whole document shows that nothing was sent in its place, not even an empty
        // "eui_display".
        QVERIFY(store_->readDocument(energyName) == demoEnergy_);
    }

private:
    // Taps the tile and answers its category sheet once it has its buttons.
    SelectCategoryPage* openSheet(LayoutEditPage* page, int position) {
        // The position has to exist in the pattern, since tile() returns null beyond the last one.
        // The tap also empties the tile, so opening a sheet already changes the editor.
        QTest::mouseClick(page->tile(position), Qt::LeftButton);
        // The overlay is expected as soon as the click returns, whereas its buttons are waited for
        // below.
        const QList<ModalOverlay*> open = ModalOverlay::openOn(host_->screen());
        if (open.isEmpty()) {
            return nullptr;
        }
        auto* sheet = open.constLast()->panel()->findChild<SelectCategoryPage*>();
        const bool built =
            sheet && QTest::qWaitFor([sheet] {
                // The energy button stands for the whole set: once it exists and the sheet is
                // visible, the other category buttons are taken to be there too.
                return sheet->categoryButton(QStringLiteral("energy_ef")) && sheet->isVisible();
            });
        // A sheet that is missing and one that is not ready in time both give nullptr, which the
        // tests catch with QVERIFY(sheet) before they use it.
        return built ? sheet : nullptr;
    }

    // Taps the category's button, or its period's.
    static void pick(SelectCategoryPage& sheet, const QString& category, const QString& period) {
        // The category and the period have to be ones the sheet has buttons for; neither lookup is
        // checked. A tap on a disabled button has no effect, so callers check the tile afterwards.
        CategoryButton* button = sheet.categoryButton(category);
        // The two branches have different button types; the cast to their common base gives the
        // conditional expression one type.
        QAbstractButton* target =
            period.isEmpty() ? static_cast<QAbstractButton*>(button) : button->periodButton(period);
        QTest::mouseClick(target, Qt::LeftButton);
    }

    SessionFixture fixture_;
    // Created in initTestCase(), because the state directory is known once the simulator has
    // started.
    std::unique_ptr<DocumentStore> store_;
    // Lives for one test: made in init() and reset in cleanup(), and with it go the pages it
    // shows.
    std::unique_ptr<PageHost> host_;
    // The demo documents as read before the first test; the tests change copies and leave these
    // two as they are, because cleanup() restores the store from them.
    Json demoLayout_;
    Json demoEnergy_;
};

QTEST_MAIN(TestLayoutEditPage)
#include "tst_layout_edit_page.moc"
