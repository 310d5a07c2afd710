/*
 * Opens dialogs and bottom sheets over a test screen, answers them by key, button, outside click,
 * drag or code, and checks what the waiting coroutine returns. A call that shows one gives back a
 * task that stays pending while its overlay is open; closing the overlay completes the task with
 * the answer, or with an empty value when it was dismissed. Overlays are looked up through the
 * screen they cover. Because deletion is deferred, the tests let events run before they check that
 * an overlay is gone.
 */
#include "controls/zelvo_button.h"
#include "dialogs/modal_overlay.h"
#include "dialogs/zelvo_bottom_sheet.h"
#include "dialogs/zelvo_dialog.h"
#include "page/keyboard_inset.h"
#include "style/zelvo_colors.h"
#include "widget_fixture.h"

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QTest>

namespace {

using DialogCall = std::function<QCoro::Task<std::optional<bool>>(QWidget*, QString)>;

// Takes the last overlay in the screen's list, or null when none is open, so callers check the
// result before using it.
ModalOverlay* topOverlay(QWidget* screen) {
    const QList<ModalOverlay*> overlays = ModalOverlay::openOn(screen);
    return overlays.isEmpty() ? nullptr : overlays.last();
}

// processEvents() alone does not deliver deferred deletions posted at this loop level. They are
// sent explicitly, or closed overlays would still exist when the test looks for them.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Lets the enum travel through QVariant, which the test data columns and QFETCH are built on.
Q_DECLARE_METATYPE(ZelvoDialog::Kind)

class TestZelvoDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initWidgetTests(); }
    // Runs after each data row, also when a check failed half-way, so an overridden keyboard
    // height or a half-deleted overlay does not leak into the next row.
    void cleanup() {
        KeyboardInset::instance().setOverride(std::nullopt);
        settle();
    }

    void keysAndOutsideClicksAnswer_data() {
        QTest::addColumn<ZelvoDialog::Kind>("kind");
        QTest::addColumn<QString>("input");
        QTest::addColumn<std::optional<bool>>("expected");
        const QList<QPair<const char*, ZelvoDialog::Kind>> kinds{
            {"message", ZelvoDialog::Kind::Message},
            {"error", ZelvoDialog::Kind::Error},
            {"confirm", ZelvoDialog::Kind::Confirm}};
        for (const auto& [name, kind] : kinds) {
            // The answer has three states: Enter gives true, Escape gives false, and a click
            // outside gives no value at all. A caller can thus tell a refusal from a dismissal.
            // The three kinds follow the same rule, which makes nine rows such as "error escape".
            QTest::addRow("%s enter", name) << kind << "enter" << std::optional<bool>(true);
            QTest::addRow("%s escape", name) << kind << "escape" << std::optional<bool>(false);
            QTest::addRow("%s outside", name) << kind << "outside" << std::optional<bool>();
        }
    }
    void keysAndOutsideClicksAnswer() {
        QFETCH(ZelvoDialog::Kind, kind);
        QFETCH(QString, input);
        QFETCH(std::optional<bool>, expected);
        TestScreen screen;
        auto task = kind == ZelvoDialog::Kind::Message
                        ? ZelvoDialog::message(&screen, QStringLiteral("succeed"))
                    : kind == ZelvoDialog::Kind::Error
                        ? ZelvoDialog::error(&screen, QStringLiteral("fail"))
                        : ZelvoDialog::confirm(&screen, QStringLiteral("want_exit"));
        ModalOverlay* overlay = topOverlay(&screen);
        QVERIFY(overlay);
        // The overlay must hold the focus as soon as it opens, because the keys below are sent to
        // the window and reach whichever widget has the focus. The task must still be pending, or
        // the later answer would prove nothing.
        QVERIFY(overlay->hasFocus());
        QVERIFY(!task.isReady());
        if (input == QLatin1StringView("enter")) {
            QTest::keyClick(screen.windowHandle(), Qt::Key_Return); // to the focus, as typed
        } else if (input == QLatin1StringView("escape")) {
            QTest::keyClick(screen.windowHandle(), Qt::Key_Escape);
        } else {
            // Makes sure that the point really lies outside the panel; otherwise the click would
            // test the wrong case.
            QVERIFY(!overlay->panel()->geometry().contains(QPoint(3, 3)));
            QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(3, 3));
        }
        QTRY_VERIFY_WITH_TIMEOUT(task.isReady(), 1000);
        QCOMPARE(QCoro::waitFor(task), expected);
        settle();
        // Completing the task is not enough: the overlay must also have left the screen, or it
        // would go on catching input.
        QVERIFY(ModalOverlay::openOn(&screen).isEmpty());
    }

    void clicksInsideThePanelDoNotClose() {
        TestScreen screen;
        auto task = ZelvoDialog::message(&screen, QStringLiteral("succeed"));
        ModalOverlay* overlay = topOverlay(&screen);
        // The event is sent to the overlay itself, at a point inside the panel's rectangle. The
        // overlay therefore has to compare positions and cannot rely on the panel swallowing the
        // click.
        QTest::mouseClick(overlay, Qt::LeftButton, {},
                          overlay->panel()->geometry().topLeft() + QPoint(20, 5));
        settle();
        QVERIFY(!task.isReady());
        // Ends the dialog from code, so the task finishes with a known value and is not left
        // suspended when the screen is destroyed.
        overlay->finish(true);
        QCOMPARE(QCoro::waitFor(task), std::optional<bool>(true));
    }

    void confirmButtonsAnswer_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("expected");
        QTest::newRow("cancel") << "cancel" << false;
        QTest::newRow("ok") << "ok" << true;
    }
    void confirmButtonsAnswer() {
        QFETCH(QString, button);
        QFETCH(bool, expected);
        TestScreen screen;
        auto task = ZelvoDialog::confirm(&screen, QStringLiteral("want_exit"));
        ModalOverlay* overlay = topOverlay(&screen);
        const QList<ZelvoButton*> buttons = overlay->findChildren<ZelvoButton*>();
        QCOMPARE(buttons.size(), 2);
        QVERIFY(buttons.at(0)->x() < buttons.at(1)->x()); // cancel left of ok
        QCOMPARE(buttons.at(0)->labelKey(), QStringLiteral("cancel"));
        // The buttons are found by object name, which matches the key in the data row. The click
        // aims at the centre of the painted 100 by 40 face, given in the button's own coordinates,
        // since the face need not fill the widget.
        auto* target = overlay->findChild<ZelvoButton*>(button);
        QCOMPARE(target->faceRect().size(), QSizeF(100, 40));
        QTest::mouseClick(target, Qt::LeftButton, {}, target->faceRect().center().toPoint());
        QCOMPARE(QCoro::waitFor(task), std::optional<bool>(expected));
    }

    void dialogTexts_data() {
        QTest::addColumn<ZelvoDialog::Kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<int>("buttons");
        QTest::newRow("message") << ZelvoDialog::Kind::Message << "Failed to save"
                                 << ZelvoStyle::themeTextColour << 1;
        QTest::newRow("error") << ZelvoDialog::Kind::Error << "Error: Failed to save"
                               << ZelvoColors::alert << 1;
        QTest::newRow("confirm") << ZelvoDialog::Kind::Confirm << "Failed to save"
                                 << ZelvoStyle::themeTextColour << 2;
    }
    void dialogTexts() {
        QFETCH(ZelvoDialog::Kind, kind);
        QFETCH(QString, text);
        QFETCH(QRgb, colour);
        QFETCH(int, buttons);
        // The panel is created without a parent or an overlay, so the test owns it. The key "fail"
        // turns into "Failed to save", and the error kind puts "Error: " before it and uses the
        // alert colour.
        std::unique_ptr<QWidget> panel(ZelvoDialog::createPanel(kind, QStringLiteral("fail")));
        auto* label = panel->findChild<QLabel*>(QStringLiteral("text"));
        QCOMPARE(label->text(), text);
        QCOMPARE(label->palette().color(QPalette::WindowText).rgba(), colour);
        QCOMPARE(panel->findChildren<ZelvoButton*>().size(), buttons);
    }

    void aDialogWhoseScreenGoesAwayAnswersNothing() {
        auto* screen = new TestScreen;
        auto task = ZelvoDialog::confirm(screen, QStringLiteral("want_exit"));
        // Destroying the screen while the task is pending must wake the waiting code with an empty
        // answer; otherwise the coroutine would hang forever. A null screen gives the same empty
        // answer without showing anything.
        delete screen;
        QTRY_VERIFY_WITH_TIMEOUT(task.isReady(), 1000);
        QCOMPARE(QCoro::waitFor(task), std::optional<bool>());
        QCOMPARE(QCoro::waitFor(ZelvoDialog::message(nullptr, QStringLiteral("ok"))),
                 std::optional<bool>());
    }

    void sheetsHaveOneHeightWhateverTheFraction() {
        TestScreen screen(QSize(800, 600));
        ModalOverlay* small = ZelvoBottomSheet::open(&screen, QStringLiteral("select"),
                                                     new QLabel(QStringLiteral("a")), 0.35);
        ModalOverlay* tall = ZelvoBottomSheet::open(&screen, QStringLiteral("select"),
                                                    new QLabel(QStringLiteral("b")), 0.8);
        // The fractions 0.35 and 0.8 have no effect on the height: both panels take 0.65 of the
        // screen, 600 * 0.65 = 390, across its full width and flush with its bottom edge.
        QCOMPARE(small->panel()->height(), qRound(600 * 0.65));
        QCOMPARE(tall->panel()->height(), small->panel()->height());
        QCOMPARE(tall->panel()->geometry().bottom(), screen.rect().bottom());
        QCOMPARE(tall->panel()->width(), 800);
        small->finish();
        tall->finish();
    }

    void sheetContentStaysAboveTheKeyboard() {
        TestScreen screen(QSize(800, 600));
        auto* content = new QLabel(QStringLiteral("content"));
        ModalOverlay* sheet =
            ZelvoBottomSheet::open(&screen, QStringLiteral("select"), content, 0.53);
        // The layout has to be finished before the height is measured, or the comparison below
        // would start from a provisional size.
        settle();
        const int fullHeight = content->height();
        KeyboardInset::instance().setOverride(150);
        settle();
        QCOMPARE(sheet->panel()->height(), qRound(600 * 0.65)); // the area itself stays
        // The keyboard takes its 150 from the content alone, while the panel keeps its 390. The
        // content's lower edge, mapped to the screen, must end at 450 or higher up.
        QCOMPARE(content->height(), fullHeight - 150);
        const QPoint bottom = content->mapTo(&screen, QPoint(0, content->height()));
        QVERIFY(bottom.y() <= 600 - 150);
        sheet->finish();
    }

    void sheetResults_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QVariant>("expected");
        // The three ways of dismissing a sheet give an invalid QVariant. A real value comes back
        // only when the content supplies one.
        QTest::newRow("close button") << "close" << QVariant();
        QTest::newRow("outside") << "outside" << QVariant();
        QTest::newRow("drag down") << "drag" << QVariant();
        QTest::newRow("content answers") << "value" << QVariant(QStringLiteral("energy_ef"));
    }
    void sheetResults() {
        QFETCH(QString, how);
        QFETCH(QVariant, expected);
        TestScreen screen(QSize(800, 600));
        auto* content = new QLabel(QStringLiteral("content"));
        auto task =
            ZelvoBottomSheet::show(&screen, QStringLiteral("select_category"), content, 0.53);
        ModalOverlay* sheet = topOverlay(&screen);
        QVERIFY(sheet);
        QCOMPARE(sheet->panel()->findChild<QLabel*>(QStringLiteral("title"))->text(),
                 QStringLiteral("Select Category"));
        settle();
        if (how == QLatin1StringView("close")) {
            auto* close = sheet->findChild<QWidget*>(QStringLiteral("close"));
            QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
        } else if (how == QLatin1StringView("outside")) {
            // The panel is 390 high and starts at y = 210, so y = 20 lies well above it.
            QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(400, 20));
        } else if (how == QLatin1StringView("drag")) {
            // The drag begins 5 pixels below the panel's top edge, at (400, 215), and ends 200
            // lower, at (400, 415).
            const QPoint start = sheet->panel()->geometry().topLeft() + QPoint(400, 5);
            QTest::mousePress(sheet, Qt::LeftButton, {}, start);
            // The move is built by hand so that it carries the held left button: in a move event
            // the changed button is NoButton, and the pressed ones are listed separately. Without
            // that, the overlay could not tell a drag from plain hovering.
            QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(0, 200)),
                             QPointF(start + QPoint(0, 200)), Qt::NoButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(sheet, &move);
            QTest::mouseRelease(sheet, Qt::LeftButton, {}, start + QPoint(0, 200));
        } else {
            // The content needs no pointer to its sheet: the overlay is found from the widget
            // passed in, and the value becomes the task's result.
            ModalOverlay::closeFrom(content, QStringLiteral("energy_ef"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(task.isReady(), 1000);
        QCOMPARE(QCoro::waitFor(task), expected);
    }
};

QTEST_MAIN(TestZelvoDialog)
#include "tst_zelvo_dialog.moc"
