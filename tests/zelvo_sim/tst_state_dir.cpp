/*
 * Checks what the simulator keeps in its state folder between runs and what it writes there on a
 * first start. Most tests start the simulator, connect through loginReply() and read documents
 * back by request; restart() begins a new run on the same folder, so whatever is still readable
 * afterwards was stored there. The demo images are read straight from the folder through
 * DocumentStore, and the file name rows need no simulator at all. Each test starts the simulator
 * with its own arguments, and cleanup() stops it.
 */
#include "demo_data.h"
#include "document_store.h"
#include "sim_client_fixture.h"
#include "test_data_fixture.h"

#include <QDir>
#include <QTest>
#include <QtEndian>

namespace {

// Keeps the order of the array, so callers can compare lists directly, as with the carbon years.
// An entry that is not a string throws.
QStringList texts(const Json& list) {
    QStringList result;
    for (const Json& item : list) {
        result << QString::fromStdString(item.get<std::string>());
    }
    return result;
}

} // namespace

class TestStateDir : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void savesSurviveARestart();
    void demoResetsOnlyTheDemoUser();
    void existingFolderGetsNoDemo();
    void usersFromTheCommandLine();
    void demoDocuments();
    void demoImages_data();
    void demoImages();
    void fileNames_data();
    void fileNames();

private:
    std::optional<Json> loginReply(SimClient& client, const QString& user, const QString& passwd);

    TestWatchdog m_watchdog;
    std::optional<RsaKey> m_key;
    SimFixture m_sim;
};

void TestStateDir::initTestCase() {
    m_key = vectorKey();
    // A failure here keeps the test functions from running, so loginReply() can dereference m_key.
    QVERIFY(m_key.has_value());
}

void TestStateDir::init() {
    m_watchdog.restart();
}

void TestStateDir::cleanup() {
    m_sim.stop();
}

// Empty when the connection or the handshake fails. A refused login still gives a reply, with the
// reason in "result", so tests that depend on the outcome compare that text.
std::optional<Json> TestStateDir::loginReply(SimClient& client, const QString& user,
                                             const QString& passwd) {
    if (!client.open(m_sim.localUrl()) || !client.handshake(*m_key)) {
        return std::nullopt;
    }
    return client.login(user, passwd);
}

void TestStateDir::savesSurviveARestart() {
    QVERIFY(m_sim.start());
    // The second tile has an empty category and no period; it must come back just as it was sent,
    // without being dropped or filled in.
    const Json layout = parsed(R"({"pattern": "t201", "positionData": {
        "1": {"width": 3, "height": 1, "cat": "water_ef", "period": "30_days"},
        "2": {"width": 3, "height": 1, "cat": ""}}})");
    const QString image = QStringLiteral("data:image/png;base64,iVBORw0KGgo=");
    {
        // The inner block ends this client before the restart, so the reads below go through a new
        // connection and a new login.
        SimClient client;
        QVERIFY(loginReply(client, "demo", "demo"));
        QVERIFY(client.request(
            Json::array({"save_json", Json{{"name", "demo_db_layout.json"}, {"data", layout}}})));
        QVERIFY(client.request(Json::array(
            {"save_image", Json{{"name", "demo_Cert3.png"}, {"data", image.toStdString()}}})));
    }
    QVERIFY(m_sim.restart());
    SimClient client;
    QVERIFY(loginReply(client, "demo", "demo"));
    const std::optional<Json> read =
        client.request(parsed(R"(["read_json", {"name": "demo_db_layout.json"}])"));
    QVERIFY(read.has_value());
    // Both sides pass through compact(), so only the content counts and not how the file was laid
    // out.
    QCOMPARE(compact((*read)[1]["data"]), compact(layout));
    const std::optional<Json> loaded =
        client.request(parsed(R"(["load_image", {"name": "demo_Cert3.png"}])"));
    QVERIFY(loaded.has_value());
    QCOMPARE(JsonValue::text((*loaded)[1], "data"), image);
    // What was not saved is as the demo wrote it.
    const std::optional<Json> energy =
        client.request(parsed(R"(["read_json", {"name": "demo_db_energy.json"}])"));
    QVERIFY(energy.has_value());
    QCOMPARE(compact((*energy)[1]["data"]), compact(DemoData::energy()));
}

void TestStateDir::demoResetsOnlyTheDemoUser() {
    QVERIFY(m_sim.start());
    {
        SimClient client;
        // The guest saves under both prefixes. The reset goes by the name of the document, not by
        // who saved it: the demo_ layout loses "t601", while the guest_ layout keeps "t202".
        QVERIFY(loginReply(client, "guest", "guest"));
        QVERIFY(client.request(parsed(
            R"(["save_json", {"name": "demo_db_layout.json", "data": {"pattern": "t601"}}])")));
        QVERIFY(client.request(parsed(
            R"(["save_json", {"name": "guest_db_layout.json", "data": {"pattern": "t202"}}])")));
    }
    // Without --demo a restart leaves saved documents alone, as savesSurviveARestart() shows.
    QVERIFY(m_sim.restart({"--demo"}));
    SimClient client;
    QVERIFY(loginReply(client, "guest", "guest"));
    const std::optional<Json> demo =
        client.request(parsed(R"(["read_json", {"name": "demo_db_layout.json"}])"));
    QVERIFY(demo.has_value());
    QCOMPARE(compact((*demo)[1]["data"]), compact(DemoData::layout()));
    const std::optional<Json> guest =
        client.request(parsed(R"(["read_json", {"name": "guest_db_layout.json"}])"));
    QVERIFY(guest.has_value());
    QCOMPARE(compact((*guest)[1]["data"]), QStringLiteral(R"({"pattern":"t202"})"));
}

void TestStateDir::existingFolderGetsNoDemo() {
    // The folder is created empty before the first start. Its mere existence is enough to hold
    // back the demo data, so a user's own folder is never filled with demo accounts.
    QVERIFY(QDir().mkpath(QDir(m_sim.stateDir()).filePath(QStringLiteral("state"))));
    QVERIFY(m_sim.start());
    SimClient client;
    const std::optional<Json> reply = loginReply(client, "demo", "demo");
    QVERIFY(reply.has_value());
    QCOMPARE(JsonValue::text(*reply, "result"), QStringLiteral("no_acname"));
    QVERIFY(!QFile::exists(QDir(m_sim.stateDir()).filePath(QStringLiteral("state/accounts.json"))));
}

void TestStateDir::usersFromTheCommandLine() {
    // The fields are name, password and an optional class. The second entry replaces the password
    // of an account that the demo data already has.
    QVERIFY(m_sim.start({"--user", "alice:s3cret:User", "--user", "demo:changed"}));
    {
        SimClient client;
        const std::optional<Json> alice = loginReply(client, "alice", "s3cret");
        QVERIFY(alice.has_value());
        QCOMPARE(JsonValue::text(*alice, "class"), QStringLiteral("User"));
        SimClient other;
        // The old password now gives "wrong_passwd" and not "no_acname": the account is still
        // there, only its password differs.
        QCOMPARE(JsonValue::text(*loginReply(other, "demo", "demo"), "result"),
                 QStringLiteral("wrong_passwd"));
    }
    // For that run only.
    QVERIFY(m_sim.restart());
    SimClient client;
    QCOMPARE(JsonValue::text(*loginReply(client, "alice", "s3cret"), "result"),
             QStringLiteral("no_acname"));
    SimClient other;
    QCOMPARE(JsonValue::text(*loginReply(other, "demo", "demo"), "result"), QStringLiteral("OK"));
}

void TestStateDir::demoDocuments() {
    QVERIFY(m_sim.start());
    SimClient client;
    QVERIFY(loginReply(client, "demo", "demo"));
    const std::optional<Json> pointReply = client.request(Json::array({"mplist"}));
    QVERIFY(pointReply.has_value());
    // A reference into pointReply, which therefore has to stay alive for the rest of the test.
    const Json& points = (*pointReply)[1];
    // Fetches a document over the connection and unwraps its "data"; a request without a reply
    // becomes a null Json.
    const auto read = [&client](const char* name) {
        const std::optional<Json> reply =
            client.request(Json::array({"read_json", Json{{"name", name}}}));
        return reply ? member((*reply)[1], "data") : Json();
    };

    // Every category on the dashboard.
    const Json layout = read("demo_db_layout.json");
    QStringList categories;
    for (const auto& [key, tile] : layout["positionData"].items()) {
        categories << QString::fromStdString(tile["cat"].get<std::string>());
    }
    // Tiles are keyed by position, so sorting makes the check independent of where each one sits.
    // The exact list also rules out a category shown twice.
    categories.sort();
    QCOMPARE(categories, QStringList({"carbon_fp", "energy_ef", "health_wb", "water_ef"}));

    const Json building = read("demo_db_info.json");
    QVERIFY(building["tips"].size() >= 2);
    QVERIFY(building["tips"].contains("0") && building["tips"].contains("1"));
    // The limits count QString characters: 24 for the name and 10 for the location.
    QVERIFY(JsonValue::text(building, "name")->size() <= 24);
    QVERIFY(JsonValue::text(building, "location")->size() <= 10);

    // Meters that the point list has, of the right kind, none in both water lists.
    for (const QString& id : texts(read("demo_db_energy.json")["meter"])) {
        QCOMPARE(JsonValue::text(member(points, id.toStdString()), "usage"),
                 QStringLiteral("emeter"));
    }
    const Json water = read("demo_db_water.json");
    const QStringList consumption = texts(water["wc_meter"]);
    const QStringList recycling = texts(water["wr_meter"]);
    // With empty lists the loop below would pass without checking a single meter.
    QVERIFY(!consumption.isEmpty() && !recycling.isEmpty());
    for (const QString& id : consumption + recycling) {
        QCOMPARE(JsonValue::text(member(points, id.toStdString()), "usage"),
                 QStringLiteral("wmeter"));
        QVERIFY(!(consumption.contains(id) && recycling.contains(id)));
    }

    // Three levels over the five years up to the clock's year.
    const Json carbon = read("demo_db_carbonfp.json");
    QCOMPARE(texts(carbon["years"]), QStringList({"2020", "2021", "2022", "2023", "2024"}));
    QCOMPARE(carbon["levelData"].size(), size_t(3));
    for (const auto& [key, level] : carbon["levelData"].items()) {
        // One value for each of the five years above.
        QCOMPARE(level["data"].size(), size_t(5));
        QVERIFY(JsonValue::text(level, "name")->size() <= 8);
    }

    // Rooms in order, every sensor one the point list knows.
    const Json rooms = read("iaq_monitoring_settings.json");
    QVERIFY(rooms.size() >= 3);
    for (const auto& [room, sensors] : rooms.items()) {
        QVERIFY(!sensors.empty());
        for (const Json& sensor : sensors) {
            QVERIFY(points.contains(sensor["id"]));
            // Strictly below, so that there is a yellow range before red begins.
            QVERIFY(sensor["threshold_yellow"].get<double>() <
                    sensor["threshold_red"].get<double>());
        }
    }
}

void TestStateDir::demoImages_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("logo") << "demo_Logo.png";
    for (int i = 1; i <= 4; ++i) {
        // Gives the rows demo_Cert1.png to demo_Cert4.png.
        QTest::newRow(qPrintable(QStringLiteral("certificate %1").arg(i)))
            << QStringLiteral("demo_Cert%1.png").arg(i);
    }
}

void TestStateDir::demoImages() {
    QFETCH(QString, name);

    QVERIFY(m_sim.start());
    // Reads the folder the simulator has just filled, without a client or a login.
    const DocumentStore store(QDir(m_sim.stateDir()).filePath(QStringLiteral("state")));
    // A missing image becomes an empty string and fails at the prefix check.
    const QString image = store.loadImage(name).value_or(QString());
    QVERIFY(image.startsWith(QLatin1String("data:image/png;base64,")));
    // The prefix checked above is 22 characters long; the rest is the Base64 data.
    const QByteArray png = QByteArray::fromBase64(image.mid(22).toLatin1());
    QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
    // A PNG has an 8-byte signature, then a chunk with a 4-byte length and a 4-byte type. The type
    // is thus at 12 and the chunk data at 16, where IHDR begins with the width in big-endian
    // order.
    QCOMPARE(png.mid(12, 4), QByteArray("IHDR"));
    const quint32 width = qFromBigEndian<quint32>(png.constData() + 16);
    QVERIFY(width >= 64 && width <= 256);
    QVERIFY(png.endsWith(QByteArray::fromHex("0000000049454e44ae426082"))); // IEND
}

void TestStateDir::fileNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");

    QTest::newRow("document") << "demo_db_layout.json"
                              << "demo_db_layout.json";
    // Only the leading dot is encoded, which is enough to stop the name from meaning a parent
    // folder or a hidden file. Separators and the colon are encoded wherever they stand, so the
    // result is a single path component.
    QTest::newRow("separators") << "../a/b\\c:d"
                                << "%2E.%2Fa%2Fb%5Cc%3Ad";
    QTest::newRow("dot") << "."
                         << "%2E";
    QTest::newRow("dot dot") << ".."
                             << "%2E.";
    QTest::newRow("hidden") << ".profile"
                            << "%2Eprofile";
    // Encoded byte by byte from UTF-8, so one letter can become two escapes.
    QTest::newRow("not ASCII") << "Übersicht.json"
                               << "%C3%9Cbersicht.json";
    // An empty result means that no file name can be made, both here and for the 300 characters
    // below.
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("too long") << QString(300, QLatin1Char('a')) << "";
}

void TestStateDir::fileNames() {
    QFETCH(QString, name);
    QFETCH(QString, file);

    QCOMPARE(DocumentStore::fileName(name), file);
}

// Runs with a QCoreApplication, so no display is needed. The .moc include has to follow because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestStateDir)
#include "tst_state_dir.moc"
