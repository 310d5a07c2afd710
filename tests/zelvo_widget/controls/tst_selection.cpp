/*
 * Checks the kit's choice controls: a single-choice list, a multiple-choice list and a popup menu.
 * Each writes its choice to a StateCell that the test holds as well, so a test clicks a row or
 * entry and compares the cell's value with what the widget shows. Items are passed as JSON objects
 * whose keys identify the rows. settle() runs pending events and deletions between steps, which
 * the popup tests need because a closed list goes away later than the click that closed it.
 */
#include "controls/check_box.h"
#include "controls/list_item.h"
#include "controls/multi_selection.h"
#include "controls/selectable_list.h"
#include "dialogs/modal_overlay.h"
#include "dialogs/zelvo_popup_menu.h"
#include "style/zelvo_colors.h"
#include "widget_fixture.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QTest>

namespace {

// The labels are text keys as well: the menu shows 24_hours as "24 Hours". One entry has an icon,
// so both kinds of entry are covered.
Json periods() {
    return Json{{"24_hours", {{"label", "24_hours"}}},
                {"7_days",
                 {{"label", "7_days"}, {"icon", "packages/zelvo_widget/assets/icons/layout.svg"}}},
                {"30_days", {{"label", "30_days"}}}};
}

// processEvents() leaves out deferred deletions, so they are sent separately, and second because
// the events before may have asked for them.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestSelection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initWidgetTests(); }

    void singleChoiceKeepsOnlyTheLastRow() {
        auto result = StateCell<QString>::of(QString());
        const Json items{
            {"a", {{"label", "Alpha"}}}, {"b", {{"label", "Beta"}}}, {"c", {{"label", "Gamma"}}}};
        // The second argument is the row selected at the start, before a tap has been made.
        SelectableList list(result, QStringLiteral("a"), items);
        // Sized and shown first, so that the rows have a place and a size for the clicks.
        list.resize(300, 200);
        list.show();
        QCOMPARE(list.rows().size(), 3);
        QVERIFY(list.row(QStringLiteral("a"))->isSelected());

        QTest::mouseClick(list.row(QStringLiteral("b")), Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(result->value(), QStringLiteral("b"));
        QTest::mouseClick(list.row(QStringLiteral("c")), Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(result->value(), QStringLiteral("c"));
        QList<bool> selected;
        for (SelectableListItem* row : list.rows()) {
            selected.append(row->isSelected());
        }
        // Tapping b and then c leaves c alone selected: each new choice cleared the one before,
        // and so did the initial a.
        QCOMPARE(selected, (QList<bool>{false, false, true}));
    }

    void selectedRowIsRaisedWithACheck() {
        const auto paint = [](bool selected) {
            return paintImage(
                QSize(200, 41),
                [selected](QPainter& p, const QRectF& r) {
                    SelectableRowPainter{selected, QStringLiteral("Beta")}.paint(p, r);
                },
                QColor::fromRgba(ZelvoColors::white));
        };
        const QImage on = paint(true);
        const QImage off = paint(false);
        // The check mark at the right end, in its colour, only when selected.
        auto hasCheck = [](const QImage& image) {
            // Covers x 160 to 189 of the 200 wide row. The tolerance allows for the mark's
            // antialiased edges.
            for (int x = 160; x < 190; ++x) {
                for (int y = 10; y < 31; ++y) {
                    if (near(image.pixel(x, y), ZelvoColors::checkMark, 10)) {
                        return true;
                    }
                }
            }
            return false;
        };
        QVERIFY(hasCheck(on));
        QVERIFY(!hasCheck(off));
        // Near the top of the row, where the selected face covers the background and an unselected
        // row leaves it as it was.
        QVERIFY(on.pixel(100, 4) != ZelvoColors::white); // the raised face
        QCOMPARE(off.pixel(100, 4), ZelvoColors::white);
    }

    void multipleChoiceWritesTheWholeMap() {
        // Starts as a null snapshot, so a value being there after the first tap shows that the tap
        // wrote it.
        auto result = StateCell<JsonSnapshot>::of(nullptr);
        const Json items{{"m1", {{"label", "energy_consump"}, {"selected", true}}},
                         {"m2", {{"label", "water_consumption"}, {"selected", false}}},
                         {"m3",
                          {{"label", "total_emissions"},
                           {"selected", false},
                           {"icon", "packages/zelvo_widget/assets/icons/meter.svg"}}}};
        MultiSelection list(result, items);
        list.resize(400, 200);
        list.show();
        QCOMPARE(list.rows().size(), 3);
        QCOMPARE(list.rows().at(0)->height(), 40);

        QTest::mouseClick(list.rows().at(1), Qt::LeftButton, {}, QPoint(60, 20));
        QVERIFY(result->value());
        // The tap changed m2 alone, but the map also holds m1 and m3 with the states they had in
        // items.
        QVERIFY(*result->value() == (Json{{"m1", true}, {"m2", true}, {"m3", false}}));
        // The check box flips the same cell.
        CheckBox* box = list.rows().at(0)->checkBox();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(*result->value() == (Json{{"m1", false}, {"m2", true}, {"m3", false}}));
        // The box ends 12 + 8 = 20 pixels before the row's right edge, at 380 for a row 400 wide.
        QCOMPARE(box->x() + box->width(), list.rows().at(0)->width() - 12 - 8);

        // The second row is tinted, the first and third are not.
        QCOMPARE(list.rows().at(0)->isTinted(), false);
        QCOMPARE(list.rows().at(1)->isTinted(), true);
        QCOMPARE(list.rows().at(2)->isTinted(), false);
        // The click above may have left the row hovered, so this brings back its resting tint,
        // which has an alpha of 13 out of 255, about 5 percent.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(list.rows().at(1), &leave);
        QVERIFY(near(list.rows().at(1)->tint().rgba(), qRgba(0xF1, 0xF3, 0xF6, 13), 1));
    }

    void popupMenuShowsTitleAndDividerThatCannotBeChosen() {
        auto result = StateCell<QString>::of(QString());
        Json items = periods();
        // Two extra items that are no choices: one with a label, found below as a QLabel, and an
        // empty one, found as a QFrame.
        items["title"] = {{"label", "Period"}};
        items["sep"] = Json::object();
        TestScreen screen(QSize(500, 500));
        auto* menu = new ZelvoPopupMenu(result, QStringLiteral("24_hours"), items, 220, &screen);
        menu->move(20, 20);
        menu->show();
        settle();
        QCOMPARE(menu->shownLabel(), QStringLiteral("24 Hours"));

        menu->open();
        ModalOverlay* list = menu->openList();
        QVERIFY(list);
        QCOMPARE(list->panel()->width(), 220);
        // Both positions are measured from the top of the screen: the menu sits at 20, so the list
        // must start at 50 or lower.
        QVERIFY(list->panel()->y() >=
                menu->mapTo(&screen, QPoint(0, 0)).y() + 30); // below the menu
        // Widgets in the list carry their item's key as object name, which is how the test finds
        // them.
        auto* title = list->panel()->findChild<QLabel*>(QStringLiteral("title"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Period")); // as it is, not looked up
        QVERIFY(qobject_cast<QFrame*>(list->panel()->findChild<QWidget*>(QStringLiteral("sep"))));
        QVERIFY(!list->panel()->findChild<QAbstractButton*>(QStringLiteral("title")));
        QVERIFY(!list->panel()->findChild<QAbstractButton*>(QStringLiteral("sep")));
        const QList<QAbstractButton*> entries = list->panel()->findChildren<QAbstractButton*>();
        // Five items went in, and without the title and the divider three buttons remain.
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries.at(0)->height(), 48);
        QVERIFY(entries.at(0)->isChecked()); // the current one is marked

        // A tap on the title closes nothing and chooses nothing.
        QTest::mouseClick(title, Qt::LeftButton, {}, title->rect().center());
        settle();
        // The same overlay is still open, not a new one opened in its place.
        QCOMPARE(menu->openList(), list);
        auto* thirty = list->panel()->findChild<QAbstractButton*>(QStringLiteral("30_days"));
        QTest::mouseClick(thirty, Qt::LeftButton, {}, thirty->rect().center());
        // Retried, because the choice may reach the cell some time after the click.
        QTRY_COMPARE(result->value(), QStringLiteral("30_days"));
        settle();
        QCOMPARE(menu->selectedKey(), QStringLiteral("30_days"));
        QCOMPARE(menu->shownLabel(), QStringLiteral("30 Days"));
        QVERIFY(!menu->openList());
    }

    void popupMenuOutsideTapChoosesNothing() {
        // A value that no item has, so any write by the menu would be noticed.
        auto result = StateCell<QString>::of(QStringLiteral("untouched"));
        TestScreen screen(QSize(500, 500));
        auto* menu = new ZelvoPopupMenu(result, QStringLiteral("unknown"), periods(), 220, &screen);
        menu->show();
        settle();
        // A key not among the items: an empty label in the hint colour.
        auto* item = menu->findChild<ListItem*>();
        QCOMPARE(item->labelText(), QString());
        QCOMPARE(item->label()->palette().color(QPalette::WindowText).rgba(), ZelvoColors::hint);
        menu->open();
        // Clicks the overlay itself in its far corner, well away from the 220 pixel wide list near
        // the top left.
        QTest::mouseClick(menu->openList(), Qt::LeftButton, {}, QPoint(480, 480));
        settle();
        // A second round, for events that were posted while the first one closed the list.
        settle();
        QVERIFY(!menu->openList());
        QCOMPARE(result->value(), QStringLiteral("untouched"));
        QCOMPARE(menu->selectedKey(), QStringLiteral("unknown"));
    }

    // A list that does not fit below the menu moves up and keeps its entries whole.
    void popupMenuListMovesUpToFit() {
        auto result = StateCell<QString>::of(QString());
        TestScreen screen(QSize(500, 300));
        auto* menu =
            new ZelvoPopupMenu(result, QStringLiteral("24_hours"), periods(), 220, &screen);
        // Three entries of 48 pixels need at least 144, but below y 200 on a screen 300 high there
        // are only 100.
        menu->move(20, 200);
        menu->show();
        settle();
        menu->open();
        ModalOverlay* list = menu->openList();
        QVERIFY(list);
        const QRect panel = list->panel()->geometry();
        // The full wanted height shows that the list was moved and not squeezed.
        QCOMPARE(panel.height(), list->panel()->sizeHint().height());
        QVERIFY(panel.bottom() <= screen.height());
        QVERIFY(panel.top() < menu->y());
        for (const QAbstractButton* entry : list->panel()->findChildren<QAbstractButton*>()) {
            QCOMPARE(entry->height(), 48);
        }
        // Closes the list and lets its deletion run while the screen it belongs to still exists.
        list->finish();
        settle();
    }

    void widgetCellAccessWaitsForTheFirstBuild() {
        SelectableList list(StateCell<QString>::of(QString()), QString(), Json::object());
        auto cell = StateCell<int>::of(5);
        // Before the first build, read() gives no value and write() changes nothing, so the cell
        // still holds 5.
        QCOMPARE(list.read(cell), std::nullopt);
        list.write(cell, 6);
        QCOMPARE(cell->value(), 5);
        // Counts as the first build; from here on the same calls reach the cell.
        list.rebuild();
        QCOMPARE(list.read(cell), std::optional<int>(5));
        list.write(cell, 6);
        QCOMPARE(cell->value(), 6);
        const int builds = list.buildCount();
        list.show();
        list.refresh();
        settle();
        // Showing and refreshing together lead to one more build, not two.
        QCOMPARE(list.buildCount(), builds + 1);
    }
};

QTEST_MAIN(TestSelection)
#include "tst_selection.moc"
