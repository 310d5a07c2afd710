/*
 * Works the water settings page through its two meter lists, its two threshold inputs and its
 * save, then looks at the stored document to see what was written. Every test logs in and shows a
 * new page, and a test that needs another document stores it before the login. Choosing meters and
 * saving are coroutines that stay pending while their sheet or message is open. The tests
 * therefore start the task, answer the overlay on the host's screen and only then wait for the
 * task; waiting first would leave nobody to answer.
 */
#include "app_context_fixture.h"
#include "console_capture_fixture.h"
#include "controls/zelvo_text_input.h"
#include "dialogs/zelvo_dialog.h"
#include "editor_fixture.h"
#include "page_host_fixture.h"
#include "screen_test_fixture.h"
#include "settings/parts/meter_selection.h"
#include "settings/parts/selected_meter_list.h"
#include "settings/water/water_efficiency_page.h"
#include "state/cell_names.h"
#include "style/words.h"

#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QTest>

namespace {

const QString waterDocument = QStringLiteral("demo_db_water.json");
using Panel = WaterEfficiencyPage::Panel;

// Looks up the widget with this object name and returns the first text input inside it. The name
// must belong to a widget on the page, because the first result is used without a check.
ZelvoTextInput* input(QWidget* page, const char* name) {
    return page->findChild<QWidget*>(QString::fromLatin1(name))->findChild<ZelvoTextInput*>();
}

} // namespace

class TestWaterEfficiencyPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        SessionFixture::setUpProcess();
        initScreenTests();
        QVERIFY(fixture_.start());
    }
    // Runs after each data row too. panelsExcludeEachOther expects the demo meters and the
    // thresholds 20 and 5 although newUser and thresholds have overwritten them, so it depends on
    // this reset.
    void cleanup() { fixture_.reset(); }

    // Each panel lists the meters of its list.
    void opensWithTheDocument() {
        QVERIFY(fixture_.login());
        PageHost host;
        auto* page = new WaterEfficiencyPage(testContext());
        QVERIFY(host.show(page));
        QCOMPARE(
            page->meterList(Panel::Consumption)->names(),
            QStringList({QStringLiteral("Mains water"), QStringLiteral("Cooling tower make-up")}));
        QCOMPARE(page->meterList(Panel::Recycling)->names(),
                 QStringList{QStringLiteral("Recycled water")});
        QCOMPARE(page->excellent()->value(), QStringLiteral("20"));
        QCOMPARE(page->good()->value(), QStringLiteral("5"));
    }

    // A new user: the thresholds 20 and 5 and no meters.
    void newUser() {
        // The document exists but has no lists and no thresholds, so 20 and 5 have to come from
        // the page itself.
        QVERIFY(fixture_.store(waterDocument, Json::object()));
        QVERIFY(fixture_.login());
        PageHost host;
        auto* page = new WaterEfficiencyPage(testContext());
        QVERIFY(host.show(page));
        QVERIFY(page->meterList(Panel::Consumption)->names().isEmpty());
        QVERIFY(page->meterList(Panel::Recycling)->names().isEmpty());
        QCOMPARE(input(page, "excellent")->text(), QStringLiteral("20"));
        QCOMPARE(input(page, "good")->text(), QStringLiteral("5"));
    }

    // Feeds thresholds(), which Qt Test runs once for each row. The columns are text because a
    // cleared input has no number.
    void thresholds_data() {
        QTest::addColumn<QString>("excellent");
        QTest::addColumn<QString>("good");
        QTest::addColumn<bool>("saved");
        // The highest pair allowed, with the smallest gap between the two.
        QTest::newRow("100 and 99") << "100"
                                    << "99" << true;
        QTest::newRow("20 and 0") << "20"
                                  << "0" << true;
        QTest::newRow("101 and 5") << "101"
                                   << "5" << false;
        // Equal rates are refused: the excellent one has to be strictly higher.
        QTest::newRow("20 and 20") << "20"
                                   << "20" << false;
        QTest::newRow("5 and 20") << "5"
                                  << "20" << false;
        QTest::newRow("excellent cleared") << ""
                                           << "5" << false;
        // Reading an empty input as 0 would turn this row into "20 and 0", which is saved above;
        // the row proves that empty is refused as such.
        QTest::newRow("good cleared") << "20"
                                      << "" << false;
    }
    // The excellent rate must be above the good one and at most 100.
    void thresholds() {
        QFETCH(QString, excellent);
        QFETCH(QString, good);
        QFETCH(bool, saved);
        QVERIFY(fixture_.login());
        // Kept to show that a refused save leaves the stored document as it was.
        const Json before = fixture_.stored(waterDocument);
        PageHost host;
        auto* page = new WaterEfficiencyPage(testContext());
        QVERIFY(host.show(page));
        EditorFixture::type(input(page, "excellent"), excellent);
        EditorFixture::type(input(page, "good"), good);
        auto result = page->save();
        QCOMPARE(EditorFixture::answer(host.screen()),
                 saved ? EditorFixture::messageText("succeed")
                       : ZelvoDialog::text(ZelvoDialog::Kind::Error, QStringLiteral("set_fail")));
        QCOMPARE(QCoro::waitFor(std::move(result)), saved);
        const Json after = fixture_.stored(waterDocument);
        if (saved) {
            // The typed text has to arrive as numbers: "100" and "99" are stored as 100 and 99.
            // The inner parentheses keep the macro from splitting its argument at the commas in
            // the braces.
            QVERIFY(after["wr_rating_threshold"] ==
                    (Json{{"excellent", excellent.toInt()}, {"good", good.toInt()}}));
        } else {
            QVERIFY(after == before);
        }
    }

    // Three digits at most.
    void thresholdInputsTakeThreeDigits() {
        QVERIFY(fixture_.login());
        PageHost host;
        auto* page = new WaterEfficiencyPage(testContext());
        QVERIFY(host.show(page));
        // The minus sign is dropped and the first three digits stay. Cutting to three characters
        // before filtering would give "12" instead of "123".
        EditorFixture::type(input(page, "good"), QStringLiteral("1-2345"));
        QCOMPARE(page->good()->value(), QStringLiteral("123"));
    }

    // A meter taken by one panel is not offered by the other: moving
    // "Cooling tower make-up" from consumption to recycling takes a tick off
    // in one sheet and one on in the other. The new document has the two
    // lists and the thresholds only, and the console names the meters and
    // the document.
    void panelsExcludeEachOther() {
        Json document = fixture_.stored(waterDocument);
        // A key foreign to the page; the exact comparison after the save fails if it is carried
        // over.
        document["legacy"] = "kept nowhere";
        QVERIFY(fixture_.store(waterDocument, document));
        QVERIFY(fixture_.login());
        // Made before the first sheet opens, so that the line counts below cover all three
        // choices.
        ConsoleCapture console;
        PageHost host;
        auto* page = new WaterEfficiencyPage(testContext());
        QVERIFY(host.show(page));

        auto choosing = page->chooseMeters(Panel::Recycling);
        ModalOverlay* sheet = EditorFixture::sheet(host.screen());
        QVERIFY(sheet);
        QCOMPARE(EditorFixture::sheetTitle(sheet), word(QStringLiteral("select_meters")));
        // Consumption still holds wm-1 and wm-2, which leaves only wm-3. The sheet is finished
        // without a tap, so the selection stays as it is.
        QCOMPARE(EditorFixture::offered(sheet), QStringList{QStringLiteral("wm-3")});
        sheet->finish();
        QCoro::waitFor(std::move(choosing));

        choosing = page->chooseMeters(Panel::Consumption);
        sheet = EditorFixture::sheet(host.screen());
        QCOMPARE(EditorFixture::offered(sheet),
                 QStringList({QStringLiteral("wm-1"), QStringLiteral("wm-2")}));
        // wm-2 is ticked when the sheet opens, so the tap takes the tick off and frees the meter
        // for the other panel.
        QVERIFY(EditorFixture::tapRow(sheet, QStringLiteral("wm-2")));
        sheet->finish();
        QCoro::waitFor(std::move(choosing));
        QCOMPARE(page->meterList(Panel::Consumption)->names(),
                 QStringList{QStringLiteral("Mains water")});

        choosing = page->chooseMeters(Panel::Recycling);
        sheet = EditorFixture::sheet(host.screen());
        // Nothing has been saved yet: wm-2 is offered because the panels compare their current
        // selections, not the stored document.
        QCOMPARE(EditorFixture::offered(sheet),
                 QStringList({QStringLiteral("wm-2"), QStringLiteral("wm-3")}));
        QVERIFY(EditorFixture::tapRow(sheet, QStringLiteral("wm-2")));
        sheet->finish();
        QCoro::waitFor(std::move(choosing));
        // The list follows the order of the meters, not of the taps: wm-2 was ticked last and
        // still stands before wm-3.
        QCOMPARE(page->meterList(Panel::Recycling)->names(),
                 QStringList(
                     {QStringLiteral("Cooling tower make-up"), QStringLiteral("Recycled water")}));
        // One line for each finished sheet, the first one included although nothing was changed in
        // it.
        QCOMPARE(console.lines(QStringLiteral("meters ")).size(), 3);
        QVERIFY(console.lines(QStringLiteral("meters "))
                    .first()
                    .contains(QStringLiteral("Cooling tower make-up")));

        auto result = page->save();
        QCOMPARE(EditorFixture::answer(host.screen()), EditorFixture::messageText("succeed"));
        QVERIFY(QCoro::waitFor(std::move(result)));
        const Json expected{{"wc_meter", Json::array({"wm-1"})},
                            {"wr_meter", Json::array({"wm-2", "wm-3"})},
                            {"wr_rating_threshold", Json{{"excellent", 20}, {"good", 5}}}};
        QVERIFY(fixture_.stored(waterDocument) == expected);
        // The cell has to carry the saved document at once, without another login.
        const JsonSnapshot published =
            testContext().cells().jsonCell(CellName::waterSettings)->value();
        QVERIFY(published && *published == expected);
        // Comparing the whole list also proves that the save logs the document only once.
        QCOMPARE(console.lines(QStringLiteral("waterSettings ")),
                 QStringList{QStringLiteral("waterSettings ") + JsonText::dumpText(expected)});
        QVERIFY(!ZelvoPageController::instance().top());
    }

private:
    EditorFixture fixture_;
};

QTEST_MAIN(TestWaterEfficiencyPage)
#include "tst_water_efficiency_page.moc"
