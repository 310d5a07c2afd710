/*
 * Tests the events that clients get without asking: time, at each minute start or at a fixed
 * interval, and cos, when point values change. Most tests speed up the controller's clock, so that
 * at rate 60 a controller minute passes in one real second and a wait of 3000 milliseconds spans
 * three minute starts. A client logs in through loggedIn() and then picks events by name with
 * nextOf(). The simulator runs inside the test process, so commands such as a clock jump go
 * straight to it through runCommand(). Each test gets a run of its own, which cleanup() stops.
 */
#include "sim_client_fixture.h"

#include <QTest>

namespace {

QString timeText(const Json& packet) {
    // Element 1 of an event is its route; element 2 is an array whose second entry holds the data.
    const Json& data = packet[2][1];
    // Gives text such as 2024-03-15T14:36:00, which sorts in order of time, so some tests compare
    // it as a string. A missing field leaves its side of the T empty.
    return JsonValue::text(data, "date").value_or(QString()) + QLatin1Char('T') +
           JsonValue::text(data, "time").value_or(QString());
}

} // namespace

class TestTimeEvents : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void minuteStartsOfAFastClock();
    void everyInterval();
    void stopAndResume();
    void onlyLoggedInClientsHearEvents();
    void clockJumps();
    void changesOfDriftingValues();

private:
    bool loggedIn(SimClient& client);

    TestWatchdog m_watchdog;
    std::optional<RsaKey> m_key;
    SimFixture m_sim;
};

void TestTimeEvents::initTestCase() {
    m_key = vectorKey();
    QVERIFY(m_key.has_value());
}

void TestTimeEvents::init() {
    m_watchdog.restart();
}

void TestTimeEvents::cleanup() {
    m_sim.stop();
}

bool TestTimeEvents::loggedIn(SimClient& client) {
    // The order matters: login is tried, and its reply dereferenced, only after the connection and
    // the handshake succeeded.
    return client.open(m_sim.localUrl()) && client.handshake(*m_key) &&
           JsonValue::text(*client.login(QStringLiteral("demo"), QStringLiteral("demo")),
                           "result") == QStringLiteral("OK");
}

void TestTimeEvents::minuteStartsOfAFastClock() {
    // A controller minute per real second.
    QVERIFY(m_sim.start({"--clock-rate", "60", "--relay-listen", "127.0.0.1:0"}));
    SimClient local;
    QVERIFY(loggedIn(local));
    SimClient relay(SimClient::Link::Relay);
    QVERIFY(relay.open(m_sim.relayUrl()));
    // The relay client first names the controller by its client key and only then logs in.
    QVERIFY(relay.connectRelay(m_sim.app().identity().clientKey()) == "OK");
    QVERIFY(relay.login(QStringLiteral("demo"), QStringLiteral("demo")));

    QList<QDateTime> localTimes;
    for (int i = 0; i < 3; ++i) {
        const std::optional<Json> event = local.nextOf(QStringLiteral("time"), 3000);
        QVERIFY(event.has_value());
        localTimes << QDateTime::fromString(timeText(*event), Qt::ISODate);
    }
    // Whole minutes one after another, soon after the start at 14:35.
    QCOMPARE(localTimes.first().time().second(), 0);
    // At rate 60 this allows about three real seconds from the start to the first event.
    QVERIFY(localTimes.first() <= QDateTime::fromString("2024-03-15T14:38:00", Qt::ISODate));
    QCOMPARE(localTimes.at(1), localTimes.at(0).addSecs(60));
    QCOMPARE(localTimes.at(2), localTimes.at(1).addSecs(60));
    // The relay's clients hear the same minutes, with a route.
    bool heard = false;
    // Earlier minutes may be queued for the relay client, so it reads on until it meets the last
    // minute heard locally.
    while (!heard) {
        const std::optional<Json> event = relay.nextOf(QStringLiteral("time"), 3000);
        QVERIFY(event.has_value());
        QVERIFY(!(*event)[1].is_null());
        heard = QDateTime::fromString(timeText(*event), Qt::ISODate) == localTimes.last();
    }
}

void TestTimeEvents::everyInterval() {
    QVERIFY(m_sim.start({"--time-interval", "1"}));
    SimClient client;
    QVERIFY(loggedIn(client));
    // Starts out invalid, which any time of 2024 exceeds, so the order is really tested from the
    // second event on.
    QDateTime previous;
    for (int i = 0; i < 2; ++i) {
        const std::optional<Json> event = client.nextOf(QStringLiteral("time"), 3000);
        QVERIFY(event.has_value());
        const QDateTime time = QDateTime::fromString(timeText(*event), Qt::ISODate);
        QVERIFY(time.isValid());
        QVERIFY(time > previous);
        previous = time;
    }
    // Real time: the clock ran a second or two since 14:35.
    QVERIFY(previous.time() > QTime(14, 35) && previous.time() < QTime(14, 36));
}

void TestTimeEvents::stopAndResume() {
    QVERIFY(m_sim.start({"--clock-rate", "60"}));
    SimClient client;
    QVERIFY(loggedIn(client));
    QVERIFY(client.nextOf(QStringLiteral("time"), 3000).has_value());
    QCOMPARE(m_sim.app().runCommand(QStringLiteral("time-events stop")),
             QStringLiteral("time events stopped"));
    // Two minute starts fall into these 2.5 seconds, so silence shows that the stop works. It also
    // sets the bound below: even if the first event had come right at 14:35, the clock would now
    // be at 14:37:30, with the next minute start at 14:38.
    QVERIFY(!client.nextOf(QStringLiteral("time"), 2500).has_value());
    m_sim.app().runCommand(QStringLiteral("time-events resume"));
    const std::optional<Json> event = client.nextOf(QStringLiteral("time"), 3000);
    QVERIFY(event.has_value());
    // The clock ran on while the events were stopped.
    QVERIFY(timeText(*event) >= QStringLiteral("2024-03-15T14:38:00"));
}

void TestTimeEvents::onlyLoggedInClientsHearEvents() {
    QVERIFY(m_sim.start({"--clock-rate", "60"}));
    SimClient waiting;
    QVERIFY(waiting.open(m_sim.localUrl()));
    QVERIFY(waiting.handshake(*m_key));
    SimClient listening;
    QVERIFY(loggedIn(listening));
    // Proves that an event has gone out; before that, silence at the waiting client would mean
    // nothing.
    QVERIFY(listening.nextOf(QStringLiteral("time"), 3000).has_value());
    QVERIFY(!waiting.hasPending());
}

void TestTimeEvents::clockJumps() {
    QVERIFY(m_sim.start({"--clock-rate", "60"}));
    SimClient client;
    QVERIFY(loggedIn(client));
    QVERIFY(client.nextOf(QStringLiteral("time"), 3000).has_value());
    // Jumps are in minutes. Refused are zero, a word, and 600000, which is more than 416 days.
    for (const char* refused : {"clock-jump 0", "clock-jump soon", "clock-jump 600000"}) {
        QVERIFY(m_sim.app().runCommand(QString::fromLatin1(refused)).startsWith("error: "));
    }
    // Events sent before a jump may still be on their way: the first one of
    // the day the clock jumped to.
    const auto firstOn = [&client](const char* day) {
        // Skips up to four late events from before the jump.
        for (int i = 0; i < 5; ++i) {
            const std::optional<Json> event = client.nextOf(QStringLiteral("time"), 3000);
            if (!event) {
                break;
            }
            if (timeText(*event).startsWith(QLatin1String(day))) {
                return timeText(*event);
            }
        }
        // An empty string sorts before the dates compared below, so those checks fail by
        // themselves when no event came.
        return QString();
    };
    // Back a day: the minute events go on from a day earlier, not a day away.
    QVERIFY(m_sim.app().runCommand(QStringLiteral("clock-jump -1440")).startsWith("the clock now"));
    // Minus 1440 minutes is exactly one day, so the time of day carries on. The upper limit leaves
    // five controller minutes, about five real seconds.
    const QString back = firstOn("2024-03-14");
    QVERIFY2(back >= QStringLiteral("2024-03-14T14:35:00") &&
                 back < QStringLiteral("2024-03-14T14:40:00"),
             qPrintable(back));
    // Two days forward from 14 March, which lands on 16 March, a day the client has not seen yet.
    m_sim.app().runCommand(QStringLiteral("clock-jump 2880"));
    QVERIFY(firstOn("2024-03-16") >= QStringLiteral("2024-03-16T14:35:00"));
}

void TestTimeEvents::changesOfDriftingValues() {
    // Ten controller minutes per real second: the sensors drift.
    QVERIFY(m_sim.start({"--clock-rate", "600"}));
    SimClient client;
    QVERIFY(loggedIn(client));
    const std::optional<Json> points = client.request(Json::array({"mplist"}));
    QVERIFY(points.has_value());
    // A reference into points. The list is fetched before the event and serves to look up each id
    // that the event reports.
    const Json& list = (*points)[1];

    const std::optional<Json> cos = client.nextOf(QStringLiteral("cos"), 3000);
    QVERIFY(cos.has_value());
    const Json& changes = (*cos)[2][1];
    QVERIFY(!changes.empty());
    for (const auto& [id, change] : changes.items()) {
        const Json attributes = member(list, id);
        const QString usage = JsonValue::text(attributes, "usage").value_or(QString());
        // Only these four kinds of sensor may drift; a meter in the event would fail here.
        QVERIFY2(QStringList({"temp", "humi", "co2", "pm25"}).contains(usage), id.c_str());
        QCOMPARE(JsonValue::boolean(attributes, "comm_stat"), true);
        QVERIFY(change["av"].is_number());
    }
    // The sensor that is offline never reports.
    QCOMPARE(JsonValue::boolean(member(list, "meeting-pm25"), "comm_stat"), false);
    QVERIFY(!changes.contains("meeting-pm25"));
}

QTEST_GUILESS_MAIN(TestTimeEvents)
#include "tst_time_events.moc"
