/*
 * Drives an EventWatcher through a fake count source and a fake shell, to pin down when a grown
 * event count leads to a run of the restart script. Watch builds the watcher and keeps raw
 * pointers to both fakes, so a test can set the next count and read what was queried or run. The
 * usual order is start(), which takes the baseline, then check() with later counts; both block
 * until the coroutine has finished. Tests of overlapping calls hold a query open and release it by
 * signal. The last test uses the real EventWatcher::instance() instead of the fakes.
 */
#include "console_capture_fixture.h"
#include "watchdog/event_watcher.h"
#include "watchdog/restart_script.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Answers with next; while held, a query waits for release().
class FakeCount : public QObject, public CrashCountSource {
    Q_OBJECT
public:
    // The query is counted before any wait, and next is read after it. A held query therefore
    // already shows in queries, and it answers with the value next has at release, not the one it
    // had at the call.
    QCoro::Task<qint64> count() override {
        ++queries;
        if (held) {
            // Waits for the next emission of released(). Lowering held does not wake a query that
            // is already waiting; release() has to follow.
            co_await qCoro(this, &FakeCount::released);
        }
        co_return next;
    }
    void release() { Q_EMIT released(); }

    qint64 next = 0;
    int queries = 0;
    bool held = false;

Q_SIGNALS:
    void released();
};

// Records the scripts it is asked to run instead of running them.
class FakeShell : public ScriptShell {
public:
    QCoro::Task<std::optional<QString>> run(QString scriptPath) override {
        // Recorded before the outcome is decided, so a run that ends in an error counts too.
        runs.append(scriptPath);
        // A copy: QCoro moves from an lvalue that is co_returned.
        co_return std::optional<QString>(error);
    }

    QStringList runs;
    // Empty means the run succeeded; a text is the reason it failed.
    std::optional<QString> error;
};

// A watcher with fakes and, unless told otherwise, the script in its folder.
struct Watch {
    // With an interval of 0 ms, checks that follow each other directly all reach the source; a
    // longer interval is for the throttling test.
    explicit Watch(std::chrono::milliseconds interval = 0ms, bool withScript = true) {
        auto source = std::make_unique<FakeCount>();
        auto runner = std::make_unique<FakeShell>();
        // The raw pointers must be taken before the moves below, which leave source and runner
        // empty. They are usable as long as the watcher keeps the fakes.
        count = source.get();
        shell = runner.get();
        if (withScript) {
            RestartScript::writeInto(dir.path());
        }
        watcher = std::make_unique<EventWatcher>(std::move(source), std::move(runner), dir.path(),
                                                 interval);
    }

    // Costs one query, so query totals in the tests start from 1 after this call.
    void start(qint64 baseline) {
        count->next = baseline;
        QCoro::waitFor(watcher->init());
    }
    void check(qint64 value) {
        count->next = value;
        QCoro::waitFor(watcher->getEvents());
    }
    QString script() const { return dir.filePath("dbfre.bat"); }

    // Declared before watcher and so destroyed after it: the folder with the script is still there
    // while the watcher goes away.
    QTemporaryDir dir;
    FakeCount* count = nullptr;
    FakeShell* shell = nullptr;
    std::unique_ptr<EventWatcher> watcher;
};

const QString scriptError = "Error occurred while running the batch script: ";

#ifdef Q_OS_LINUX
// Processes whose parent is this test.
int childProcesses() {
    int children = 0;
    const QString self = QString::number(::getpid());
    const QStringList entries = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        QFile stat("/proc/" + entry + "/stat");
        // Entries of /proc that are no process have no such file, and a process can end between
        // the listing and this open.
        if (!stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const QByteArray line = stat.readAll();
        // Skips the last parenthesis and the blank after it. For "12 (a b) S 7 ..." the rest is "S
        // 7 ...", so fields[0] is the state and fields[1] the parent, 7.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && QString::fromLatin1(fields[1]) == self) {
            ++children;
        }
    }
    return children;
}
#endif

} // namespace

class TestEventWatcher : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void comparesWithBaseline_data();
    void comparesWithBaseline();
    void restartsOncePerGrowth();
    void survivesFailedRestart_data();
    void survivesFailedRestart();
    void waitsForBaseline();
    void runsOneCheckAtATime();
    void checksOncePerInterval();
    void hasNoSourceOffWindows();
};

void TestEventWatcher::comparesWithBaseline_data() {
    QTest::addColumn<qint64>("baseline");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<int>("restarts");
    QTest::addColumn<qint64>("newBaseline");
    QTest::addColumn<QStringList>("lines");

    const QStringList failed{"Failed to retrieve event count."};
    QTest::newRow("same") << qint64(4) << qint64(4) << 0 << qint64(4) << QStringList();
    // A lower count leaves the baseline at 4, so a later return to 4 is no growth.
    QTest::newRow("fewer") << qint64(4) << qint64(3) << 0 << qint64(4) << QStringList();
    QTest::newRow("one more") << qint64(4) << qint64(5) << 1 << qint64(5) << QStringList();
    QTest::newRow("from zero") << qint64(0) << qint64(1) << 1 << qint64(1) << QStringList();
    // A count of -1 is a failed query: it is reported and must not replace a good baseline.
    QTest::newRow("count failed") << qint64(4) << qint64(-1) << 0 << qint64(4) << failed;
    // A failed first count leaves nothing to compare with.
    QTest::newRow("first failed, then 0")
        << qint64(-1) << qint64(0) << 0 << qint64(0) << QStringList();
    // The first good count becomes the baseline without a restart, although 3 is greater than -1.
    QTest::newRow("first failed, then 3")
        << qint64(-1) << qint64(3) << 0 << qint64(3) << QStringList();
    QTest::newRow("both failed") << qint64(-1) << qint64(-1) << 0 << qint64(-1) << failed;
}

void TestEventWatcher::comparesWithBaseline() {
    QFETCH(qint64, baseline);
    QFETCH(qint64, count);
    QFETCH(int, restarts);
    QFETCH(qint64, newBaseline);
    QFETCH(QStringList, lines);

    Watch watch;
    watch.start(baseline);
    QCOMPARE(watch.watcher->baseline(), std::optional<qint64>(baseline));

    // Opened after start(), so lines written while the baseline was taken are not among those
    // compared.
    ConsoleCapture console;
    watch.check(count);
    // One query for the baseline and one for the check.
    QCOMPARE(watch.count->queries, 2);
    // Builds a list of that many copies of the path; with 0 restarts it is empty.
    QCOMPARE(watch.shell->runs, QStringList(QList<QString>(restarts, watch.script())));
    QCOMPARE(watch.watcher->baseline(), std::optional<qint64>(newBaseline));
    QCOMPARE(console.lines(), lines);
}

// The baseline follows the count after a restart: 2 to 3 runs the script, 3 again does not, and
// the jump from 3 to 5 runs it once, not twice.
void TestEventWatcher::restartsOncePerGrowth() {
    Watch watch;
    watch.start(2);
    watch.check(3);
    QCOMPARE(watch.shell->runs, QStringList{watch.script()});
    QVERIFY(QDir::isAbsolutePath(watch.shell->runs.front()));

    watch.check(3);
    QCOMPARE(watch.shell->runs.size(), 1);
    watch.check(5);
    QCOMPARE(watch.shell->runs.size(), 2);
    QCOMPARE(watch.watcher->baseline(), std::optional<qint64>(5));
}

void TestEventWatcher::survivesFailedRestart_data() {
    QTest::addColumn<bool>("withScript");
    QTest::addColumn<std::optional<QString>>("shellError");
    QTest::addColumn<int>("runs");
    QTest::addColumn<QString>("detail");

    // A missing script is noticed before the shell is asked, hence 0 runs. The detail is compared
    // as a prefix, so the text after it may vary with the temporary folder.
    QTest::newRow("script missing") << false << std::optional<QString>() << 0 << "no such file: ";
    QTest::newRow("shell fails") << true << std::optional<QString>("Access is denied.") << 1
                                 << "Access is denied.";
}

void TestEventWatcher::survivesFailedRestart() {
    QFETCH(bool, withScript);
    QFETCH(std::optional<QString>, shellError);
    QFETCH(int, runs);
    QFETCH(QString, detail);

    Watch watch(0ms, withScript);
    watch.shell->error = shellError;
    watch.start(1);

    ConsoleCapture console;
    watch.check(2);
    QCOMPARE(watch.shell->runs.size(), runs);
    const QStringList lines = console.lines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.front().startsWith(scriptError + detail), qPrintable(lines.front()));
    // The baseline moves on although the restart failed, so the same growth is not tried again.
    QCOMPARE(watch.watcher->baseline(), std::optional<qint64>(2));

    // The watchdog goes on: the next growth tries again.
    watch.check(3);
    QCOMPARE(watch.count->queries, 3);
    // Doubling fits both rows: 0 runs stay 0 when the script is missing, 1 becomes 2 when the
    // shell fails.
    QCOMPARE(watch.shell->runs.size(), 2 * runs);
    QCOMPARE(console.lines(), QStringList(QList<QString>(2, lines.front())));
}

void TestEventWatcher::waitsForBaseline() {
    Watch watch;
    // Before init() there is nothing to compare with, so the check returns without a query.
    watch.check(7);
    QCOMPARE(watch.count->queries, 0);
    QVERIFY(!watch.watcher->baseline());

    watch.count->held = true;
    watch.count->next = 7;
    // The task runs up to the held query and stays suspended there. The check that follows must
    // finish without a second query, or waitFor would block on it.
    QCoro::Task<void> init = watch.watcher->init();
    watch.check(8);
    QCOMPARE(watch.count->queries, 1);

    watch.count->held = false;
    // check(8) has overwritten next, and the held query reads it on waking; without this line the
    // baseline would be 8.
    watch.count->next = 7;
    watch.count->release();
    QCoro::waitFor(std::move(init));
    QCOMPARE(watch.watcher->baseline(), std::optional<qint64>(7));
    watch.check(8);
    QCOMPARE(watch.count->queries, 2);
    QCOMPARE(watch.shell->runs.size(), 1);
}

// While one check waits for its count, further ones add no query: 1 for the baseline plus 1 for
// three calls gives 2.
void TestEventWatcher::runsOneCheckAtATime() {
    Watch watch;
    watch.start(1);
    watch.count->held = true;
    watch.count->next = 2;
    std::vector<QCoro::Task<void>> checks;
    for (int i = 0; i < 3; ++i) {
        checks.push_back(watch.watcher->getEvents());
    }
    QCOMPARE(watch.count->queries, 2);

    // Lowered before the release, so that the later check(2) is not held as well.
    watch.count->held = false;
    watch.count->release();
    for (QCoro::Task<void>& check : checks) {
        QCoro::waitFor(std::move(check));
    }
    QCOMPARE(watch.shell->runs.size(), 1);
    // A finished check lets the next one query again. The baseline is now 2, so nothing more is
    // run.
    watch.check(2);
    QCOMPARE(watch.count->queries, 3);
}

void TestEventWatcher::checksOncePerInterval() {
    Watch watch(250ms);
    watch.start(1);
    // The baseline's count opens the first interval.
    watch.check(1);
    QCOMPARE(watch.count->queries, 1);

    // 300 ms leaves a margin of 50 ms over the 250 ms interval.
    QTest::qWait(300);
    watch.check(1);
    QCOMPARE(watch.count->queries, 2);
    // Falls inside the interval opened by the previous check, so the growth to 2 is not seen yet.
    // It is put off, not lost: the baseline stays 1, and the check after the next wait finds it.
    watch.check(2);
    QCOMPARE(watch.count->queries, 2);
    QCOMPARE(watch.shell->runs.size(), 0);

    QTest::qWait(300);
    watch.check(2);
    QCOMPARE(watch.count->queries, 3);
    QCOMPARE(watch.shell->runs.size(), 1);
}

void TestEventWatcher::hasNoSourceOffWindows() {
#ifdef Q_OS_WIN
    QSKIP("Windows counts with PowerShell");
#else
    ConsoleCapture console;
    EventWatcher& watcher = EventWatcher::instance();
    QCoro::Task<void> init = watcher.init();
    // Ready straight after the call means that nothing was started that would have to be waited
    // for.
    QVERIFY(init.isReady());
    QCoro::Task<qint64> count = watcher.getCrashCount();
    QVERIFY(count.isReady());
    QCOMPARE(QCoro::waitFor(std::move(count)), qint64(-1));
    QCoro::Task<void> check = watcher.getEvents();
    QVERIFY(check.isReady());

    QVERIFY(!watcher.baseline());
    // One line for all three calls together; a check without a source does not repeat it.
    QCOMPARE(console.lines(),
             QStringList{"Crash watchdog: no display-driver event source on this platform."});
#ifdef Q_OS_LINUX
    QCOMPARE(childProcesses(), 0);
#endif
#endif
}

// The waits above need an event loop; this main supplies a QCoreApplication without a GUI.
QTEST_GUILESS_MAIN(TestEventWatcher)
#include "tst_event_watcher.moc"
