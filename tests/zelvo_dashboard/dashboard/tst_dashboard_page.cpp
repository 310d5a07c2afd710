/*
 * Runs the dashboard page in a navigator on a 1920x1080 screen and checks its layout and its
 * answer to a lost login. The tests publish cells in the shared context or change a login status,
 * then wait for the page to follow, since it builds its stacked display some time after it is
 * pushed. The context is loaded once for all tests.
 */
#include "app_context_fixture.h"
#include "console_capture_fixture.h"
#include "dashboard/dashboard_display.h"
#include "dashboard/dashboard_page.h"
#include "page/login_status_source.h"
#include "page/screen_area.h"
#include "page/zelvo_navigator.h"
#include "page/zelvo_page_controller.h"
#include "state/cell_names.h"
#include "test_data_fixture.h"
#include "tiles/layout/layout_pattern_maker.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The program's screen at 1920x1080, shown, with a dashboard page in its
// navigator.
struct DashboardScreen {
    // The navigator is a child of the screen, so it goes when the screen member is destroyed at
    // the end of the test. The screen is shown last, with the page already on the navigator.
    DashboardScreen() {
        screen.resize(1920, 1080);
        ScreenArea::mark(&screen);
        navigator = new ZelvoNavigator(&screen);
        navigator->resize(screen.size());
        page = new DashboardPage(testContext());
        navigator->push(page);
        screen.show();
    }

    QWidget screen;
    ZelvoNavigator* navigator = nullptr;
    DashboardPage* page = nullptr;
};

} // namespace

class TestDashboardPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QCoro::waitFor(testContext().load()); }

    // The display stands in the room beside the side panel, a quarter wide.
    void displayFillsTheRoomBesideThePanel() {
        testContext().cells().publish(QString(CellName::layoutSettings),
                                      parsed(R"({"pattern": "t201", "positionData": {}})"));
        DashboardScreen shown;
        DashboardPage* page = shown.page;
        QTRY_VERIFY(page->stackedPage() != nullptr);
        auto* display = qobject_cast<DashboardDisplay*>(page->stackedPage());
        QVERIFY(display);
        QTRY_VERIFY(display->isVisible());
        // A quarter of 1920 is 480, which leaves 1440 for the display. The check takes 1400 or
        // more, and the layout may be up to 16 pixels smaller than the display in each direction.
        QCOMPARE(page->sideMenuWidth(), 480);
        const QRect area(display->mapTo(&shown.screen, QPoint(0, 0)), display->size());
        QVERIFY(area.left() >= 480 && area.width() >= 1400);
        LayoutPatternMaker* maker = display->layoutMaker();
        QVERIFY(maker);
        QTRY_VERIFY(maker->isVisible());
        QVERIFY(maker->width() >= area.width() - 16 && maker->height() >= area.height() - 16);
        QCOMPARE(maker->categories().size(), 2);

        // A clock value recomputes in place; another layout makes new tiles.
        QWidget* first = maker->tile(1);
        QVERIFY(first);
        testContext().cells().dateTimeInfo()->set(QDateTime(QDate(2024, 3, 15), QTime(14, 36)));
        QCoreApplication::processEvents();
        // The same pointer shows that the tile was kept. Tiles rebuilt on each clock value would
        // fail here.
        QCOMPARE(maker->tile(1), first);
        testContext().cells().publish(QString(CellName::layoutSettings),
                                      parsed(R"({"pattern": "t301", "positionData": {}})"));
        // QPointer turns null when the widget is deleted, so the wait below ends only once the old
        // tile is really gone and not just hidden.
        const QPointer<QWidget> replaced(first);
        QTRY_COMPARE(maker->categories().size(), 3);
        QTRY_VERIFY(!replaced);
    }

    // While the login is lost the dashboard stays and each build of its page
    // says "Disconnected!"; logged in, it says nothing.
    void saysDisconnectedWhileTheLoginIsLost() {
        // Capturing starts before the page is built, so the count of 0 below covers the first
        // build too.
        const ConsoleCapture console;
        auto status = StateCell<QString>::of(QStringLiteral("login"));
        LoginStatusSource::set([status] { return status; });
        DashboardScreen shown;
        DashboardPage* page = shown.page;
        QTRY_VERIFY(page->stackedPage() != nullptr);
        QCOMPARE(console.lines(QStringLiteral("Disconnected!")).size(), 0);
        status->set(QStringLiteral("logout"));
        QTRY_COMPARE(console.lines(QStringLiteral("Disconnected!")).size(), 1);
        QCOMPARE(shown.navigator->top(), page);
        status->set(QStringLiteral("login"));
        // Lets a pending rebuild run first. The capture keeps its earlier lines, so the count
        // stays at 1 only if logging in again adds none.
        QCoreApplication::processEvents();
        QCOMPARE(console.lines(QStringLiteral("Disconnected!")).size(), 1);
        LoginStatusSource::set({});
    }
};

QTEST_MAIN(TestDashboardPage)
#include "tst_dashboard_page.moc"
