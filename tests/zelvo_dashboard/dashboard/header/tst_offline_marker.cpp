/*
 * Drives the header's offline marker by hand through a login status and a clock. Each test sets
 * LoginStatusSource and a time in the shared date and time cell, then builds the marker, changes
 * those cells under it and compares its offline flag, its visibility or its text. The context and
 * the source outlive a test, so cleanup resets the source and the logout reason; the clock value
 * stays until the next test sets its own.
 */
#include "app_context_fixture.h"
#include "dashboard/header/offline_marker.h"
#include "page/login_status_source.h"
#include "state/session_timings.h"

#include "screen_test_fixture.h"

#include <QTest>

namespace {

void setClock(const char* time) {
    QVERIFY(
        testContext().cells().dateTimeInfo()->set(Json{{"date", "2024-03-15"}, {"time", time}}));
}

// The source's lambda and the caller share the cell. The source keeps it alive until cleanup or
// another call replaces the lambda, and the returned pointer lets a test change the status under a
// marker that already exists.
std::shared_ptr<StateCell<QString>> useStatus(const char* value) {
    auto status = StateCell<QString>::of(QString::fromLatin1(value));
    LoginStatusSource::set([status] { return status; });
    return status;
}

} // namespace

class TestOfflineMarker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        initScreenTests();
        // Two minutes become 2.4 s.
        SessionTimings::setScale(0.02);
    }
    void cleanup() {
        LoginStatusSource::set({});
        testContext().cells().logoutReason()->set(QString());
    }

    void aSilentClockShowsUntilTheNextValue() {
        useStatus("login");
        setClock("14:05:00");
        OfflineMarker marker(testContext(), QSize(1920, 1080));
        QVERIFY(!marker.offline());
        QVERIFY(marker.isHidden());

        // The status stays at login, so only the missing clock value can turn the marker on. The
        // 15 s limit leaves ample room over the scaled wait, and the text keeps the last time
        // received, 14:05:00, without its seconds.
        QTRY_VERIFY_WITH_TIMEOUT(marker.offline(), 15'000);
        QVERIFY(!marker.isHidden());
        QCOMPARE(marker.text(), QStringLiteral("Offline since 14:05"));

        setClock("14:07:30");
        QVERIFY(!marker.offline());
        QVERIFY(marker.isHidden());
    }

    void aSessionThatIsNotReadyShowsAtOnce() {
        const auto status = useStatus("login");
        setClock("15:10:00");
        OfflineMarker marker(testContext(), QSize(1024, 720));
        QVERIFY(!marker.offline());

        // No event loop runs between the set and the check, so the marker has to react within the
        // call itself.
        status->set(QStringLiteral("connecting"));
        QVERIFY(marker.offline());
        QCOMPARE(marker.text(), QStringLiteral("Offline since 15:10"));
        status->set(QStringLiteral("login"));
        QVERIFY(!marker.offline());
    }

    // Why the session cannot get going, when it is the account or the
    // controller's settings; other reasons stay out of the header.
    void namesWhyTheSessionIsNotReady_data() {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("text");
        QTest::newRow("account") << "wrong_passwd"
                                 << "Offline since 15:10 \u00b7 Incorrect password";
        QTest::newRow("settings late") << "settings_timeout"
                                       << "Offline since 15:10 \u00b7 The controller did not "
                                          "send its settings";
        QTest::newRow("settings too large")
            << "settings_over_budget"
            << "Offline since 15:10 \u00b7 The controller's settings are too large to load";
        QTest::newRow("other") << "connection_timeout"
                               << "Offline since 15:10";
    }
    void namesWhyTheSessionIsNotReady() {
        QFETCH(QString, reason);
        QFETCH(QString, text);
        const auto status = useStatus("connecting");
        setClock("15:10:00");
        OfflineMarker marker(testContext(), QSize(1920, 1080));
        // The reason arrives after the marker is built, so the text has to follow the cell and not
        // just read it once.
        testContext().cells().logoutReason()->set(reason);
        QCOMPARE(marker.text(), text);
    }

    void withoutAControllerItShows() {
        // The source yields a null cell here, which must count as offline from the start instead
        // of being read.
        LoginStatusSource::set([] { return std::shared_ptr<StateCell<QString>>(); });
        setClock("16:00:00");
        OfflineMarker marker(testContext(), QSize(1920, 1080));
        QVERIFY(marker.offline());
    }

    void followsTheControllerThatReplacesTheOldOne() {
        useStatus("login");
        setClock("17:20:00");
        OfflineMarker marker(testContext(), QSize(1920, 1080));
        QVERIFY(!marker.offline());

        // A new controller, still logging in, takes the old one's place.
        const auto next = useStatus("connecting");
        setClock("17:21:00");
        QVERIFY(marker.offline());
        // No clock value follows this change, so by now the marker must be listening to the new
        // cell and not to the one it began with.
        next->set(QStringLiteral("login"));
        QVERIFY(!marker.offline());
    }
};

QTEST_MAIN(TestOfflineMarker)
#include "tst_offline_marker.moc"
