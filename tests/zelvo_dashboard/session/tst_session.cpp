/*
 * Drives whole controller sessions against the simulator: login and its settings, requests and
 * saves, faulty replies, lost connections and the choice between local link and relay. A test
 * makes its own SessionFixture, usually starts a simulator with the options it needs, takes a
 * controller object from it and checks replies, login status and published cells. Text commands to
 * the simulator bring on the faults. The test context, the timing scale and the port table outlive
 * a test, so cleanup ends the session and restores the scale, and each simulator start sets the
 * local port anew.
 */
#include "app_context_fixture.h"
#include "document_store.h"
#include "link/controller_ports.h"
#include "session/command_handler.h"
#include "session/state_loggingin.h"
#include "session/user_documents.h"
#include "session_fixture.h"
#include "sim_app.h"
#include "state/cell_names.h"
#include "state/lib_extension.h"
#include "state/session_timings.h"
#include "state/shown_limits.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

namespace {

// Gives a null Json both when no cell has that name and when the cell holds no document yet, so
// callers can compare the result without checking first.
Json document(QLatin1StringView name) {
    const auto cell = testContext().cells().find<JsonSnapshot>(name);
    return cell && cell->value() ? *cell->value() : Json();
}

// Reads the ids from the published energy settings, so it needs a login that has prepared them. A
// document without a "meter" member gives an empty list.
QStringList energyMeters() {
    QStringList ids;
    for (const Json& id : document(CellName::energySettings).value("meter", Json::array())) {
        ids.append(QString::fromStdString(id.get<std::string>()));
    }
    return ids;
}

// Adds up the values of all series in an object of arrays. Entries that are not numbers count as
// zero: {"a": [1, null], "b": [2]} gives 3.
double sum(const Json& series) {
    double total = 0;
    for (const auto& [point, values] : series.items()) {
        for (const Json& value : values) {
            total += value.is_number() ? value.get<double>() : 0.0;
        }
    }
    return total;
}

} // namespace

// Lets the enum travel in a QVariant, which is how test data columns hold their values.
Q_DECLARE_METATYPE(ZelvoWs::Kind)

class TestSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before the first test, so nothing has used the test context yet; setUpProcess ends the
    // program otherwise.
    void initTestCase() { SessionFixture::setUpProcess(); }

    // Qt Test calls this after each test and each data row, also after a failed one. The test's
    // local fixture, and with it the simulator, is already gone by then.
    void cleanup() {
        SessionFixture::endSession();
        // Some tests lengthen the timings; without this the tests after them would run with the
        // longer waits.
        SessionTimings::setScale(SessionFixture::timingScale);
    }

    // A successful login means more than an accepted password: by the time it returns, the
    // settings documents are published, the point list is loaded and the time watchdog runs.
    void loginPreparesSession() {
        SessionFixture fixture;
        QVERIFY(fixture.startSim());
        const auto controller = fixture.controller();
        QVERIFY(SessionFixture::login(*controller));
        QCOMPARE(controller->loginStatus()->value(), "login");
        QCOMPARE(controller->activeConnection()->kind(), ZelvoWs::Kind::Local);
        QCOMPARE(controller->accountClass(), "Admin");
        for (const auto name :
             {CellName::layoutSettings, CellName::buildingSettings, CellName::energySettings,
              CellName::carbonSettings, CellName::waterSettings}) {
            QVERIFY2(testContext().cells().contains(name), name.data());
        }
        QVERIFY(!controller->api().points().pointIdList().isEmpty());
        // The cast holds because the fixture makes the controller with a CommandHandler.
        QVERIFY(static_cast<CommandHandler&>(controller->handler()).timeWatchdog().isActive());
        // The login reply's clock and the controller's own name reach the program.
        QCOMPARE(testContext().cells().dateTimeInfo()->value().date(), QDate(2024, 3, 15));
        QCOMPARE(controller->identity().name, fixture.sim().identity().name);
        const auto stored = testContext().localSettings().selectedControllerInfo();
        QVERIFY(stored && (*stored)["name"] == fixture.sim().identity().name.toStdString());
    }

    // A layout the controller cannot read is left unpublished, so that the
    // dashboard never lays out an empty one; the other documents come.
    // Rooms and their points stop at the limits, in document order; a long
    // room name is cut.
    void roomsStopAtTheLimits() {
        // Needs no login: the point list and the room document are handed straight to the
        // controller object.
        SessionFixture fixture;
        QVERIFY(fixture.startSim());
        const auto controller = fixture.controller();
        Json points = Json::object();
        Json entries = Json::array();
        // Ten points more than a room may show, p0 onwards, all listed in the first room below.
        for (int n = 0; n < ShownLimits::roomPoints + 10; ++n) {
            const std::string id = "p" + std::to_string(n);
            points[id] = Json{{"type", "Value"}, {"usage", "temp"}};
            entries.push_back(Json{{"id", id}});
        }
        controller->createPointList(points);
        Json document = Json::object();
        document[std::string(3000, 'R')] = entries;
        // Counting from 1 adds rooms + 9 rooms to the long-named one, so the document holds ten
        // more than the limit.
        for (int n = 1; n < ShownLimits::rooms + 10; ++n) {
            document["room " + std::to_string(n)] = Json::array({Json{{"id", "p1"}}});
        }
        const QStringList keys = controller->api().takeRoomIaqData(document);
        QCOMPARE(keys.size(), ShownLimits::rooms);
        const Json first = controller->api().roomIaqData(keys.first()).value_or(Json());
        QCOMPARE(first["data"].size(), std::size_t(ShownLimits::roomPoints));
        QVERIFY(first["data"].begin().key() == "p0");
        // The ellipsis that marks the cut counts towards the limit: the 3000 letters end up as
        // exactly ShownLimits::name characters, the last of them U+2026.
        QCOMPARE(JsonValue::text(first, "name")->size(), ShownLimits::name);
        QVERIFY(JsonValue::text(first, "name")->endsWith(QChar(0x2026)));
        const Json last = controller->api().roomIaqData(keys.last()).value_or(Json());
        // The long-named room takes the first place, so the last one kept is numbered one below
        // the limit. With a limit of 5 that would be "room 4".
        QVERIFY(last["name"] == "room " + std::to_string(ShownLimits::rooms - 1));
    }

    // A campus controller's point list loads in each reply form, read
    // straight into records: only what the status model reads is kept.
    void largePointListsLoad_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("lamps");
        QTest::newRow("120,000 points, compressed") << "zip" << 120000;
        QTest::newRow("20,000 points, encrypted") << "enc" << 20000;
        QTest::newRow("20,000 points, plain") << "plain" << 20000;
    }
    void largePointListsLoad() {
        QFETCH(QString, form);
        QFETCH(int, lamps);
        SessionFixture fixture;
        // The size is under test, not the watchdogs: the product's waiting times.
        SessionTimings::setScale(1.0);
        QVERIFY(fixture.startSim({"--reply-form", form, "--points", QString::number(lamps)}));
        const auto controller = fixture.controller();
        QVERIFY(SessionFixture::login(*controller));
        const PointStatusTable& points = controller->api().points();
        // The simulator has points of its own besides the lamps asked for, hence more than, not
        // equal to, the number of lamps.
        QVERIFY(points.size() > std::size_t(lamps));
        // Lamps are numbered from 1, so the id with the full count is the last one; finding it
        // shows that the list was not cut short.
        const QString last = QStringLiteral("lamp-") + QString::number(lamps);
        QVERIFY(points.pointIdList().contains(last));
        const Json lamp = points.pointData(last);
        QVERIFY(lamp["name"] == "Floor lamp " + std::to_string(lamps));
        QVERIFY(!lamp.contains("zone") && !lamp.contains("address"));
        // The large list must not keep the login from going on to publish the settings documents.
        QVERIFY(testContext().cells().contains(CellName::waterSettings));
    }

    void unreadableLayoutStaysUnpublished() {
        SessionFixture fixture;
        QVERIFY(fixture.startSim());
        // The documents are on disk once the simulator has started, so the file is removed after
        // startSim and before the login that would read it. fileName turns the document's name
        // into the name it is stored under.
        QVERIFY(QFile::remove(QDir(fixture.sim().stateDir())
                                  .filePath(QStringLiteral("documents/") +
                                            DocumentStore::fileName("demo_db_layout.json"))));
        // A layout cell left from before would make the check below fail for the wrong reason.
        testContext().cells().clear();
        const auto controller = fixture.controller();
        QVERIFY(SessionFixture::login(*controller));
        QVERIFY(!testContext().cells().contains(CellName::layoutSettings));
        QVERIFY(testContext().cells().contains(CellName::buildingSettings));
        QVERIFY(testContext().cells().contains(CellName::waterSettings));
    }

    // Goes through the request calls of ControllerApi in one session: documents, images,
    // controller data and energy series. The refused saves come last, because the fault stays on
    // once it is set.
    void requestsAndReductions() {
        SessionFixture fixture;
        QVERIFY(fixture.startSim());
        const auto controller = fixture.controller();
        QVERIFY(SessionFixture::login(*controller));
        ControllerApi& api = controller->api();

        const auto layout = QCoro::waitFor(api.readJsonFile("demo_db_layout.json"));
        QVERIFY(layout && layout->is_object() && !layout->empty());
        // A document that does not exist comes back as no value, not as an empty object.
        QVERIFY(!QCoro::waitFor(api.readJsonFile("nothing_here.json")));

        // "b" stands before "a" on purpose: a store that sorts its keys would give "a" first and
        // fail the order check below.
        const Json saved = Json::parse(R"({"b": 1, "a": [1, 2]})");
        QVERIFY(QCoro::waitFor(api.saveJsonFile("demo_test.json", saved)));
        const auto back = QCoro::waitFor(api.readJsonFile("demo_test.json"));
        QVERIFY(back && *back == saved);
        QCOMPARE(back->begin().key(), "b"); // member order survives the round trip

        QVERIFY(QCoro::waitFor(api.saveImage("test_logo", "iVBORw0KGgo=")));
        QCOMPARE(QCoro::waitFor(api.loadImage("test_logo")).value_or(""), "iVBORw0KGgo=");
        QVERIFY(!QCoro::waitFor(api.loadImage("")));

        QVERIFY(!QCoro::waitFor(api.getControllerInfo()).empty());
        QVERIFY(!QCoro::waitFor(api.getPointList()).empty());

        const QStringList meters = energyMeters();
        QVERIFY(!meters.isEmpty());
        const Json hours = QCoro::waitFor(api.get24hEnergyData(2024, 3, 14, 22, meters));
        // One series for each meter asked for, each with one value per hour.
        QCOMPARE(hours.size(), size_t(meters.size()));
        QCOMPARE(hours.begin()->size(), size_t(24));
        QVERIFY(sum(hours) > 0);
        // From the 8th to the 15th gives 7 values, so only one of the two end days is counted.
        const Json days = QCoro::waitFor(api.getMonthlyEnergyData(2024, 3, 8, 2024, 3, 15, meters));
        QCOMPARE(days.begin()->size(), size_t(7));
        QVERIFY(sum(days) > 0);
        // Here both end months count: March 2023 to March 2024 gives 13 values, not 12.
        const Json months = QCoro::waitFor(api.getYearlyEnergyData(2023, 3, 1, 2024, 3, 1, meters));
        QCOMPARE(months.begin()->size(), size_t(13));
        QVERIFY(QCoro::waitFor(api.getOldestEnergy()).value_or(0) > 0);
        QVERIFY(!QCoro::waitFor(api.loadRoomIaqData()).isEmpty());

        // The save helper publishes the document anew only when the save worked.
        const Json water = Json::parse(R"({"wc_meter": ["wm-1"], "wr_meter": []})");
        QVERIFY(QCoro::waitFor(UserDocuments::save(testContext(), UserDocuments::water, water)));
        QVERIFY(document(CellName::waterSettings) == water);

        // From here on the simulator refuses save_json. Checking that the command itself was
        // accepted keeps a mistyped fault from passing unnoticed.
        QVERIFY(!fixture.command("ng save_json").startsWith("error:"));
        QVERIFY(!QCoro::waitFor(api.saveJsonFile("demo_test.json", saved)));
        QVERIFY(!QCoro::waitFor(
            UserDocuments::save(testContext(), UserDocuments::water, Json::object())));
        // The refused save carried an empty object; the cell must still hold the document of the
        // last save that worked.
        QVERIFY(document(CellName::waterSettings) == water);
    }

    // No simulator is started and no controller is made, so there is nobody to save to. The save
    // must end with false instead of waiting, and must not publish the document.
    void savingWithoutControllerFails() {
        SessionFixture fixture;
        QVERIFY(!QCoro::waitFor(
            UserDocuments::save(testContext(), UserDocuments::water, Json::object())));
        QVERIFY(!testContext().cells().find(CellName::waterSettings));
    }

    // All three requests go out before any reply is read and share the key "read_json", so the key
    // alone cannot tell their replies apart. Each must get the reply that belongs to its place in
    // the order.
    void sameKeyRepliesInOrder() {
        SessionFixture fixture;
        QVERIFY(fixture.startSim());
        const auto controller = fixture.controller();
        QVERIFY(SessionFixture::login(*controller));
        QList<QString> names;
        // Declared after names, so it is destroyed first; callbacks tied to it cannot reach a list
        // that is gone when the test returns early.
        QObject context;
        for (const char* name :
             {"demo_db_energy.json", "demo_db_water.json", "demo_db_carbonfp.json"}) {
            QCoro::connect(
                controller->sendSync(Json::array({"read_json", {{"name", name}}})), &context,
                [&names](const Json& reply) {
                    // The "?" stands in for a reply without a name, so that it shows up in the
                    // comparison as a wrong entry.
                    names.append(QString::fromStdString(reply[1].value("name", std::string("?"))));
                });
        }
        QTRY_COMPARE_WITH_TIMEOUT(names.size(), 3, 5000);
        QCOMPARE(names, (QList<QString>{"demo_db_energy.json", "demo_db_water.json",
                                        "demo_db_carbonfp.json"}));
    }

    void accountErrorsEndWithoutRetry_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("passwd");
        QTest::addColumn<QString>("reason");
        QTest::newRow("wrong password") << ""
                                        << "wrong"
                                        << "wrong_passwd";
        QTest::newRow("blocked") << "login-result block_period"
                                 << "demo"
                                 << "block_period";
    }
    // A refusal that concerns the account is final: login gives false, the reason is the
    // controller's own word for it, and no further attempt follows.
    void accountErrorsEndWithoutRetry() {
        QFETCH(QString, fault);
        QFETCH(QString, passwd);
        QFETCH(QString, reason);
        SessionFixture fixture;
        QVERIFY(fixture.startSim());
        // The wrong-password row needs no fault, as the simulator refuses that password by itself.
        if (!fault.isEmpty()) {
            fixture.command(fault);
        }
        const auto controller = fixture.controller();
        QVERIFY(!SessionFixture::login(*controller, passwd));
        QCOMPARE(testContext().cells().logoutReason()->value(), reason);
        QTest::qWait(500); // longer than any reconnection delay
        QCOMPARE(controller->loginStatus()->value(), "logout");
        QVERIFY(!controller->activeConnection());
    }

    // A point list over the memory budget fails the preparation by name, and
    // the reason goes once a session is ready again.
    void settingsOverTheBudgetNameTheirReason() {
        SessionFixture fixture;
        QVERIFY(fixture.startSim());
        fixture.command(QStringLiteral("malformed fat-points mplist"));
        // The preparation outlasts the refusal of the large list.
        SessionTimings::setScale(SessionFixture::timingScale * SessionFixture::slowBuild);
        // Read only after the scale is set, since the preparation time follows it.
        const int wait = int(SessionTimings::preparation().count()) * 3;
        const auto controller = fixture.controller();
        QObject context;
        // The login is not waited for: its reason shows up while it is still trying and is cleared
        // once the session is ready, so waiting for the outcome would miss it.
        QCoro::connect(controller->login(QStringLiteral("demo"), QStringLiteral("demo")), &context,
                       [](bool) {});
        QTRY_COMPARE_WITH_TIMEOUT(testContext().cells().logoutReason()->value(),
                                  QStringLiteral("settings_over_budget"), wait);
        // The fault was for one reply: the next attempt gets going.
        QTRY_COMPARE_WITH_TIMEOUT(controller->loginStatus()->value(), QStringLiteral("login"),
                                  wait);
        QCOMPARE(testContext().cells().logoutReason()->value(), QString());
    }

    // The first login has a limit: three connections are tried, then it fails and the reason is
    // published.
    void unreachableControllerGivesUpAfterThreeAttempts() {
        SessionFixture fixture;
        QVERIFY(fixture.startSim());
        const auto controller = fixture.controller();
        RefusingServer refusing;
        // Must come after startSim, which writes the simulator's own port here.
        ControllerPorts::current().localWebSocket = refusing.serverPort();
        QVERIFY(!SessionFixture::login(*controller));
        QCOMPARE(refusing.attempts, 3);
        QCOMPARE(testContext().cells().logoutReason()->value(), "connection_timeout");
    }

    // A peer that takes the socket and then stays silent costs one bounded
    // attempt each time, as an unreachable one does.
    void silentPeerGivesUpAfterThreeAttempts_data() {
        QTest::addColumn<QString>("ignored");
        QTest::addColumn<QString>("reason");
        // Each row names the request left unanswered, and so how far the login gets before it
        // stalls.
        QTest::newRow("handshake") << "sys_info"
                                   << "connection_timeout";
        QTest::newRow("login") << "login"
                               << "connection_timeout";
        // A session that gets as far as the settings says so.
        QTest::newRow("settings document") << "read_json"
                                           << "settings_timeout";
    }
    // Checks both halves: the login gives up with the reason for the stage it reached, and the
    // same controller object can log in later once the simulator answers again.
    void silentPeerGivesUpAfterThreeAttempts() {
        QFETCH(QString, ignored);
        QFETCH(QString, reason);
        SessionFixture fixture;
        QVERIFY(fixture.startSim());
        const auto controller = fixture.controller();
        fixture.command("ignore " + ignored);
        QList<QString> statuses;
        QObject context;
        // Set before the login, so that the list records each status change on the way to the
        // final "logout".
        controller->loginStatus()->watch(
            &context, [&] { statuses.append(controller->loginStatus()->value()); });
        QVERIFY(!SessionFixture::login(*controller));
        QCOMPARE(testContext().cells().logoutReason()->value(), reason);
        QCOMPARE(statuses.last(), "logout");

        // Answered again, the next login goes through.
        fixture.command("ignore-off " + ignored);
        QVERIFY(SessionFixture::login(*controller));
    }

    // When the connection drops, a pending request must be answered at once with "fail" and not be
    // left to its own time-out. That old time-out must not disturb the session that follows
    // either.
    void requestsLostInAReconnectFailAtOnce() {
        SessionFixture fixture;
        QVERIFY(fixture.startSim({"--time-interval", "1"}));
        const auto controller = fixture.controller();
        QVERIFY(SessionFixture::login(*controller));
        fixture.command("ignore get_controller_info");
        std::optional<Json> reply;
        QElapsedTimer waited;
        waited.start();
        QCoro::connect(controller->sendSync(Json::array({"get_controller_info"})), controller.get(),
                       [&reply](Json answer) { reply = std::move(answer); });
        // Long enough for a normal reply to come in, which shows that the request is really
        // pending before the drop.
        QTest::qWait(100);
        QVERIFY(!reply);
        fixture.command("drop");
        QTRY_VERIFY_WITH_TIMEOUT(reply.has_value(), 2000);
        QVERIFY(*reply == Json::array({"fail"}));
        // Less than half the time-out has gone by, so it was the drop that ended the request.
        QVERIFY(waited.elapsed() < SessionTimings::requestTimeout().count() / 2);
        QTRY_COMPARE_WITH_TIMEOUT(controller->loginStatus()->value(), "login", 5000);

        // Past the lost request's time-out the new session is still the one
        // in use, and it answers.
        fixture.command("ignore-off get_controller_info");
        // Waits for what is left of the time-out and 500 ms more. With a time-out of 1000 ms and
        // 300 ms gone, that is 1200 ms.
        QTest::qWait(int(SessionTimings::requestTimeout().count() - waited.elapsed() + 500));
        QCOMPARE(controller->loginStatus()->value(), "login");
        const Json info =
            QCoro::waitFor(controller->sendSync(Json::array({"get_controller_info"})));
        QVERIFY(info[0] == "get_controller_info");
    }

    // Once a session has been ready, a lost connection is retried without a limit, unlike a first
    // login, which stops after three attempts.
    void dropWhenReadyReconnectsWithoutEnd() {
        SessionFixture fixture;
        QVERIFY(fixture.startSim({"--time-interval", "1"}));
        const auto controller = fixture.controller();
        QVERIFY(SessionFixture::login(*controller));
        QList<QString> statuses;
        QObject context;
        controller->loginStatus()->watch(
            &context, [&] { statuses.append(controller->loginStatus()->value()); });
        fixture.command("drop");
        // The exact list matters: a "logout" between the two would mean that the drop had ended
        // the session.
        QTRY_COMPARE_WITH_TIMEOUT(statuses, (QList<QString>{"waiting", "login"}), 5000);

        // Unreachable for a while: attempts go on without a limit.
        RefusingServer refusing;
        // The port is changed before the drop, so that the reconnection meets the refusing server
        // and not the simulator.
        ControllerPorts::current().localWebSocket = refusing.serverPort();
        fixture.command("drop");
        // Four attempts are one more than a first login is allowed.
        QTRY_VERIFY_WITH_TIMEOUT(refusing.attempts >= 4, 10000);
        QCOMPARE(controller->loginStatus()->value(), "waiting");
        auto* state = qobject_cast<StateLoggingin*>(&controller->state());
        // A limit of 0 stands for no limit.
        QVERIFY(state && state->retryLimit() == 0);

        // The simulator has been listening all along; with its port back in place, a later attempt
        // reaches it and no new login call is needed.
        ControllerPorts::current().localWebSocket = fixture.sim().localPort();
        QTRY_COMPARE_WITH_TIMEOUT(controller->loginStatus()->value(), "login", 5000);
    }

    // The connection stays open here and only the time events stop. The watchdog must notice that,
    // publish its reason, and the session must then come back by itself.
    void silentClockLogsOutAndInAgain() {
        SessionFixture fixture;
        QVERIFY(fixture.startSim({"--time-interval", "1"}));
        const auto controller = fixture.controller();
        QVERIFY(SessionFixture::login(*controller));
        // Shows first that the watchdog stays quiet while time events arrive, so the later logout
        // can be put down to their stopping.
        QTest::qWait(1500);
        QCOMPARE(testContext().cells().logoutReason()->value(),
                 ""); // time events keep it alive
        fixture.command("time-events stop");
        QTRY_COMPARE_WITH_TIMEOUT(testContext().cells().logoutReason()->value(),
                                  SessionFixture::watchdogReason, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(controller->loginStatus()->value(), "login", 5000);
    }

    void malformedRepliesAreDropped_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("not json") << "not-json";
        QTest::newRow("bad hex") << "bad-hex";
        QTest::newRow("zip bomb") << "zip-bomb";
        QTest::newRow("wrong types") << "wrong-types";
    }
    void malformedRepliesAreDropped() {
        QFETCH(QString, kind);
        SessionFixture fixture;
        // The bad-hex row runs with encrypted replies, the other rows with compressed ones.
        QVERIFY(fixture.startSim({"--reply-form", kind == "bad-hex" ? "enc" : "zip"}));
        const auto controller = fixture.controller();
        QVERIFY(SessionFixture::login(*controller));
        QVERIFY(!fixture.command("malformed " + kind).startsWith("error:"));
        // The malformed reply answers this request, which nobody waits for.
        controller->send(Json::array({"get_controller_info"}));
        // The fault spoils the next reply only, so this request has to follow the one above; sent
        // first, it would get the malformed reply itself.
        const Json reply = QCoro::waitFor(controller->sendSync(Json::array({"mplist"})));
        QVERIFY(reply[0] == "mplist");
        QCOMPARE(controller->loginStatus()->value(), "login");
    }

    // Follows a change from the simulator to the cell of a single point. Which point changes is
    // left open, so all of them are watched and one change is enough.
    void changeEventsReachPointCells() {
        SessionFixture fixture;
        QVERIFY(fixture.startSim({"--clock-rate", "600", "--time-interval", "1"}));
        const auto controller = fixture.controller();
        QVERIFY(SessionFixture::login(*controller));
        const QStringList points = controller->api().points().pointIdList();
        QList<std::shared_ptr<PointStatus>> cells;
        int changes = 0;
        QObject context;
        for (const QString& id : points) {
            // The list keeps each cell alive for as long as the test watches it.
            cells.append(controller->pointStatusCell(id));
            cells.last()->watch(&context, [&changes] { ++changes; });
        }
        QTRY_VERIFY_WITH_TIMEOUT(changes > 0, 10000);
    }

    void cloudControllerChoosesFirstLogin_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<ZelvoWs::Kind>("active");
        QTest::newRow("local refused") << "refuse on" << ZelvoWs::Kind::Cloud;
        // The relay takes over the login, then stays silent: after the confirmation
        // time it is closed and the local connection logs in.
        QTest::newRow("relay never confirms") << "relay-login silent" << ZelvoWs::Kind::Local;
        QTest::newRow("relay does not know it") << "relay-connect refuse" << ZelvoWs::Kind::Local;
    }
    // With both a local link and a relay stored, the login must succeed over the one that works,
    // whichever of them fails.
    void cloudControllerChoosesFirstLogin() {
        QFETCH(QString, fault);
        QFETCH(ZelvoWs::Kind, active);
        SessionFixture fixture;
        // The relay has to listen before the controller is made, because its port goes into the
        // stored address.
        QVERIFY(fixture.startSim({"--relay-listen", "127.0.0.1:0"}));
        const auto controller = fixture.controller(true);
        if (!fault.isEmpty()) {
            // The fault is set before the login, so that the very first connection attempts meet
            // it.
            QVERIFY(!fixture.command(fault).startsWith("error:"));
        }
        QVERIFY(SessionFixture::login(*controller));
        QCOMPARE(controller->activeConnection()->kind(), active);
        // A document read after the login shows that the chosen connection also carries ordinary
        // requests.
        const auto info = QCoro::waitFor(controller->api().readJsonFile("demo_db_layout.json"));
        QVERIFY(info && !info->empty());
    }
};

// The guiless form creates a QCoreApplication, which gives sockets and waits their event loop
// without needing a display.
QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
