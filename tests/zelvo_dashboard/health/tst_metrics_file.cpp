/*
 * Has MetricsFile write its figures twice, before any session and after a simulated reconnect, and
 * reads both files back with a strict parser of the text format. The state behind the figures is
 * changed directly through the shared context, so no controller is contacted. The parser fails the
 * test on a malformed line and hands back an empty map, while the test body compares single
 * figures by name.
 */
#include "app/app_context.h"
#include "app_context_fixture.h"
#include "health/metrics_file.h"
#include "screen_care/building_clock.h"
#include "session/connection_process.h"
#include "session/zelvo_controller.h"
#include "state/date_time_info.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <map>

namespace {

// Lets a ZelvoController be built without a connection: both steps return null at once, and the
// test sets the login status itself.
class IdleProcess : public ConnectionProcess {
public:
    Next login(ZelvoController&, const StateLoggingin&, const Json&) override { return nullptr; }
    Next dispatchPreparing(ZelvoController&, Json) override { return nullptr; }
};

// Type and help are stored without the metric's name; labels keep their braces and are empty when
// the sample has none.
struct Metric {
    QString type;
    QString help;
    QString labels;
    double value = 0;
};

// Reads a text-format file as a scraper does: every sample has its help and
// type lines before it, every name one sample, every value a number.
std::map<QString, Metric> parse(const QString& path) {
    std::map<QString, Metric> metrics;
    QFile file(path);
    // A file that cannot be opened gives an empty map, which the test tells apart with its check
    // for figures.
    if (!file.open(QIODevice::ReadOnly)) {
        return metrics;
    }
    static const QRegularExpression comment(
        QStringLiteral("^# (HELP|TYPE) (zelvo_dashboard_[a-z_]+) (.+)$"));
    // Accepts at most one label and nothing after the value, so a sample with a timestamp would be
    // refused.
    static const QRegularExpression sample(
        QStringLiteral("^(zelvo_dashboard_[a-z_]+)(\\{[a-z]+=\"[^\"]*\"\\})? (\\S+)$"));
    // Both carry over from line to line, each starting with the name it belongs to. A sample that
    // lacks its own lines meets those of the metric before it and fails on the name.
    QString help;
    QString type;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
        if (const auto match = comment.match(line); match.hasMatch()) {
            (match.captured(1) == "HELP" ? help : type) =
                match.captured(2) + ' ' + match.captured(3);
            continue;
        }
        const auto match = sample.match(line);
        if (!match.hasMatch()) {
            // qFail records the failure but does not leave the function, hence the return.
            QTest::qFail(qPrintable("not a sample: " + line), __FILE__, __LINE__);
            return {};
        }
        const QString name = match.captured(1);
        bool number = false;
        // "+Inf" is translated by hand and leaves number false, which the condition below allows
        // for.
        const double value =
            match.captured(3) == "+Inf" ? qInf() : match.captured(3).toDouble(&number);
        // The space after the name makes it match whole; otherwise a name could pass as the
        // beginning of a longer one.
        if (!help.startsWith(name + ' ') || !type.startsWith(name + ' ') || metrics.count(name) ||
            (!number && match.captured(3) != "+Inf")) {
            QTest::qFail(qPrintable("out of form: " + line), __FILE__, __LINE__);
            return {};
        }
        metrics[name] =
            Metric{type.mid(name.size() + 1), help.mid(name.size() + 1), match.captured(2), value};
    }
    return metrics;
}

} // namespace

class TestMetricsFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void figuresInTheTextFormat() {
        QTemporaryDir dir;
        const QString path = dir.filePath("display.prom");
        AppContext& context = testContext();
        // Captured by reference, so the later change to 4 reaches the next write without a new
        // MetricsFile.
        int tiles = 6;
        BuildingClock clock(context.cells().dateTimeInfo());
        MetricsFile metrics(context, path, &clock, [&tiles] { return tiles; });
        // No write() has been called yet: the constructor has already written the first file.
        auto before = parse(path);
        QVERIFY(!before.empty());
        QCOMPARE(before["zelvo_dashboard_session_state"].labels, "{state=\"none\"}");
        QCOMPARE(before["zelvo_dashboard_session_live"].value, 0.0);
        // Without a time from the controller the age is infinite rather than zero, which would
        // look like a fresh clock.
        QCOMPARE(before["zelvo_dashboard_controller_clock_age_seconds"].value, qInf());
        QCOMPARE(before["zelvo_dashboard_reconnects_total"].type, "counter");
        QCOMPARE(before["zelvo_dashboard_reconnects_total"].value, 0.0);
        QCOMPARE(before["zelvo_dashboard_tiles_shown"].value, 6.0);
        QCOMPARE(before["zelvo_dashboard_build_info"].labels,
                 QStringLiteral("{version=\"%1\"}").arg(ZELVO_VERSION));
        QVERIFY(before["zelvo_dashboard_resident_memory_bytes"].value > 1e6);
        QCOMPARE(before["zelvo_dashboard_uptime_seconds"].type, "counter");

        // A session, its drop and a second one; a refresh that missed data.
        auto controller = std::make_shared<ZelvoController>(
            std::make_shared<IdleProcess>(), context.cells().logoutReason(),
            context.cells().dateTimeInfo(), ConnectionSettings{}, ZelvoControllerIdentity{});
        // The session figures are read through the context, so the controller must be its current
        // one before the status changes.
        context.setCurrent(controller);
        // The first login is no reconnect, the second is, so the counter ends at 1. Nothing is
        // written in between; the count has to come from the status changes themselves.
        controller->loginStatus()->set(QStringLiteral("login"));
        controller->loginStatus()->set(QStringLiteral("loggingin"));
        controller->loginStatus()->set(QStringLiteral("login"));
        ++context.health().refreshFailures;
        context.cells().dateTimeInfo()->set(QDateTime::currentDateTime());
        tiles = 4;
        QVERIFY(metrics.write());
        // The parser refuses a name that appears twice, so this also shows that the second write
        // replaced the first file instead of adding to it.
        auto after = parse(path);
        QCOMPARE(after["zelvo_dashboard_session_state"].labels, "{state=\"login\"}");
        QCOMPARE(after["zelvo_dashboard_session_live"].value, 1.0);
        QCOMPARE(after["zelvo_dashboard_reconnects_total"].value, 1.0);
        QCOMPARE(after["zelvo_dashboard_refresh_failures_total"].value, 1.0);
        QVERIFY(after["zelvo_dashboard_controller_clock_age_seconds"].value < 60);
        // Nothing was restored from a kept copy, and that is reported as an age of zero.
        QCOMPARE(after["zelvo_dashboard_kept_figures_age_seconds"].value, 0.0);
        QCOMPARE(after["zelvo_dashboard_tiles_shown"].value, 4.0);
        // The context outlives this function, so the controller is taken out of it again.
        context.setCurrent(nullptr);

        // Nowhere to write: false, and the last file stays.
        MetricsFile nowhere(context, dir.filePath("missing/display.prom"), &clock, {});
        // The folder "missing" does not exist, and write() reports that instead of creating it.
        QVERIFY(!nowhere.write());
    }
};

QTEST_MAIN(TestMetricsFile)
#include "tst_metrics_file.moc"
