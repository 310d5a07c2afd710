/*
 * Opens the pattern chooser through LayoutEditPage::chooser, drives it with real mouse clicks and
 * follows it into the editor and back, then checks the painted colours of a single preview card.
 * The choice is read from two sides, the page's own values and the preview widgets, and the tests
 * expect both to agree. Every test function and data row gets a new page host and the same
 * published layout, both cleared afterwards, so no row depends on an earlier one. Where widgets
 * may follow a click later, the checks use the QTRY macros, which repeat the expression until it
 * holds or times out.
 */
#include "app_context_fixture.h"
#include "controls/zelvo_button.h"
#include "dialogs/modal_overlay.h"
#include "dialogs/zelvo_popup_menu.h"
#include "page/zelvo_page_controller.h"
#include "page_host_fixture.h"
#include "screen_test_fixture.h"
#include "settings/layout/layout_edit_page.h"
#include "settings/layout/layout_select_page.h"
#include "settings/layout/pattern_preview.h"
#include "settings/layout/tile_class_edit.h"
#include "state/cell_names.h"
#include "style/zelvo_colors.h"
#include "tiles/layout/layout_pattern_maker.h"

#include <QAbstractButton>
#include <QPainter>
#include <QTest>

namespace {

// Keeps the order in which the page holds its previews, so a comparison checks the order as well
// as the content. The clicks by index further down rely on the same order.
QStringList patternsOf(const LayoutSelectPage& page) {
    QStringList shown;
    for (const PatternPreview* preview : page.previews()) {
        shown.append(preview->pattern());
    }
    return shown;
}

// Gathers every marked card instead of stopping at the first, so comparing with a one-element list
// also fails when two cards are marked or none is.
QStringList selectedOf(const LayoutSelectPage& page) {
    QStringList selected;
    for (const PatternPreview* preview : page.previews()) {
        if (preview->isSelected()) {
            selected.append(preview->pattern());
        }
    }
    return selected;
}

// White with the active colour laid over it at that opacity.
QRgb activeOverWhite(qreal opacity) {
    // Each channel is mixed on its own: opacity 0 gives white and 1 the pure active colour. A
    // channel of 0 at 0.2 gives 255 * 0.8 = 204.
    const QColor active = QColor::fromRgba(ZelvoColors::active);
    const auto mix = [opacity](int component) {
        return qRound(255 * (1 - opacity) + component * opacity);
    };
    return qRgb(mix(active.red()), mix(active.green()), mix(active.blue()));
}

} // namespace

class TestLayoutSelectPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initScreenTests(); }

    void init() {
        // The saved layout uses t403 with a category on tile 1. selectOpensTheEditorEmpty picks
        // that same pattern, so a tile filled from the saved data would show up there.
        testContext().cells().publish(
            QString(CellName::layoutSettings),
            Json{{"pattern", "t403"}, {"positionData", {{"1", {{"cat", "carbon_fp"}}}}}});
        host_ = std::make_unique<PageHost>();
    }

    // Qt Test runs this after each row, also when a check failed halfway, so a menu may still be
    // open. Overlays are looked up by the host's screen and so must be finished before the host is
    // reset; the cells are cleared last.
    void cleanup() {
        for (ModalOverlay* overlay : ModalOverlay::openOn(host_->screen())) {
            overlay->finish();
        }
        host_.reset();
        testContext().cells().clear();
    }

    // The page opens on the editor's pattern, "t401" when it had none.
    void opening_data() {
        QTest::addColumn<QString>("handed");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("previews");
        QTest::newRow("none") << ""
                              << "4"
                              << "t401" << QStringList{"t401", "t402", "t403", "t404"};
        // The first digit of a pattern matches its tile count: t302 expects count 3 and the
        // previews t301 to t303. It is the middle one, so simply selecting the first preview would
        // not pass this row.
        QTest::newRow("t302") << "t302"
                              << "3"
                              << "t302" << QStringList{"t301", "t302", "t303"};
        QTest::newRow("t601") << "t601"
                              << "6"
                              << "t601" << QStringList{"t601"};
    }

    void opening() {
        QFETCH(QString, handed);
        QFETCH(QString, count);
        QFETCH(QString, selected);
        QFETCH(QStringList, previews);
        auto* page = LayoutEditPage::chooser(testContext(), handed);
        QVERIFY(host_->show(page));
        QCOMPARE(page->tileCount()->value(), count);
        QCOMPARE(page->selectedPattern()->value(), selected);
        QCOMPARE(page->countMenu()->selectedKey(), count);
        QCOMPARE(patternsOf(*page), previews);
        QCOMPARE(selectedOf(*page), QStringList{selected});
        QVERIFY(page->selectButton()->hasAction());
        // Cards as wide as the screen height / 1.9, two thirds as high.
        QCOMPARE(page->previews().first()->size(), QSize(568, 378));
    }

    // Another tile count from the menu selects its first pattern and shows
    // every pattern of that count.
    void tileCountChoosesFirstPattern_data() {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QStringList>("previews");
        QTest::newRow("2") << "2" << QStringList{"t201", "t202"};
        QTest::newRow("3") << "3" << QStringList{"t301", "t302", "t303"};
        QTest::newRow("5") << "5" << QStringList{"t501", "t502"};
        QTest::newRow("6") << "6" << QStringList{"t601"};
    }

    void tileCountChoosesFirstPattern() {
        QFETCH(QString, count);
        QFETCH(QStringList, previews);
        // Starts from a pattern with four tiles, a count no row asks for, so each row makes a real
        // change.
        auto* page = LayoutEditPage::chooser(testContext(), QStringLiteral("t404"));
        QVERIFY(host_->show(page));
        // The list exists only some time after the click, hence the wait before its panel is
        // searched. Its buttons are found by object name, which is the count itself, such as "5".
        QTest::mouseClick(page->countMenu(), Qt::LeftButton);
        QTRY_VERIFY(page->countMenu()->openList());
        QTest::mouseClick(
            page->countMenu()->openList()->panel()->findChild<QAbstractButton*>(count),
            Qt::LeftButton);
        // Waits for the new set of cards first; the checks below read the page once and rely on
        // the change being complete.
        QTRY_COMPARE(patternsOf(*page), previews);
        QCOMPARE(page->tileCount()->value(), count);
        QCOMPARE(page->selectedPattern()->value(), previews.first());
        QCOMPARE(selectedOf(*page), QStringList{previews.first()});
        for (const PatternPreview* preview : page->previews()) {
            QCOMPARE(preview->maker()->mode(), TileDisplay::select);
            // Ties the drawing to the count: in the row for 5, both t501 and t502 must split the
            // area into five rectangles.
            QCOMPARE(preview->maker()->tileRects(QRectF(0, 0, 300, 200)).size(), count.toInt());
        }
    }

    // A tapped preview is the selection; "select" opens the editor on it with
    // every tile empty, whatever the saved layout holds.
    void selectOpensTheEditorEmpty() {
        auto* page = LayoutEditPage::chooser(testContext(), QStringLiteral("t401"));
        QVERIFY(host_->show(page));
        // Index 2 is the third of t401 to t404, so the tap moves the selection from t401 to t403.
        QTest::mouseClick(page->previews().at(2), Qt::LeftButton);
        QCOMPARE(page->selectedPattern()->value(), QStringLiteral("t403"));
        QTRY_COMPARE(selectedOf(*page), QStringList{"t403"});
        QTest::mouseClick(page->selectButton(), Qt::LeftButton);
        auto* editor = qobject_cast<LayoutEditPage*>(ZelvoPageController::instance().top());
        QVERIFY(editor);
        // One page in the controller means the editor took the chooser's place instead of being
        // stacked on it.
        QCOMPARE(ZelvoPageController::instance().pages().size(), qsizetype(1));
        QCOMPARE(editor->pattern(), QStringLiteral("t403"));
        // Tiles are numbered from 1 and may appear after the page does. Waiting for the last one,
        // 4, comes before the loop, which dereferences each tile.
        QTRY_VERIFY(editor->tile(4));
        for (int position = 1; position <= 4; ++position) {
            QCOMPARE(editor->tile(position)->category(), QString());
        }
    }

    // The back arrow drops the selection and returns to the editor with the
    // pattern the page was opened with; the editor's "reselect" comes back
    // here with its own pattern.
    void backAndReselect() {
        auto* page = LayoutEditPage::chooser(testContext(), QStringLiteral("t302"));
        QVERIFY(host_->show(page));
        // Taps t301 although the page was opened with t302, so finding t302 in the editor shows
        // that the tap was dropped.
        QTest::mouseClick(page->previews().at(0), Qt::LeftButton);
        QTest::mouseClick(qobject_cast<QAbstractButton*>(page->backButton()), Qt::LeftButton);
        auto* editor = qobject_cast<LayoutEditPage*>(ZelvoPageController::instance().top());
        QVERIFY(editor);
        QCOMPARE(editor->pattern(), QStringLiteral("t302"));
        QTRY_VERIFY(editor->reselectButton());

        QTest::mouseClick(editor->reselectButton(), Qt::LeftButton);
        // The cast yields null if another kind of page is on top, so the next check also proves
        // that the navigation took place.
        auto* again = qobject_cast<LayoutSelectPage*>(ZelvoPageController::instance().top());
        QVERIFY(again);
        QCOMPARE(again->openedPattern(), QStringLiteral("t302"));
        QCOMPARE(again->tileCount()->value(), QStringLiteral("3"));
        QCOMPARE(ZelvoPageController::instance().pages().size(), qsizetype(1));
    }

    // A plain card is white; under the pointer it takes a 20 % tint and a
    // border at 40 %; selected, a 30 % tint and a border in the active colour.
    void previewLooks_data() {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<uint>("fill");
        QTest::addColumn<uint>("border");
        QTest::newRow("plain") << false << false << uint(activeOverWhite(0))
                               << uint(activeOverWhite(0));
        // The border lies over the tinted fill: 40 % is active colour and the other 60 % lets the
        // 20 % tint through, so the active share is 0.4 + 0.6 * 0.2 = 0.52.
        QTest::newRow("hovered") << false << true << uint(activeOverWhite(0.2))
                                 << uint(activeOverWhite(0.4 + 0.6 * 0.2));
        QTest::newRow("selected") << true << false << uint(activeOverWhite(0.3))
                                  << uint(ZelvoColors::active);
    }

    void previewLooks() {
        QFETCH(bool, selected);
        QFETCH(bool, hovered);
        QFETCH(uint, fill);
        QFETCH(uint, border);
        PatternPreview preview(QStringLiteral("t201"), 300);
        preview.setSelected(selected);
        // Sets the attribute Qt keeps for a widget under the pointer, so the hover look needs no
        // real mouse and no shown window.
        preview.setAttribute(Qt::WA_UnderMouse, hovered);
        // The format has no alpha and starts white, so translucent paint is blended into the plain
        // colours that activeOverWhite computes.
        QImage image(preview.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        preview.render(&image);
        const int middle = preview.height() / 2;
        // Both samples are taken at half height near the left edge: x = 8 lies inside the card's
        // fill and x = 2 on its border. On failure the pixel is printed in hex.
        QVERIFY2(near(image.pixel(8, middle), fill, 3),
                 qPrintable(QString::number(image.pixel(8, middle), 16)));
        QVERIFY2(near(image.pixel(2, middle), border, 3),
                 qPrintable(QString::number(image.pixel(2, middle), 16)));
    }

private:
    // Made in init and reset in cleanup, so test bodies can use it without a null check.
    std::unique_ptr<PageHost> host_;
};

QTEST_MAIN(TestLayoutSelectPage)
#include "tst_layout_select_page.moc"
