/*
 * Builds page widgets, changes what they depend on and checks which screen, layout and parts they
 * show. The pages come from one small subclass whose callback runs inside the page's build step,
 * and operations that load data are held open by a signal until the test ends them. Many checks
 * follow the order change, settle(), compare, because rebuilds and deletions wait for the event
 * loop; where a page is not shown, rebuild() builds it directly. The page stack, the login status
 * source and the clock are shared by the whole process, so init() resets them before each test.
 */
#include "controls/zelvo_button.h"
#include "dialogs/modal_overlay.h"
#include "page/app_bar.h"
#include "page/keyboard_inset.h"
#include "page/login_status_source.h"
#include "page/zelvo_navigator.h"
#include "page/zelvo_page.h"
#include "page/zelvo_page_controller.h"
#include "session/connection_process.h"
#include "session/zelvo_controller.h"
#include "state/cell_directory.h"
#include "style/zelvo_colors.h"
#include "widget_fixture.h"

#include <QCoro/QCoroSignal>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// A page whose parts are plain labels and whose preparation is given by the test.
class PartsPage : public ZelvoPage {
public:
    // The title is given in lower case on purpose: the app bar test expects it to come out as
    // "Select", which shows that the bar does not display the raw string.
    explicit PartsPage(int flags = 0) {
        setFlags(flags);
        setTitle(QStringLiteral("select"));
    }

    // Counts entries into main(). Tests compare it before and after a change, or expect 0 when the
    // page must stop at an error, loading or timeout screen before reaching main().
    int mainRuns = 0;
    // Called from inside main(), so it may use operations that need the build step, such as
    // watch() and getFutureData(). It runs again on each build that reaches main() and must
    // therefore tolerate repetition.
    std::function<void(PartsPage&)> onMain;
    // If set, body() hands out this same widget each time it is asked; if null, it makes a new
    // label. Set it before the first build so that the test can keep its own pointer to the body.
    QWidget* bodyWidget = nullptr;
    QPointer<QWidget> madeBody;

protected:
    void main() override {
        ++mainRuns;
        if (onMain) {
            onMain(*this);
        }
    }
    QWidget* header() override { return new QLabel(QStringLiteral("header")); }
    QWidget* body() override {
        madeBody = bodyWidget ? bodyWidget : new QLabel(QStringLiteral("body"));
        return madeBody;
    }
    QWidget* footer() override { return new QLabel(QStringLiteral("footer")); }
};

// Lets a test decide when and how an operation ends.
class Gate : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // Only an operation already waiting on the gate notices the signal. Tests therefore let the
    // page start its operations with settle() before they emit.
    void opened(bool succeeded);
};

// A session handler that is never asked: the tests only move the status.
class IdleProcess : public ConnectionProcess {
public:
    Next login(ZelvoController&, const StateLoggingin&, const Json&) override { return nullptr; }
    Next dispatchPreparing(ZelvoController&, Json) override { return nullptr; }
};

// The coroutine suspends until the gate opens: true yields the value, false yields an empty
// optional, which the page takes as a failed operation. The value is a by-value parameter, so it
// lives in the coroutine frame while suspended. The gate is only pointed to and has to outlive the
// wait, which is why tests declare it before the page.
QCoro::Task<std::optional<Json>> passGate(Gate* gate, Json value) {
    const bool succeeded = co_await qCoro(gate, &Gate::opened);
    if (!succeeded) {
        co_return std::nullopt;
    }
    co_return value;
}

// Runs the pending work of the event loop without waiting for later timers. Deferred deletions are
// sent explicitly because processEvents() alone does not carry them out when no event loop is
// running. The rounds repeat because handling one event can post another, for instance a rebuild
// that then schedules a deletion.
void settle() {
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A null part counts as not shown. The ancestor check rejects a part that is visible somewhere
// outside this page, and isVisible() also turns false when a parent in between is hidden.
bool shows(QWidget* page, QWidget* part) {
    return part && page->isAncestorOf(part) && part->isVisible();
}

} // namespace

class TestZelvoPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initWidgetTests(); }

    // Qt Test calls this before each test function and also before each data row. settle() comes
    // last so that events and deletions left over from the previous test, or caused by clearing
    // the stack, are done before new pages exist.
    void init() {
        ZelvoPageController::clearPages();
        LoginStatusSource::set(nullptr);
        PageBase::setClock(nullptr);
        settle();
    }

    // The two flags exclude each other. The conflict is found before main() is reached, so the
    // page shows the error screen with its message and runs none of its own preparation.
    void bottomSheetAndDialogCannotGoTogether() {
        PartsPage both(PageBase::FL_BOTTOMSHEET | PageBase::FL_DIALOG);
        both.rebuild();
        QCOMPARE(both.shownScreen(), ZelvoPage::Screen::Error);
        QCOMPARE(
            both.buildError(),
            QStringLiteral("FL_BOTTOMSHEET and FL_DIALOG cannot exist together! Choose one only!"));
        QCOMPARE(both.mainRuns, 0);

        // Counter-check: one of the two flags alone builds without an error, and a bottom sheet
        // has no app bar.
        PartsPage sheet(PageBase::FL_BOTTOMSHEET);
        sheet.rebuild();
        QCOMPARE(sheet.shownLayout(), ZelvoPage::Layout::BottomSheet);
        QVERIFY(sheet.buildError().isEmpty());
        QVERIFY(!sheet.showsAppBar());
    }

    // Each row pairs the name expected in the error with the call that raises it. The rows working
    // on a cell share a single one; the write row changes its value, which does no harm since no
    // row compares it.
    void operationsNeedTheBuildStep_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::function<void(PartsPage&)>>("call");
        auto cell = StateCell<qint64>::of(1);
        QTest::newRow("read") << "READ" << std::function<void(PartsPage&)>([cell](PartsPage& p) {
            p.read(cell);
        });
        QTest::newRow("write") << "WRITE" << std::function<void(PartsPage&)>([cell](PartsPage& p) {
            p.write<qint64>(cell, 2);
        });
        QTest::newRow("watch") << "WATCH" << std::function<void(PartsPage&)>([cell](PartsPage& p) {
            p.watch(cell);
        });
        QTest::newRow("listen") << "LISTEN"
                                << std::function<void(PartsPage&)>([cell](PartsPage& p) {
                                       p.listen<qint64>(cell, [](const qint64&, const qint64&) {});
                                   });
        QTest::newRow("refresh") << "REFRESH"
                                 << std::function<void(PartsPage&)>(
                                        [cell](PartsPage& p) { p.refresh(cell); });
        QTest::newRow("refreshPage")
            << "REFRESHPAGE"
            << std::function<void(PartsPage&)>([](PartsPage& p) { p.refreshPage(); });
        QTest::newRow("getRef") << "getRef" << std::function<void(PartsPage&)>([](PartsPage& p) {
            p.getRef();
        });
        QTest::newRow("getContext")
            << "getContext"
            << std::function<void(PartsPage&)>([](PartsPage& p) { p.getContext(); });
        // The expected name is getContext, not one of its own: showWaitingScreen() fails through
        // the context it needs, and the error reports that inner operation.
        QTest::newRow("waiting") << "getContext"
                                 << std::function<void(PartsPage&)>(
                                        [](PartsPage& p) { p.showWaitingScreen(); });
    }
    // Runs the same call on the same page twice: before any build it has to throw
    // InheritanceError, after rebuild() it has to pass. An exception of the second call is not
    // caught here and would fail the test.
    void operationsNeedTheBuildStep() {
        QFETCH(QString, name);
        QFETCH(std::function<void(PartsPage&)>, call);
        PartsPage page;
        try {
            call(page);
            // Reached only if the call did not throw. QFAIL records the failure and returns from
            // the function; it does not enter the catch block.
            QFAIL("no InheritanceError");
        } catch (const InheritanceError& error) {
            QCOMPARE(error.name(), name);
            // For the read row the message has to begin with "ERROR(READ): The result of this is
            // NULL!".
            QVERIFY(error.message().startsWith(QStringLiteral("ERROR(") + name +
                                               QStringLiteral("): The result of this is NULL!")));
            QVERIFY(error.message().contains(QStringLiteral("base build step")));
        }
        page.rebuild();
        call(page); // the same call succeeds once the page has been built
        // Only the waiting row has opened a waiting screen; the other rows make this call with
        // none open, so closing has to accept that case.
        page.closeWaitingScreen();
    }

    void pushPageTwiceLeavesOnlyTheSecond() {
        PartsPage host(PageBase::FL_SIDEMENU);
        host.rebuild();
        // QPointer turns null when its object is destroyed, so the test can look at a page after
        // handing it over without touching a dangling pointer.
        QPointer<ZelvoPage> first = new PartsPage;
        QPointer<ZelvoPage> second = new PartsPage;
        host.pushPage(first);
        host.pushPage(second);
        // The stack and its cell already hold just the second page when pushPage() returns. The
        // deletion of the first page is checked only after settle(), as it may be deferred.
        QCOMPARE(ZelvoPageController::instance().pages(), QList<ZelvoPage*>{second.data()});
        QCOMPARE(ZelvoPageController::pageCell()->value(), second);
        QVERIFY(!second->isStandalone());
        settle();
        QVERIFY(first.isNull()); // a page leaving the stack is gone
    }

    // init() has emptied the stack, so popPage() finds nothing to remove. Watchers of the page
    // cell must not be told of a change then, or pages would rebuild for nothing.
    void poppingAnEmptyStackChangesNothing() {
        QObject context;
        int changes = 0;
        ZelvoPageController::pageCell()->watch(&context, [&changes] { ++changes; });
        ZelvoPageController::popPage();
        QCOMPARE(changes, 0);
        QVERIFY(ZelvoPageController::instance().pages().isEmpty());
    }

    // 680 and 681 are the two sides of the limit: the side menu needs a width above 680. At 680 a
    // stacked page takes the place of the host's content, while at 681 both are visible.
    void hostLayoutFollowsTheScreenWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("withStacked");
        QTest::addColumn<ZelvoPage::Layout>("layout");
        QTest::addColumn<bool>("hostAppBarOnTop");
        QTest::newRow("680 alone") << 680 << false << ZelvoPage::Layout::Default << true;
        QTest::newRow("681 alone") << 681 << false << ZelvoPage::Layout::SideMenu << false;
        QTest::newRow("680 stacked") << 680 << true << ZelvoPage::Layout::Stacked << false;
        QTest::newRow("681 stacked") << 681 << true << ZelvoPage::Layout::SideMenu << false;
    }
    void hostLayoutFollowsTheScreenWidth() {
        QFETCH(int, width);
        QFETCH(bool, withStacked);
        QFETCH(ZelvoPage::Layout, layout);
        QFETCH(bool, hostAppBarOnTop);

        // The screen becomes the host's parent and deletes it when the test ends, so the host is
        // allocated with new and never deleted here.
        auto* host = new PartsPage(PageBase::FL_SIDEMENU);
        TestScreen screen(QSize(width, 700));
        host->setParent(&screen);
        host->resize(screen.size());
        host->show();
        QPointer<PartsPage> stacked;
        if (withStacked) {
            stacked = new PartsPage;
            // The host has been shown but no events have run yet, so it is built directly before a
            // page is pushed through it.
            host->rebuild();
            host->pushPage(stacked);
        }
        settle();
        QCOMPARE(host->isWide(), width > 680);
        QCOMPARE(host->shownLayout(), layout);
        QCOMPARE(host->stackedPage(), stacked.data());
        // On top, or (wide) inside the side menu, or not at all (narrow with a stacked page).
        const bool barShown = host->appBar()->isVisible() && host->isAncestorOf(host->appBar());
        // For 681 the expected flag is false but the layout is SideMenu, so the bar must be
        // visible; for 680 stacked both sides of the condition are false and the bar must be gone.
        QCOMPARE(barShown, hostAppBarOnTop || layout == ZelvoPage::Layout::SideMenu);
        if (layout == ZelvoPage::Layout::SideMenu) {
            QCOMPARE(host->appBar()->width(), ZelvoPage::defaultSideMenuWidth);
        }
        if (stacked) {
            QVERIFY(stacked->isVisible());
            QVERIFY(stacked->showsAppBar()); // the stacked page brings its own
            QCOMPARE(stacked->isEmbedded(), width > 680);
            // Next to the side menu the stacked page gets what the menu leaves: 681 - 400 = 281.
            // On a narrow screen it gets the full 680.
            QCOMPARE(stacked->pageSize().width(), width > 680 ? width - 400 : width);
        }
        // The host's own header disappears only in the Stacked layout. The comparison uses != on
        // two booleans, so it fails both when the header is missing elsewhere and when it is left
        // over there.
        QVERIFY(shows(host, host->headerPart()) != (layout == ZelvoPage::Layout::Stacked));
    }

    // Two operations are open at once and the test ends them in reverse order, to separate "the
    // last listed one has finished" from "all have finished".
    void futurePageLoadsThenShowsItsData() {
        Gate first;
        Gate last;
        PartsPage page(PageBase::FL_FUTURE);
        std::optional<Json> seenInMain;
        // Reads the data from within main(), which proves that the result is already stored when
        // the page's own preparation runs, not merely afterwards.
        page.onMain = [&seenInMain](PartsPage& self) {
            seenInMain = self.getFutureData(QStringLiteral("points"));
        };
        // The page receives functions that start the operations, not running tasks, so it decides
        // itself when to begin. The order of the list matters: the entry at the end is the one the
        // loading screen waits for.
        page.setFutureData(
            {{QStringLiteral("names"), [&first] { return passGate(&first, Json("n")); }},
             {QStringLiteral("points"), [&last] {
                  return passGate(&last, Json{{"p", 1}});
              }}});
        page.resize(400, 500);
        page.show();
        settle();
        QCOMPARE(page.shownScreen(), ZelvoPage::Screen::Loading);
        QCOMPARE(page.mainRuns, 0);
        QVERIFY(page.showsAppBar());

        // Only the last operation decides; an earlier one still running has no result yet.
        Q_EMIT last.opened(true);
        settle();
        QCOMPARE(page.shownScreen(), ZelvoPage::Screen::Content);
        QCOMPARE(seenInMain, std::optional<Json>(Json{{"p", 1}}));
        // "names" was started but its gate is still shut, so asking for it yields an empty
        // optional, not an error. Once the gate opens, the late result can be read under the same
        // name.
        QCOMPARE(page.getFutureData(QStringLiteral("names")), std::nullopt);
        Q_EMIT first.opened(true);
        settle();
        QCOMPARE(page.getFutureData(QStringLiteral("names")), std::optional<Json>(Json("n")));
        QVERIFY(shows(&page, page.bodyPart()));
    }

    // The shut gate answers false, so the operation returns an empty optional. That alone marks
    // the failure; the Json() passed to passGate() is never delivered. main() must not run, since
    // it could ask for data that does not exist.
    void failedOperationShowsTheTimeoutScreen() {
        Gate gate;
        PartsPage page(PageBase::FL_FUTURE);
        page.setFutureData(
            {{QStringLiteral("points"), [&gate] { return passGate(&gate, Json()); }}});
        page.resize(400, 500);
        page.show();
        settle();
        Q_EMIT gate.opened(false);
        settle();
        QCOMPARE(page.shownScreen(), ZelvoPage::Screen::Timeout);
        QCOMPARE(page.mainRuns, 0);
        auto* text = qobject_cast<QLabel*>(page.timeoutBody());
        QVERIFY(text);
        QCOMPARE(text->text(), QStringLiteral("Connection timed out"));
        QCOMPARE(text->font().pixelSize(), 24);
    }

    // The flag removes only the text. The second row still expects a visible timeout body, just
    // not a QLabel.
    void lostLoginAfterTheDataKeepsHeaderAndFooter_data() {
        QTest::addColumn<int>("extraFlags");
        QTest::addColumn<bool>("withText");
        QTest::newRow("timeout text") << 0 << true;
        QTest::newRow("no timeout text") << int(PageBase::FL_NOTIMEOUTMSG) << false;
    }
    void lostLoginAfterTheDataKeepsHeaderAndFooter() {
        QFETCH(int, extraFlags);
        QFETCH(bool, withText);
        // The lambda keeps its own handle to the same cell, so a later set() in the test reaches
        // the page. The source outlives this function and is reset by the next init().
        auto status = StateCell<QString>::of(QStringLiteral("login"));
        LoginStatusSource::set([status] { return status; });
        Gate gate;
        PartsPage page(PageBase::FL_FUTURE | extraFlags);
        // An input field serves as body because typed text reveals whether the widget was kept: a
        // newly made one would come back empty.
        auto* input = new QLineEdit;
        page.bodyWidget = input;
        page.setFutureData(
            {{QStringLiteral("points"), [&gate] { return passGate(&gate, Json(1)); }}});
        page.resize(400, 500);
        page.show();
        settle();
        Q_EMIT gate.opened(true);
        settle();
        QCOMPARE(page.shownScreen(), ZelvoPage::Screen::Content);
        input->setText(QStringLiteral("typed"));

        // The data has already arrived, so this is not a failed load. Losing the login replaces
        // only the body: header, footer and app bar stay, and the input is hidden but must not be
        // destroyed.
        status->set(QStringLiteral("logout"));
        settle();
        QVERIFY(page.timedOut());
        QCOMPARE(page.shownScreen(), ZelvoPage::Screen::Timeout);
        QVERIFY(page.showsAppBar());
        QVERIFY(shows(&page, page.headerPart()));
        QVERIFY(shows(&page, page.footerPart()));
        QVERIFY(!input->isVisible());
        QVERIFY(shows(&page, page.timeoutBody()));
        QCOMPARE(qobject_cast<QLabel*>(page.timeoutBody()) != nullptr, withText);

        // Back online: the same body, with what was typed in it.
        status->set(QStringLiteral("login"));
        settle();
        QCOMPARE(page.shownScreen(), ZelvoPage::Screen::Content);
        QVERIFY(shows(&page, input));
        QCOMPARE(input->text(), QStringLiteral("typed"));
    }

    // Rebuilding and timing out are separate results. With FL_NOREFRESH_LOGOUT a logout still sets
    // timedOut() although no build follows, so what is on screen may lag behind the state.
    void loginFlagsChooseWhichChangesRebuild_data() {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("rebuilds");
        QTest::addColumn<bool>("timedOut");
        QTest::newRow("plain, logout") << 0 << "logout" << true << true;
        QTest::newRow("no refresh on logout, logout")
            << int(PageBase::FL_NOREFRESH_LOGOUT) << "logout" << false << true;
        QTest::newRow("no refresh on logout, relogin")
            << int(PageBase::FL_NOREFRESH_LOGOUT) << "login" << true << false;
        QTest::newRow("no refresh on login, logout")
            << int(PageBase::FL_NOREFRESH_LOGIN) << "logout" << true << true;
        QTest::newRow("no refresh on login, relogin")
            << int(PageBase::FL_NOREFRESH_LOGIN) << "login" << false << false;
    }
    // Changes the status once on a page at rest and checks two things independently: whether a
    // build followed and whether the page counts as timed out.
    void loginFlagsChooseWhichChangesRebuild() {
        QFETCH(int, flags);
        QFETCH(QString, next);
        QFETCH(bool, rebuilds);
        QFETCH(bool, timedOut);
        // "login" is reached from another status, so every row starts elsewhere.
        auto status =
            StateCell<QString>::of(next == QLatin1StringView("login") ? QStringLiteral("connecting")
                                                                      : QStringLiteral("login"));
        LoginStatusSource::set([status] { return status; });
        PartsPage page(flags);
        page.resize(300, 300);
        page.show();
        settle();
        // Taken after settle(), otherwise the first build caused by show() would be counted as a
        // reaction to the status change.
        const int before = page.buildCount();
        status->set(next);
        settle();
        // Any number of extra builds counts as a rebuild here; only the rows expecting none demand
        // an exact count.
        QCOMPARE(page.buildCount() > before, rebuilds);
        QCOMPARE(page.timedOut(), timedOut);
    }

    // A host sets its side menu width in main, on every build: an unchanged
    // width must not ask for another build, or the page never rests.
    void sideMenuWidthFromMainRests() {
        PartsPage page(PageBase::FL_SIDEMENU);
        // With the page 1200 wide this asks for 1200 / 4 = 300, and each later build asks for 300
        // again.
        page.onMain = [](PartsPage& self) { self.setSideMenuWidth(self.pageSize().width() / 4); };
        page.resize(1200, 600);
        page.show();
        settle();
        QCOMPARE(page.sideMenuWidth(), 300);
        const int runs = page.mainRuns;
        settle();
        // settle() does not wait for timers, so 50 ms of running event loop gives a delayed
        // rebuild the chance to show up in the count.
        QTest::qWait(50);
        QCOMPARE(page.mainRuns, runs);
    }

    void pagesFollowTheCurrentControllersLogin() {
        CellDirectory cells;
        std::shared_ptr<ZelvoController> current;
        // The lambda refers to the local variable and reads it at each call. It yields null while
        // there is no controller and the new controller's cell as soon as the variable is
        // reassigned.
        LoginStatusSource::set([&current] { return current ? current->loginStatus() : nullptr; });
        auto controller = std::make_shared<ZelvoController>(
            std::make_shared<IdleProcess>(), cells.logoutReason(), cells.dateTimeInfo(),
            ConnectionSettings{}, ZelvoControllerIdentity{});
        controller->loginStatus()->set(QStringLiteral("login"));
        current = controller;
        PartsPage page(PageBase::FL_FUTURE);
        page.setFutureData(
            {{QStringLiteral("x"),
              [] { return []() -> QCoro::Task<std::optional<Json>> { co_return Json(1); }(); }}});
        page.resize(300, 300);
        page.show();
        settle();
        QCOMPARE(page.shownScreen(), ZelvoPage::Screen::Content);
        controller->logout();
        settle();
        QVERIFY(page.timedOut());
        QCOMPARE(page.shownScreen(), ZelvoPage::Screen::Timeout);

        // A new login makes a new controller: the page follows the new one.
        auto next = std::make_shared<ZelvoController>(
            std::make_shared<IdleProcess>(), cells.logoutReason(), cells.dateTimeInfo(),
            ConnectionSettings{}, ZelvoControllerIdentity{});
        // The status is set before the controller becomes current, so the page cannot learn of the
        // login through a change of this cell.
        next->loginStatus()->set(QStringLiteral("login"));
        current = next;
        // Assigning the variable notifies nobody. The refresh makes the page build again and ask
        // the source, which now returns the new controller's cell.
        page.refreshPage();
        settle();
        QCOMPARE(page.shownScreen(), ZelvoPage::Screen::Content);
        // The source holds a reference to a local variable of this function, so it is removed
        // before that variable goes out of scope.
        LoginStatusSource::set(nullptr);
    }

    // init() has set no status source. A missing status must not count as a lost login, or a page
    // used without a controller would never get past the timeout screen.
    void withoutAControllerTheStatusIsIgnored() {
        PartsPage page(PageBase::FL_FUTURE);
        page.setFutureData(
            {{QStringLiteral("x"),
              [] { return []() -> QCoro::Task<std::optional<Json>> { co_return Json(2); }(); }}});
        page.resize(300, 300);
        page.show();
        settle();
        QVERIFY(!page.timedOut());
        QCOMPARE(page.shownScreen(), ZelvoPage::Screen::Content);
    }

    // refreshPage() stores the current time in milliseconds in the refresh cell, and a new value
    // there causes the build. With the clock held still, the second call stores the same number
    // and changes nothing.
    void refreshWithinOneMillisecondRebuildsOnce() {
        PageBase::setClock([] { return qint64(1'700'000'000'000); });
        PartsPage page;
        page.resize(300, 300);
        page.show();
        settle();
        const int before = page.mainRuns;
        page.refreshPage();
        page.refreshPage();
        // Compared before any events run: the cell is written at once, only the build comes later.
        QCOMPARE(page.refreshCell()->value(), qint64(1'700'000'000'000));
        settle();
        QCOMPARE(page.mainRuns, before + 1);
        page.refreshPage(); // the same millisecond again: nothing changes
        settle();
        QCOMPARE(page.mainRuns, before + 1);
    }

    void watchedCellRebuildsButKeepsTheParts() {
        auto cell = StateCell<int>::of(1);
        int seen = 0;
        PartsPage page;
        // watch() returns the current value and also registers the page, so a later change of the
        // cell leads to another run of main().
        page.onMain = [&seen, cell](PartsPage& self) { seen = self.watch(cell); };
        page.resize(300, 300);
        page.show();
        settle();
        QCOMPARE(seen, 1);
        QWidget* body = page.bodyPart();
        cell->set(2);
        cell->set(3); // two changes, one rebuild
        // Read after both changes but before events run. The expected runs + 1 therefore also
        // shows that set() only schedules the build and does not carry it out on the spot.
        const int runs = page.mainRuns;
        settle();
        QCOMPARE(seen, 3);
        QCOMPARE(page.mainRuns, runs + 1);
        // The same pointer means that the rebuild ran main() again without making a new body, so
        // input or scroll state inside the parts is not lost.
        QCOMPARE(page.bodyPart(), body);
    }

    // A change that arrives while the page is hidden costs no build, but it is remembered: showing
    // the page again leads to exactly one run of main().
    void hiddenPagesWaitUntilShown() {
        auto cell = StateCell<int>::of(1);
        PartsPage page;
        page.onMain = [cell](PartsPage& self) { self.watch(cell); };
        page.resize(300, 300);
        page.show();
        settle();
        page.hide();
        const int runs = page.mainRuns;
        cell->set(2);
        settle();
        QCOMPARE(page.mainRuns, runs);
        page.show();
        settle();
        QCOMPARE(page.mainRuns, runs + 1);
    }

    void scrollPositionSurvivesALayoutChange() {
        auto* tall = new QWidget;
        // 3000 pixels of height in a 500 pixel screen leave ample room to scroll to 700; a shorter
        // body would clamp the value and the comparison would fail for the wrong reason.
        tall->setFixedSize(200, 3000);
        auto* host = new PartsPage(PageBase::FL_SIDEMENU);
        host->bodyWidget = tall;
        TestScreen screen(QSize(600, 500));
        host->setParent(&screen);
        host->resize(screen.size());
        host->show();
        settle();
        // Looks the scroll area up afresh on each call, because the two layouts need not use the
        // same one. Hidden areas are skipped, and the result is null if no visible area contains
        // the body.
        auto scrollOf = [host] {
            for (QScrollArea* area : host->findChildren<QScrollArea*>()) {
                if (area->isVisible() && area->widget()->isAncestorOf(host->bodyPart())) {
                    return area->verticalScrollBar();
                }
            }
            // The cast gives both return statements the same type, which the deduced return type
            // of the lambda requires.
            return static_cast<QScrollBar*>(nullptr);
        };
        QVERIFY(scrollOf());
        scrollOf()->setValue(700);
        screen.resize(900, 500); // wide: the side menu gets the body
        // The host is resized by hand along with its screen, from 600 to 900, which crosses the
        // limit of 680 and switches the layout.
        host->resize(screen.size());
        settle();
        QCOMPARE(host->shownLayout(), ZelvoPage::Layout::SideMenu);
        QVERIFY(scrollOf());
        QCOMPARE(scrollOf()->value(), 700);
    }

    void waitingScreenBlocksUntilClosed() {
        TestScreen screen(QSize(400, 400));
        auto* page = new PartsPage;
        page->setParent(&screen);
        page->resize(screen.size());
        page->show();
        // The page has to be built before the next call, since showWaitingScreen() throws on a
        // page without a context.
        settle();
        page->showWaitingScreen();
        QVERIFY(page->isWaiting());
        // The overlay is looked up on the screen, the page's parent, and not on the page. An alpha
        // of 26 out of 255 dims it by about a tenth.
        const QList<ModalOverlay*> overlays = ModalOverlay::openOn(&screen);
        QCOMPARE(overlays.size(), 1);
        QVERIFY(near(overlays.first()->options().dim.rgba(), qRgba(0, 0, 0, 26), 1));
        QTest::mouseClick(overlays.first(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(ModalOverlay::openOn(&screen).size(), 1); // a tap outside does not close it
        page->closeWaitingScreen();
        // No settle() in between: the page's state and the list of open overlays must both be up
        // to date when closeWaitingScreen() returns.
        QVERIFY(!page->isWaiting());
        QVERIFY(ModalOverlay::openOn(&screen).isEmpty());
    }

    void backButtonEmptiesTheStackAndClosesItsRoute() {
        ZelvoNavigator navigator;
        navigator.resize(500, 400);
        navigator.show();
        auto* opener = new PartsPage;
        QPointer<PartsPage> standalone = new PartsPage;
        navigator.push(opener);
        navigator.push(standalone);
        // This page goes onto the controller's stack, not onto the navigator, so a single goBack()
        // has two things to undo: it empties that stack and closes the route of the standalone
        // page. The opener below must survive as the new top.
        ZelvoPageController::pushPage(new PartsPage);
        settle();
        standalone->goBack();
        settle();
        QVERIFY(ZelvoPageController::instance().pages().isEmpty());
        QVERIFY(standalone.isNull());
        QCOMPARE(navigator.top(), opener);

        // An embedded page only leaves the stack; its host shows its own content again.
        auto* host = new PartsPage(PageBase::FL_SIDEMENU);
        navigator.push(host);
        settle();
        // The navigator is 500 wide, so the host is narrow and the embedded page covers its
        // content. After goBack() the host returns from Stacked to Default and keeps its route.
        QPointer<PartsPage> embedded = new PartsPage;
        host->pushPage(embedded);
        settle();
        QCOMPARE(host->shownLayout(), ZelvoPage::Layout::Stacked);
        embedded->goBack();
        settle();
        QVERIFY(embedded.isNull());
        QCOMPARE(host->shownLayout(), ZelvoPage::Layout::Default);
        QCOMPARE(navigator.top(), host);
    }

    void headerAndFooterButtons() {
        PartsPage page;
        int runs = 0;
        // The page has not been built: making buttons does not need the build step. The test holds
        // the returned button in a unique_ptr and so destroys it before the page.
        std::unique_ptr<ZelvoButton> footer(
            page.buttonFooter(QStringLiteral("save"), [&runs] { ++runs; }));
        QCOMPARE(footer->text(), QStringLiteral("Save"));
        QCOMPARE(footer->faceColour(), ZelvoColors::active);
        QCOMPARE(footer->options().margin, QMargins(64, 4, 64, 0));
        QCOMPARE(footer->options().padding, QMargins(6, 6, 6, 6));
        QCOMPARE(footer->facePainter().labelStyle.colour, ZelvoColors::white);
        // The optional last argument replaces the face colour, which is ZelvoColors::active when
        // it is left out.
        std::unique_ptr<ZelvoButton> alert(page.buttonFooter(
            QStringLiteral("exit"), [] {}, ZelvoColors::alert));
        QCOMPARE(alert->faceColour(), ZelvoColors::alert);

        std::unique_ptr<QWidget> header(
            page.buttonHeader(QStringLiteral("save"), [&runs] { ++runs; }));
        // The function returns a plain QWidget, so the cast both checks the real type and gives
        // access to the text and click().
        auto* button = qobject_cast<QToolButton*>(header.get());
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Save"));
        QCOMPARE(button->palette().color(QPalette::ButtonText).rgba(), ZelvoColors::active);
        button->click();
        // Both callbacks raise the same counter, but only the header button was clicked, so 1 also
        // shows that creating a button does not trigger it.
        QCOMPARE(runs, 1);
    }

    void pagesMakeRoomForTheKeyboard() {
        PartsPage page;
        page.resize(400, 600);
        page.show();
        settle();
        KeyboardInset::instance().setOverride(200);
        // The qualified call asks for the layout object of the QWidget base, whatever the page
        // class declares under that name. The margin follows the inset at once, without settle().
        QCOMPARE(page.QWidget::layout()->contentsMargins().bottom(), 200);
        page.setResizeForKeyboard(false); // the dashboard keeps its size
        // The inset is still 200 here; only the page's own setting has changed, and it must give
        // the reserved space back immediately.
        QCOMPARE(page.QWidget::layout()->contentsMargins().bottom(), 0);
        // The override sits in a shared instance that init() does not reset, so it is taken away
        // here before other tests lay out their pages.
        KeyboardInset::instance().setOverride(std::nullopt);
    }

    void appBarShowsTheLocalisedTitleShrunkToFit() {
        PartsPage page;
        page.setTitle(QStringLiteral("select"));
        page.resize(400, 300);
        page.show();
        settle();
        QCOMPARE(page.appBar()->title(), QStringLiteral("Select"));
        QCOMPARE(page.appBar()->titleScale(), 1.0);
        // Set directly on the bar to force an overflow: 60 wide letters do not fit into 400
        // pixels, so the scale has to drop below 1.0, whereas "Select" kept exactly 1.0.
        page.appBar()->setTitle(QString(60, QLatin1Char('W')));
        QVERIFY(page.appBar()->titleScale() < 1.0);
        // An absent title differs from no change: it has to clear the bar, including the long text
        // that was set past the page.
        page.setTitle(std::nullopt);
        QVERIFY(page.appBar()->title().isEmpty());
    }
};

// Supplies main() with an application object for the widgets. The moc output is included after it
// because Gate and TestZelvoPage declare Q_OBJECT in this source and not in a header; without it
// their meta-object code would be missing at link time.
QTEST_MAIN(TestZelvoPage)
#include "tst_zelvo_page.moc"
