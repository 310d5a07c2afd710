/*
 * Drives the carbon footprint setting page against a simulated controller, from the JSON document
 * it loads to the one it writes back. A test that needs a certain document stores it first, then
 * logs in, and only then builds the page in a PageHost, so the page opens on that document. Checks
 * read the page from two sides: its cells through name() and value(), and the inputs in its table.
 * Levels count from 1 and years from 0, so value(2, 1) is the second level's value for 2021. One
 * fixture serves all the tests and is reset after each.
 */
#include "app_context_fixture.h"
#include "controls/zelvo_text_input.h"
#include "dialogs/zelvo_dialog.h"
#include "editor_fixture.h"
#include "page_host_fixture.h"
#include "screen_test_fixture.h"
#include "settings/carbon/carbon_fp_setting_page.h"
#include "state/cell_names.h"
#include "tiles/parts/donut_chart_tile_widget.h"
#include "tiles/parts/graph_tile_data.h"
#include "tiles/parts/line_graph_tile_widget.h"

#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QTest>

#include <limits>

namespace {

const QString carbonDocument = QStringLiteral("demo_db_carbonfp.json");
// The simulated controller's clock is in 2024.
const QStringList shownYears{"2020", "2021", "2022", "2023", "2024"};

// The document holds its years as strings, so 2020 gives "2020" to "2024". Counting up from the
// first year lets even the smallest int be used; the argument must leave room for adding 5.
Json years(int first) {
    Json list = Json::array();
    for (int year = first; year < first + 5; ++year) {
        list.push_back(std::to_string(year));
    }
    return list;
}

// Reads the page's cells. They can be read for a level without a row too, which is how a test
// looks at a place that a delete has emptied.
QStringList values(const CarbonFpSettingPage& page, int level) {
    QStringList texts;
    for (int year = 0; year < 5; ++year) {
        texts.append(page.value(level, year)->value());
    }
    return texts;
}

// Reads the texts in the table's inputs, so the level must have a row. Checked together with
// values(), it shows that cells and inputs agree.
QStringList shownValues(const CarbonFpSettingPage& page, int level) {
    QStringList texts;
    for (int year = 0; year < 5; ++year) {
        texts.append(page.table()->valueInput(level, year)->text());
    }
    return texts;
}

// Levels named A, B, C, … with values 1…5, 11…15, 21…25, …
Json lettered(int count) {
    // The loop counts from 0 but the keys start at "1": level 2 gets the key "3", the name "C" and
    // the values 21 to 25. A value therefore tells which level and year it came from, which makes
    // a wrong move visible. The names only stay letters up to a count of 26.
    Json levels = Json::object();
    for (int level = 0; level < count; ++level) {
        Json data = Json::array();
        for (int year = 1; year <= 5; ++year) {
            data.push_back(level * 10 + year);
        }
        levels[std::to_string(level + 1)] =
            Json{{"name", std::string(1, char('A' + level))}, {"data", data}};
    }
    return Json{{"years", years(2020)}, {"levelData", levels}};
}

} // namespace

class TestCarbonFpSettingPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests. If the fixture does not start, the failed check makes QtTest
    // skip them all.
    void initTestCase() {
        SessionFixture::setUpProcess();
        initScreenTests();
        QVERIFY(fixture_.start());
    }
    // Runs after each test and each data row, also when a failed check made the test return early,
    // so what one row stored does not reach the next.
    void cleanup() { fixture_.reset(); }

    // QtTest pairs this with yearShift() by the _data suffix and runs that test once per row. The
    // column names and types must match its QFETCH lines.
    void yearShift_data() {
        QTest::addColumn<int>("savedFirst");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("this year") << 2020 << QStringList{"1", "2.5", "3", "4", "5"};
        // Saved for 2019 to 2023: the 1 of 2019 drops out, 2.5 moves to the first column for 2020,
        // and 2024 has no saved value, so it shows 0.
        QTest::newRow("a year later") << 2019 << QStringList{"2.5", "3", "4", "5", "0"};
        // Saved for 2017 to 2021, so only 2020 and 2021 are still among the shown years, with 4
        // and 5.
        QTest::newRow("three years later") << 2017 << QStringList{"4", "5", "0", "0", "0"};
        QTest::newRow("long after") << 1990 << QStringList{"0", "0", "0", "0", "0"};
        // The distance from this year to 2020 is larger than an int can hold, so a shift worked
        // out in plain int arithmetic would overflow here.
        QTest::newRow("year out of range")
            << std::numeric_limits<int>::min() << QStringList{"0", "0", "0", "0", "0"};
        // The clock went back: the difference counts the same way.
        QTest::newRow("clock went back") << 2021 << QStringList{"2.5", "3", "4", "5", "0"};
    }
    // A document saved in an earlier year keeps each value under its own
    // year; the years since start at 0.
    void yearShift() {
        QFETCH(int, savedFirst);
        QFETCH(QStringList, shown);
        QVERIFY(fixture_.store(
            carbonDocument,
            Json{
                {"years", years(savedFirst)},
                {"levelData",
                 Json{{"1", Json{{"name", "Scope 1"}, {"data", Json::array({1, 2.5, 3, 4, 5})}}},
                      {"2", Json{{"name", "Scope 2"}, {"data", Json::array({5, 4, 3, 2, 1})}}}}}}));
        QVERIFY(fixture_.login());
        PageHost host;
        auto* page = new CarbonFpSettingPage(testContext());
        QVERIFY(host.show(page));
        QCOMPARE(page->years(), shownYears);
        QCOMPARE(page->levelCount(), 2);
        QCOMPARE(page->name(1)->value(), QStringLiteral("Scope 1"));
        QCOMPARE(values(*page, 1), shown);
        QCOMPARE(shownValues(*page, 1), shown);
    }

    // A new user gets one empty level; saving it asks for a name first, and
    // deleting it is refused.
    void newUser() {
        QVERIFY(fixture_.store(carbonDocument, Json::object()));
        QVERIFY(fixture_.login());
        PageHost host;
        auto* page = new CarbonFpSettingPage(testContext());
        QVERIFY(host.show(page));
        QCOMPARE(page->levelCount(), 1);
        QVERIFY(page->table()->nameInput(1));
        QVERIFY(!page->table()->nameInput(2));
        QCOMPARE(page->table()->nameInput(1)->text(), QString());

        // The task is kept and not awaited yet, because the error dialog has to be answered first.
        // Waiting for the save before that would leave nobody to answer it.
        auto saving = page->save();
        QCOMPARE(EditorFixture::answer(host.screen()), EditorFixture::errorText("empty_name"));
        QVERIFY(!QCoro::waitFor(std::move(saving)));
        // The refused save must not have written anything: the controller still has the empty
        // object stored above.
        QVERIFY(fixture_.stored(carbonDocument) == Json::object());

        // The name gives the level some content, so that the checks after the refused delete can
        // tell an untouched level from one that was cleared.
        page->name(1)->set(QStringLiteral("Gas"));
        auto deleting = page->deleteLevel(1);
        QCOMPARE(EditorFixture::answer(host.screen()), EditorFixture::errorText("min_level"));
        QCoro::waitFor(std::move(deleting));
        QCOMPARE(page->levelCount(), 1);
        QCOMPARE(page->name(1)->value(), QStringLiteral("Gas"));
    }

    // The "+" adds levels up to six and then goes; a delete brings it back.
    void sixLevelsAtMost() {
        QVERIFY(fixture_.store(carbonDocument, lettered(4)));
        QVERIFY(fixture_.login());
        PageHost host;
        auto* page = new CarbonFpSettingPage(testContext());
        QVERIFY(host.show(page));
        for (int count = 5; count <= 6; ++count) {
            // The button is asked for again in each round, since addButton() gives null once the
            // sixth level is there.
            QWidget* add = page->table()->addButton();
            QVERIFY(add);
            QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
            // The count is compared right after the click, without waiting for events, so the page
            // has to add the level within the click itself.
            QCOMPARE(page->levelCount(), count);
            QVERIFY(page->table()->nameInput(count));
            QCOMPARE(page->table()->nameInput(count)->text(), QString());
        }
        QVERIFY(!page->table()->addButton());
        QWidget* remove = page->table()->deleteButton(6);
        QTest::mouseClick(remove, Qt::LeftButton, {}, remove->rect().center());
        QCOMPARE(page->levelCount(), 5);
        QVERIFY(page->table()->addButton());
    }

    // Deleting level 2 of 4 moves levels 3 and 4 up, names and values, and
    // leaves the fourth row empty.
    void deleteMovesLevelsUp() {
        QVERIFY(fixture_.store(carbonDocument, lettered(4)));
        QVERIFY(fixture_.login());
        PageHost host;
        auto* page = new CarbonFpSettingPage(testContext());
        QVERIFY(host.show(page));
        QWidget* remove = page->table()->deleteButton(2);
        QTest::mouseClick(remove, Qt::LeftButton, {}, remove->rect().center());
        QCOMPARE(page->levelCount(), 3);
        QCOMPARE(page->table()->nameInput(2)->text(), QStringLiteral("C"));
        QCOMPARE(page->table()->nameInput(3)->text(), QStringLiteral("D"));
        // The extra parentheses keep the commas inside the braces from being taken as separators
        // of the macro's arguments.
        QCOMPARE(shownValues(*page, 2), (QStringList{"21", "22", "23", "24", "25"}));
        QCOMPARE(shownValues(*page, 3), (QStringList{"31", "32", "33", "34", "35"}));
        QCOMPARE(page->name(4)->value(), QString());
        // The freed cells are empty texts, not "0", unlike the years without a saved value in
        // yearShift().
        QCOMPARE(values(*page, 4), QStringList(5, QString()));
        QVERIFY(!page->table()->nameInput(4));
    }

    // The keys arrive one at a time and a refused one does not stop those after it. In "1.2.3" the
    // second point is dropped and the 3 still goes in, giving "1.23"; in ".5" the point has no
    // digit before it, so only "5" stays.
    void valuePattern_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("five digits") << "123456"
                                     << "12345";
        QTest::newRow("two decimals") << "12345.678"
                                      << "12345.67";
        QTest::newRow("second point") << "1.2.3"
                                      << "1.23";
        QTest::newRow("leading point") << ".5"
                                       << "5";
        QTest::newRow("letters and signs") << "a-1b2"
                                           << "12";
    }
    // A value takes up to five digits, a point and two decimals.
    void valuePattern() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QVERIFY(fixture_.login());
        PageHost host;
        auto* page = new CarbonFpSettingPage(testContext());
        QVERIFY(host.show(page));
        QLineEdit* edit = page->table()->valueInput(1, 2)->lineEdit();
        edit->clear();
        QTest::keyClicks(edit, typed);
        // Comparing the cell instead of the input's text also shows that typing reaches the page's
        // state.
        QCOMPARE(page->value(1, 2)->value(), kept);
    }

    // A document from elsewhere with seven levels and long names: six levels
    // with names of eight characters, and that is what a save writes.
    void loadedBeyondTheInputs() {
        Json document = lettered(7);
        for (auto& [key, level] : document["levelData"].items()) {
            // With its key each name is longer than eight characters, and the part that differs is
            // behind the cut: "Level number 1" and "Level number 2" both become "Level nu".
            level["name"] = "Level number " + key;
        }
        QVERIFY(fixture_.store(carbonDocument, document));
        QVERIFY(fixture_.login());
        PageHost host;
        auto* page = new CarbonFpSettingPage(testContext());
        QVERIFY(host.show(page));
        QCOMPARE(page->levelCount(), CarbonLevelTable::maxLevels);
        QCOMPARE(page->name(1)->value(), QStringLiteral("Level nu"));
        QCOMPARE(page->table()->nameInput(1)->text(), page->name(1)->value());
        // The preview succeeds although all six names are now equal, so equal names are no reason
        // to refuse.
        QVERIFY(QCoro::waitFor(page->preview()));
        const Json saved = page->document();
        // The cast gives both sides of the comparison the same unsigned type, as size() returns
        // it.
        QCOMPARE(saved.at("levelData").size(), size_t(CarbonLevelTable::maxLevels));
        for (const auto& [key, level] : saved.at("levelData").items()) {
            QCOMPARE(QString::fromStdString(level.at("name").get<std::string>()),
                     QStringLiteral("Level nu"));
        }
    }

    // Names are cut at eight characters.
    void nameLength() {
        QVERIFY(fixture_.login());
        PageHost host;
        auto* page = new CarbonFpSettingPage(testContext());
        QVERIFY(host.show(page));
        QLineEdit* edit = page->table()->nameInput(1)->lineEdit();
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("Electricity"));
        QCOMPARE(page->name(1)->value(), QStringLiteral("Electric"));
    }

    // What cannot be read as a number is refused; an empty value is 0.
    void valueValidation() {
        QVERIFY(fixture_.store(carbonDocument, lettered(2)));
        QVERIFY(fixture_.login());
        PageHost host;
        auto* page = new CarbonFpSettingPage(testContext());
        QVERIFY(host.show(page));
        // Setting the cell directly goes round the input's pattern, which takes no letters, so the
        // page's own check has to catch this text.
        page->value(2, 1)->set(QStringLiteral("1e"));
        auto previewing = page->preview();
        QCOMPARE(EditorFixture::answer(host.screen()), EditorFixture::errorText("invalid_input"));
        QVERIFY(!QCoro::waitFor(std::move(previewing)));
        QVERIFY(!page->previewArea()->isVisible());

        // This is level 2 in 2021, where the document had 12. The empty text also replaces the
        // refused one, so the next preview can succeed, and it comes out as the 0 between 11 and
        // 13.
        page->value(2, 1)->set(QString());
        page->value(1, 4)->set(QStringLiteral("7.25"));
        QVERIFY(QCoro::waitFor(page->preview()));
        // Json compares objects without regard to the order in which keys were written, and whole
        // numbers equal to their floating-point form, so only the content counts here.
        const Json expected{
            {"levelData",
             Json{{"1", Json{{"name", "A"}, {"data", Json::array({1, 2, 3, 4, 7.25})}}},
                  {"2", Json{{"name", "B"}, {"data", Json::array({11, 0, 13, 14, 15})}}}}},
            {"years", Json::array({"2020", "2021", "2022", "2023", "2024"})}};
        QVERIFY(page->document() == expected);
    }

    // One level and three levels stand for the two cases: without a donut and with one.
    void preview_data() {
        QTest::addColumn<int>("levels");
        QTest::addColumn<bool>("donut");
        QTest::newRow("one level") << 1 << false;
        QTest::newRow("three levels") << 3 << true;
    }
    // The preview shows the graph of the levels, and their shares beside it
    // when there are several; later edits wait for the next preview.
    void preview() {
        QFETCH(int, levels);
        QFETCH(bool, donut);
        QVERIFY(fixture_.store(carbonDocument, lettered(levels)));
        QVERIFY(fixture_.login());
        PageHost host;
        auto* page = new CarbonFpSettingPage(testContext());
        QVERIFY(host.show(page));
        QVERIFY(!page->previewArea()->isVisible());
        QVERIFY(QCoro::waitFor(page->preview()));
        QVERIFY(page->previewArea()->isVisible());
        QCOMPARE(page->previewArea()->height(), CarbonFpSettingPage::previewHeight);
        // The last complete year, 2023: the fourth value of every level.
        double total = 0;
        // With three levels this adds 4, 14 and 24 to 42; with one level the total is 4.
        for (int level = 0; level < levels; ++level) {
            total += level * 10 + 4;
        }
        QCOMPARE(page->previewGraph()->values().total, total);
        QCOMPARE(page->previewDonut() != nullptr, donut);
        if (donut) {
            QCOMPARE(page->previewDonut()->legendNames().size(), levels);
        }

        // Year index 3 is 2023, the year the total is made of; a change in another year would not
        // show in it. The old total must stay until the second preview, which then gives 42 - 4 +
        // 1000 = 1038 for three levels.
        page->value(1, 3)->set(QStringLiteral("1000"));
        QCOMPARE(page->previewGraph()->values().total, total);
        QVERIFY(QCoro::waitFor(page->preview()));
        QCOMPARE(page->previewGraph()->values().total, total - 4 + 1000);
    }

    // Saving replaces the document (its own keys only), publishes it and
    // leaves the stack after "succeed".
    void save() {
        Json old = lettered(1);
        // This key is missing from the expected document below, so a save that merged into the old
        // document instead of replacing it would fail.
        old["note"] = "from another program";
        QVERIFY(fixture_.store(carbonDocument, old));
        QVERIFY(fixture_.login());
        PageHost host;
        auto* page = new CarbonFpSettingPage(testContext());
        QVERIFY(host.show(page));
        page->addLevel();
        page->name(2)->set(QStringLiteral("Waste"));
        // Only the first year is filled in. The other four stay empty and are saved as 0.
        page->value(2, 0)->set(QStringLiteral("0.5"));

        auto saving = page->save();
        // The save finishes only after its "succeed" message is answered, so the answer comes
        // before the wait.
        QCOMPARE(EditorFixture::answer(host.screen()),
                 ZelvoDialog::text(ZelvoDialog::Kind::Message, QStringLiteral("succeed")));
        QVERIFY(QCoro::waitFor(std::move(saving)));
        const Json expected{
            {"levelData",
             Json{{"1", Json{{"name", "A"}, {"data", Json::array({1, 2, 3, 4, 5})}}},
                  {"2", Json{{"name", "Waste"}, {"data", Json::array({0.5, 0, 0, 0, 0})}}}}},
            {"years", Json::array({"2020", "2021", "2022", "2023", "2024"})}};
        QVERIFY(fixture_.stored(carbonDocument) == expected);
        const JsonSnapshot published =
            testContext().cells().jsonCell(CellName::carbonSettings)->value();
        // The snapshot is tested before it is dereferenced, as the cell may hold none.
        QVERIFY(published && *published == expected);
        // The page has left the stack by now, so nothing after the save uses the page pointer.
        QVERIFY(!ZelvoPageController::instance().top());
    }

private:
    // Started once in initTestCase() and shared by all tests; cleanup() resets it in between.
    EditorFixture fixture_;
};

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header; without it the class's meta-object code would be missing at link time.
QTEST_MAIN(TestCarbonFpSettingPage)
#include "tst_carbon_fp_setting_page.moc"
