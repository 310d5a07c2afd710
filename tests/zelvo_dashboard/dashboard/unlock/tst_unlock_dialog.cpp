/*
 * Tests the way from the dashboard to the settings through the hidden password dialog. Before each
 * test init builds a new screen, navigator and dashboard page and finds the logo, which owns the
 * way to the dialog; the helpers at the end look up the dialog's parts anew on each call. Tests
 * open the dialog by a long press or directly, enter text, and then check the dialog, the
 * navigator's top page and the controller's page list. The password is stored once for all tests.
 */
#include "app_context_fixture.h"
#include "controls/zelvo_button.h"
#include "controls/zelvo_text_input.h"
#include "dashboard/dashboard_page.h"
#include "dashboard/footer/display_logo.h"
#include "dashboard/unlock/maker_logo_button.h"
#include "dashboard/unlock/unlock_dialog.h"
#include "dialogs/growing_panel.h"
#include "dialogs/modal_overlay.h"
#include "page/screen_area.h"
#include "page/zelvo_navigator.h"
#include "page/zelvo_page_controller.h"
#include "settings/hub/setting_page.h"
#include "widget_fixture.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

class TestUnlockDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QCoro::waitFor(testContext().load());
        QVERIFY(QCoro::waitFor(
            testContext().localSettings().setUnlockPassword(QStringLiteral("tulip"))));
    }
    void init() {
        screen_ = std::make_unique<QWidget>();
        screen_->resize(1920, 1080);
        ScreenArea::mark(screen_.get());
        navigator_ = new ZelvoNavigator(screen_.get());
        navigator_->resize(screen_->size());
        page_ = new DashboardPage(testContext());
        navigator_->push(page_);
        screen_->show();
        // The page builds its content some time after it is pushed, so both the logo and the
        // stacked page are waited for before a test may use them.
        QTRY_VERIFY(page_->findChild<DisplayLogo*>());
        logo_ = page_->findChild<DisplayLogo*>();
        QTRY_VERIFY(page_->stackedPage());
    }
    // The widgets go first, then the page list and the cells, both of which outlive a test. The
    // raw pointers below are left as they are until init sets them again.
    void cleanup() {
        screen_.reset();
        ZelvoPageController::clearPages();
        testContext().cells().clear();
    }

    // Only a long press on the maker's logo asks for the password.
    void longPressOpensTheDialog() {
        MakerLogoButton* button = logo_->makerButton();
        // A click presses and releases at once. The short wait gives a dialog that opens late the
        // chance to show up and fail the check.
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::qWait(50);
        QVERIFY(!unlock()->dialog());
        // The button stays pressed while the wait runs the event loop, so the press can grow long
        // enough. The release comes only after the dialog is there.
        QTest::mousePress(button, Qt::LeftButton);
        QTRY_VERIFY(unlock()->dialog());
        QTest::mouseRelease(button, Qt::LeftButton);
        QCOMPARE(unlock()->password()->value(), QString());
    }

    // A box of 400 by 100 that grows in like the other dialogs, its button
    // inside it.
    void dialogGrowsInAtItsSize() {
        unlock()->open();
        auto* panel = unlock()->dialog()->findChild<GrowingPanel*>();
        QVERIFY(panel);
        QCOMPARE(panel->size(), UnlockDialog::size);
        // This has to come right after open, before the event loop lets the growth advance. The
        // panel has its full size from the start; only its scale grows to 1.
        QVERIFY(panel->scale() < 1);
        QTRY_COMPARE(panel->scale(), 1.0);
        const ZelvoButton* done = doneButton();
        QVERIFY(done);
        QVERIFY(panel->rect().contains(QRect(done->mapTo(panel, QPoint()), done->size())));
    }

    // The right password with Enter or the done button: the settings in
    // place of the dashboard, with the page stack emptied.
    void rightPasswordOpensTheSettings_data() {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("Enter") << false;
        QTest::newRow("done") << true;
    }
    void rightPasswordOpensTheSettings() {
        QFETCH(bool, byButton);
        unlock()->open();
        QLineEdit* edit = dialogInput();
        QVERIFY(edit);
        QTest::keyClicks(edit, QStringLiteral("tulip"));
        if (byButton) {
            QTest::mouseClick(doneButton(), Qt::LeftButton);
        } else {
            QTest::keyClick(edit, Qt::Key_Return);
        }
        QTRY_VERIFY(qobject_cast<SettingPage*>(navigator_->top()));
        // The settings must be the only page left on the navigator, so there is no dashboard
        // beneath them to go back to.
        QTRY_COMPARE(navigator_->count(), 1);
        QVERIFY(ZelvoPageController::instance().pages().isEmpty());
    }

    // An empty entry never unlocks, not even when the stored password is an
    // empty text.
    void emptyEntryNeverUnlocks() {
        LocalSettings& settings = testContext().localSettings();
        QVERIFY(QCoro::waitFor(settings.setUnlockPassword(QString())));
        for (const bool byButton : {false, true}) {
            unlock()->open();
            if (byButton) {
                QTest::mouseClick(doneButton(), Qt::LeftButton);
            } else {
                QTest::keyClick(dialogInput(), Qt::Key_Return);
            }
            // The dialog has to be gone before the next round opens it again.
            QTRY_VERIFY(!unlock()->dialog());
            QCOMPARE(navigator_->top(), page_);
        }
        // The settings outlive this test and initTestCase stores the password only once, so the
        // other tests need it put back.
        QVERIFY(QCoro::waitFor(settings.setUnlockPassword(QStringLiteral("tulip"))));
    }

    // A wrong password closes the dialog and nothing else happens; Escape
    // does nothing at all; a tap outside closes it.
    void wrongPasswordEscapeAndTapOutside() {
        unlock()->open();
        // One letter more than the right password, so a comparison of just the beginning would
        // wrongly let it through.
        QTest::keyClicks(dialogInput(), QStringLiteral("tulips"));
        QTest::keyClick(dialogInput(), Qt::Key_Return);
        QTRY_VERIFY(!unlock()->dialog());
        QCOMPARE(navigator_->top(), page_);
        // The dashboard's entry is still there: a wrong password must not empty the page list as
        // the right one does.
        QCOMPARE(ZelvoPageController::instance().pages().size(), 1);

        unlock()->open();
        QTest::keyClick(dialogInput(), Qt::Key_Escape);
        QTest::qWait(50);
        QVERIFY(unlock()->dialog());
        ModalOverlay* overlay = unlock()->dialog();
        // The point is in the overlay's own coordinates, near its corner and outside the box.
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(!unlock()->dialog());
        QCOMPARE(navigator_->top(), page_);
    }

private:
    UnlockDialog* unlock() const { return logo_->unlockDialog(); }
    // Gives null while no dialog is open, so a test must open one before it types or clicks.
    QLineEdit* dialogInput() const {
        ModalOverlay* overlay = unlock()->dialog();
        return overlay ? overlay->findChild<QLineEdit*>() : nullptr;
    }
    ZelvoButton* doneButton() const {
        ModalOverlay* overlay = unlock()->dialog();
        return overlay ? overlay->findChild<ZelvoButton*>() : nullptr;
    }
    std::unique_ptr<QWidget> screen_;
    ZelvoNavigator* navigator_ = nullptr;
    DashboardPage* page_ = nullptr;
    DisplayLogo* logo_ = nullptr;
};

QTEST_MAIN(TestUnlockDialog)
#include "tst_unlock_dialog.moc"
