#include "crypto/packet_codec.h"
#include "demo_data.h"
#include "sim_client_fixture.h"
#include "test_data_fixture.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

namespace {

// The names come in the order in which the object yields them, so comparing the list checks order
// as well as presence: an extra, missing or moved member fails the comparison.
QStringList memberNames(const Json& object) {
    QStringList names;
    for (const auto& [key, value] : object.items()) {
        names << QString::fromStdString(key);
    }
    return names;
}

} // namespace

class TestLocalController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls initTestCase once, but init and cleanup around every data row. cleanup also
    // runs when a check has failed, which is why no test has to stop the simulator on its error
    // paths.
    void initTestCase();
    void init();
    void cleanup();

    // A function with a matching _data slot runs once per row that slot adds. Qt Test pairs them
    // by name alone, so both have to be renamed together.
    void handshake_data();
    void handshake();
    void login_data();
    void login();
    void replyForms_data();
    void replyForms();
    void compressedRepliesOnlyWhenAsked();
    void documentsAndImages();
    void accountLimits_data();
    void accountLimits();
    void requestsBeforeLoginAndAfterLogout();
    void secondHandshakeEndsTheLogin();
    void nothingBeforeTheHandshake_data();
    void nothingBeforeTheHandshake();
    void refusedTexts_data();
    void refusedTexts();
    void wrongTypedRequests_data();
    void wrongTypedRequests();
    void mutatedPacketsNeverStopIt();
    void repliesKeepRequestOrder();
    void meterReplies();
    void packetLog();

private:
    bool loggedIn(SimClient& client, const QString& user = QStringLiteral("demo"));

    TestWatchdog m_watchdog;
    // Filled once in initTestCase. The tests dereference it without asking, which holds because Qt
    // Test runs no test function after a failed initTestCase.
    std::optional<RsaKey> m_key;
    // Started inside each test, since the options differ, and stopped in cleanup. The clients are
    // local to the test functions and so are gone by the time cleanup runs.
    SimFixture m_sim;
};

void TestLocalController::initTestCase() {
    m_key = vectorKey();
    QVERIFY2(m_key.has_value(), "ZELVO_VECTORS_DIR must name the vectors");
}

void TestLocalController::init() {
    m_watchdog.restart();
}

void TestLocalController::cleanup() {
    m_sim.stop();
}

// Brings a client from nothing to a finished login: connection, handshake, then login. Gives false
// at the first step that fails, and also when the login is answered with something other than OK.
bool TestLocalController::loggedIn(SimClient& client, const QString& user) {
    if (!client.open(m_sim.localUrl()) || !client.handshake(*m_key)) {
        return false;
    }
    // The user name serves as password too. This works for the demo accounts "demo" and "guest";
    // an account with another password cannot be used through this helper.
    const std::optional<Json> reply = client.login(user, user);
    return reply && JsonValue::text(*reply, "result") == QStringLiteral("OK");
}

void TestLocalController::handshake_data() {
    QTest::addColumn<bool>("vectorKey");
    QTest::newRow("vector key") << true;
    QTest::newRow("fresh key") << false;
}

void TestLocalController::handshake() {
    // This local bool hides the function vectorKey() that initTestCase calls. Below, the name
    // means the column value, and the key itself comes from m_key.
    QFETCH(bool, vectorKey);

    QVERIFY(m_sim.start({QStringLiteral("--mac"), QStringLiteral("00:00:00:00:01:02")}));
    // The fresh key shows that the controller encrypts with whatever public key the client
    // presents and is not tied to the one in the vectors.
    const std::optional<RsaKey> key = vectorKey ? m_key : RsaKey::generate();
    QVERIFY(key.has_value());
    SimClient client;
    QVERIFY(client.open(m_sim.localUrl()));
    // The helper decrypts the common key with the key's private half.
    const std::optional<Json> info = client.handshake(*key);
    QVERIFY(info.has_value());
    QCOMPARE(memberNames(*info),
             QStringList({"macaddr", "model", "common_key", "ver", "name", "nbx", "url"}));
    QCOMPARE(JsonValue::text(*info, "macaddr"), QStringLiteral("00:00:00:00:01:02"));
    QCOMPARE(JsonValue::text(*info, "model"), QStringLiteral("MX4"));
    QCOMPARE(JsonValue::boolean(*info, "nbx"), false);
    // The check fails if text() gives no value, so url has to be present and be an empty text.
    QCOMPARE(JsonValue::text(*info, "url"), QString());
    // 256 bytes of ciphertext: 344 base64 characters in lines of 64, each ended.
    const QStringList lines = JsonValue::text(*info, "common_key")->split(QLatin1Char('\n'));
    // Five full lines make 320 characters and leave 24 for the sixth. The line end after the sixth
    // makes split() yield a seventh, empty part. The count is checked first because at() needs
    // valid indexes.
    QCOMPARE(lines.size(), 7);
    for (qsizetype i = 0; i < 5; ++i) {
        QCOMPARE(lines.at(i).size(), 64);
    }
    QCOMPARE(lines.at(5).size(), 24);
    QCOMPARE(lines.at(6), QString());
}

// The last two columns matter for accepted logins only; login() returns before it reads them in
// the refused rows.
void TestLocalController::login_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("passwd");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("accountClass");
    QTest::addColumn<bool>("energyGraph");

    QTest::newRow("admin") << "demo"
                           << "demo"
                           << "OK"
                           << "Admin" << true;
    QTest::newRow("user without energy graph") << "guest"
                                               << "guest"
                                               << "OK"
                                               << "User" << false;
    // Differs from the right password in one capital letter, so the comparison has to be case
    // sensitive.
    QTest::newRow("wrong password") << "demo"
                                    << "Demo"
                                    << "wrong_passwd"
                                    << "" << false;
    QTest::newRow("empty password") << "demo"
                                    << ""
                                    << "wrong_passwd"
                                    << "" << false;
    // An unknown name has its own result word, distinct from the one for a wrong password.
    QTest::newRow("unknown user") << "nobody"
                                  << "demo"
                                  << "no_acname"
                                  << "" << false;
}

void TestLocalController::login() {
    QFETCH(QString, name);
    QFETCH(QString, passwd);
    QFETCH(QString, result);
    QFETCH(QString, accountClass);
    QFETCH(bool, energyGraph);

    QVERIFY(m_sim.start());
    SimClient client;
    QVERIFY(client.open(m_sim.localUrl()));
    QVERIFY(client.handshake(*m_key));
    const std::optional<Json> reply = client.login(name, passwd);
    QVERIFY(reply.has_value());
    QCOMPARE(JsonValue::text(*reply, "result"), result);
    if (result != QLatin1String("OK")) {
        // A refusal carries the result and nothing else: no model, version or class is told to a
        // client that failed to log in.
        QCOMPARE(memberNames(*reply), QStringList({"result"}));
        return;
    }
    QCOMPARE(memberNames(*reply), QStringList({"result", "model", "ver", "name", "class",
                                               "functions", "time", "temp_unit"}));
    QCOMPARE(JsonValue::text(*reply, "class"), accountClass);
    QCOMPARE(JsonValue::boolean((*reply)["functions"], "energy_graph"), energyGraph);
    const Json& time = (*reply)["time"];
    QCOMPARE(JsonValue::text(time, "date"), QStringLiteral("2024-03-15"));
    // The simulated clock runs on from 14:35 while the test connects and logs in, so 14:36 is
    // accepted as well. A comparison with one fixed time would fail now and then.
    QVERIFY(QRegularExpression(QStringLiteral("^14:3[5-6]:\\d\\d$"))
                .match(JsonValue::text(time, "time").value_or(QString()))
                .hasMatch());
}

void TestLocalController::replyForms_data() {
    QTest::addColumn<QString>("form");
    // Holds the flag as compact JSON text, hence the inner quotes for the two words and the bare
    // null for the plain form.
    QTest::addColumn<QString>("flag");

    QTest::newRow("zip") << "zip"
                         << "\"zip\"";
    QTest::newRow("enc") << "enc"
                         << "\"enc\"";
    QTest::newRow("plain") << "plain"
                           << "null";
}

void TestLocalController::replyForms() {
    QFETCH(QString, form);
    QFETCH(QString, flag);

    QVERIFY(m_sim.start({QStringLiteral("--reply-form"), form}));
    SimClient client;
    QVERIFY(loggedIn(client));
    // Uses send() and nextText() instead of request(), because request() returns the decoded
    // message and the packet around it would no longer be visible.
    client.send(parsed(R"(["read_json", {"name": "demo_db_layout.json"}])"));
    const std::optional<QString> text = client.nextText();
    QVERIFY(text.has_value());
    const Json raw = JsonText::parse(*text).value_or(Json());
    QCOMPARE(compact(raw[0]), flag);
    QVERIFY(raw[1].is_null());
    // Element 2 of the packet is the message, and element 1 of that is its data, the part whose
    // form changes. The word before it stays readable in all three forms.
    const Json& data = raw[2][1];
    if (form == QLatin1String("zip")) {
        // Compressed data travels as a JSON array of byte values, not as a string. 0x78 is 120,
        // the first number of such an array.
        QVERIFY(data.is_array() && !data.empty() && data[0] == 0x78); // a zlib header
    } else if (form == QLatin1String("enc")) {
        // Lower-case hex in groups of 32 digits, thus a whole number of 16-byte cipher blocks.
        QVERIFY(QRegularExpression(QStringLiteral("^([0-9a-f]{32})+$"))
                    .match(QString::fromStdString(data.get<std::string>()))
                    .hasMatch());
    }
    // Decoded as the dashboard decodes it, every form gives the same message.
    const std::optional<Json> reply =
        client.request(parsed(R"(["read_json", {"name": "demo_db_layout.json"}])"));
    QVERIFY(reply.has_value());
    // Comparing the compact texts makes the order of members count too, which a comparison of
    // values might let pass.
    QCOMPARE(compact(*reply),
             compact(Json::array({"read_json", Json{{"name", "demo_db_layout.json"},
                                                    {"result", "OK"},
                                                    {"data", DemoData::layout()}}})));
}

void TestLocalController::compressedRepliesOnlyWhenAsked() {
    QVERIFY(m_sim.start());
    SimClient client;
    QVERIFY(client.open(m_sim.localUrl()));
    QVERIFY(client.handshake(*m_key));
    // Written by hand because the client's own login() asks for compression: packetLog shows it
    // sending "zip":true.
    client.send(parsed(R"(["login", {"name": "demo", "passwd": "demo", "uuid": null,
                                     "app": "Dashboard", "zip": false}])"));
    const std::optional<QString> text = client.nextText();
    QVERIFY(text.has_value());
    // The quote after "login" shows that the data is a hex string and not an array of bytes. The
    // login reply itself already follows the wish stated in the request.
    QVERIFY(text->startsWith(QLatin1String("[\"enc\",null,[\"login\",\"")));
}

void TestLocalController::documentsAndImages() {
    QVERIFY(m_sim.start());
    SimClient client;
    QVERIFY(loggedIn(client));

    const std::optional<Json> missing =
        client.request(parsed(R"(["read_json", {"name": "nobody_db_layout.json"}])"));
    // A document that does not exist still gets a reply with its name, but with NG and without a
    // data member.
    QVERIFY(missing.has_value());
    QCOMPARE(compact(*missing),
             QStringLiteral(R"(["read_json",{"name":"nobody_db_layout.json","result":"NG"}])"));

    // Member order survives the round trip.
    const Json document = parsed(R"({"z": 1, "a": {"y": [1, 2.5, "x"], "b": null}})");
    const std::optional<Json> saved = client.request(
        Json::array({"save_json", Json{{"name", "demo_db_water.json"}, {"data", document}}}));
    QVERIFY(saved.has_value());
    QCOMPARE(compact(*saved),
             QStringLiteral(R"(["save_json",{"name":"demo_db_water.json","result":"OK"}])"));
    // The document is fetched again by a separate request, so the check covers what was stored and
    // not just the reply to the save.
    const std::optional<Json> read =
        client.request(parsed(R"(["read_json", {"name": "demo_db_water.json"}])"));
    QVERIFY(read.has_value());
    // "z" was written before "a", so a store that sorts its members would be caught here.
    QCOMPARE(compact((*read)[1]["data"]), compact(document));

    const std::optional<Json> notAnObject =
        client.request(parsed(R"(["save_json", {"name": "demo_db_water.json", "data": [1]}])"));
    // Valid JSON is not enough for save_json: the data has to be an object, and the array [1] is
    // turned down.
    QVERIFY(notAnObject.has_value());
    QCOMPARE(JsonValue::text((*notAnObject)[1], "result"), QStringLiteral("NG"));

    const std::optional<Json> logo =
        client.request(parsed(R"(["load_image", {"name": "demo_Logo.png"}])"));
    QVERIFY(logo.has_value());
    const QString image = JsonValue::text((*logo)[1], "data").value_or(QString());
    QVERIFY(image.startsWith(QLatin1String("data:image/png;base64,")));
    // The prefix "data:image/png;base64," is 22 characters long, so mid(22) leaves the bare
    // base64. The decoded bytes must begin with the eight-byte PNG signature.
    QVERIFY(QByteArray::fromBase64(image.mid(22).toLatin1()).startsWith("\x89PNG\r\n\x1a\n"));

    // Saving an image with empty data deletes it. The reply is a plain OK, so the load that
    // follows is what proves the removal.
    const std::optional<Json> removed =
        client.request(parsed(R"(["save_image", {"name": "demo_Cert2.png", "data": ""}])"));
    QVERIFY(removed.has_value());
    QCOMPARE(JsonValue::text((*removed)[1], "result"), QStringLiteral("OK"));
    const std::optional<Json> gone =
        client.request(parsed(R"(["load_image", {"name": "demo_Cert2.png"}])"));
    QVERIFY(gone.has_value());
    QCOMPARE(JsonValue::text((*gone)[1], "result"), QStringLiteral("NG"));
}

// Sends the same three requests as "demo", an Admin with the energy graph, and as "guest", a User
// without it, so that a differing answer can come from the account only.
void TestLocalController::accountLimits_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("answered");

    const QString info = QStringLiteral(R"(["get_controller_info"])");
    const QString points = QStringLiteral(R"(["get_point_list"])");
    const QString oldest = QStringLiteral(R"(["data", ["oldest_meter"]])");
    QTest::newRow("admin: controller info") << "demo" << info << true;
    QTest::newRow("user: controller info") << "guest" << info << false;
    QTest::newRow("admin: point list") << "demo" << points << true;
    QTest::newRow("user: point list") << "guest" << points << false;
    QTest::newRow("energy graph: meter data") << "demo" << oldest << true;
    QTest::newRow("no energy graph: meter data") << "guest" << oldest << false;
}

void TestLocalController::accountLimits() {
    QFETCH(QString, user);
    QFETCH(QString, request);
    QFETCH(bool, answered);

    QVERIFY(m_sim.start());
    SimClient client;
    QVERIFY(loggedIn(client, user));
    const Json message = JsonText::parse(request).value_or(Json());
    const std::optional<Json> reply = client.request(message);
    QVERIFY(reply.has_value());
    // Replies to "data" are nested one level deeper, as ["data",[item,{...}]], so the result is
    // found at [1][1] instead of [1].
    const Json& data = message[0] == "data" ? (*reply)[1][1] : (*reply)[1];
    // NG must appear exactly when the row expects a refusal. A reply without any result member
    // also counts as answered, since a missing text is not equal to "NG".
    QCOMPARE(JsonValue::text(data, "result") == QStringLiteral("NG"), !answered);
    if (message[0] == "get_controller_info" && answered) {
        // The expected name is read from the running simulator, so a changed identity does not
        // break this test.
        QCOMPARE(JsonValue::text(data, "name"), m_sim.app().identity().name);
        QVERIFY(JsonValue::text(data, "size").has_value());
    }
    if (message[0] == "get_point_list" && answered) {
        QCOMPARE(JsonValue::text(member(data, "em-1"), "usage"), QStringLiteral("emeter"));
    }
}

// Sends the same "mplist" three times over one connection: before login, logged in and after
// logout. The keys from the handshake stay in use throughout, so the login state is what changes
// the answer.
void TestLocalController::requestsBeforeLoginAndAfterLogout() {
    QVERIFY(m_sim.start());
    SimClient client;
    QVERIFY(client.open(m_sim.localUrl()));
    QVERIFY(client.handshake(*m_key));
    const std::optional<Json> early = client.request(parsed(R"(["mplist"])"));
    QVERIFY(early.has_value());
    QCOMPARE(compact(*early), QStringLiteral(R"(["mplist",{"result":"NG"}])"));

    QCOMPARE(
        JsonValue::text(*client.login(QStringLiteral("demo"), QStringLiteral("demo")), "result"),
        QStringLiteral("OK"));
    const std::optional<Json> points = client.request(parsed(R"(["mplist"])"));
    QVERIFY(points.has_value());
    QVERIFY((*points)[1].contains("em-1"));

    const std::optional<Json> logout = client.request(parsed(R"(["logout"])"));
    QVERIFY(logout.has_value());
    QCOMPARE(compact(*logout), QStringLiteral(R"(["logout",{"result":"OK"}])"));
    const std::optional<Json> late = client.request(parsed(R"(["mplist"])"));
    QVERIFY(late.has_value());
    // The reply still arrives and decodes after logout: logging out ends the login, but neither
    // the connection nor its keys.
    QCOMPARE(compact(*late), QStringLiteral(R"(["mplist",{"result":"NG"}])"));
}

void TestLocalController::secondHandshakeEndsTheLogin() {
    QVERIFY(m_sim.start());
    SimClient client;
    QVERIFY(loggedIn(client));
    // New keys: requests under them are understood, the login is gone.
    QVERIFY(client.handshake(*m_key));
    // Getting NG and not silence is the point here: a packet that cannot be decrypted is left
    // unanswered, as refusedTexts shows, so this one was read with the new keys.
    const std::optional<Json> reply = client.request(parsed(R"(["mplist"])"));
    QVERIFY(reply.has_value());
    QCOMPARE(compact(*reply), QStringLiteral(R"(["mplist",{"result":"NG"}])"));
}

void TestLocalController::nothingBeforeTheHandshake_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("plain login") << R"([null,null,["login",{"name":"demo","passwd":"demo"}]])";
    QTest::newRow("enc login, no key yet") << R"(["enc",null,["login","00112233"]])";
}

void TestLocalController::nothingBeforeTheHandshake() {
    QFETCH(QString, text);

    QVERIFY(m_sim.start());
    SimClient client;
    QVERIFY(client.open(m_sim.localUrl()));
    client.sendText(text);
    // Silence is expected, not NG. The checks below then show that the early packet neither closed
    // the connection nor spoiled it for a proper handshake.
    QVERIFY(!client.nextText(300).has_value());
    QVERIFY(client.isOpen());
    QVERIFY(client.handshake(*m_key));
}

// The rows fail at successive layers: the JSON itself, the packet of three elements, the message
// in it, the hex text and the decryption. The plain and zip rows are well formed but use a flag
// that is not accepted from a logged-in client.
void TestLocalController::refusedTexts_data() {
    QTest::addColumn<QString>("text");

    QTest::newRow("not JSON") << "{\"broken";
    QTest::newRow("empty text") << "";
    QTest::newRow("object") << R"({"flag":"enc"})";
    QTest::newRow("two elements") << R"(["enc",null])";
    QTest::newRow("word not text") << R"(["enc",null,[5,"00"]])";
    QTest::newRow("empty message") << R"(["enc",null,[]])";
    QTest::newRow("bad hex") << R"(["enc",null,["mplist","zz"]])";
    // Three hex digits do not make whole bytes.
    QTest::newRow("odd hex") << R"(["enc",null,["mplist","001"]])";
    // Correct hex, but its four bytes cannot fill a 16-byte cipher block.
    QTest::newRow("hex that does not decrypt") << R"(["enc",null,["mplist","00112233"]])";
    QTest::newRow("data not hex text") << R"(["enc",null,["mplist",{"a":1}]])";
    QTest::newRow("plain request") << R"([null,null,["mplist"]])";
    QTest::newRow("zip from a client") << R"(["zip",null,["mplist",[120,156]]])";
    // 5000 opening brackets and no closing one. A parser that went one call deeper for each could
    // exhaust the stack, so the text has to be given up before that.
    QTest::newRow("nested too deep") << QString(5000, QLatin1Char('['));
}

void TestLocalController::refusedTexts() {
    QFETCH(QString, text);

    QVERIFY(m_sim.start());
    SimClient client;
    QVERIFY(loggedIn(client));
    client.sendText(text);
    // The refused packet gets no answer; the next request is answered as usual.
    const std::optional<Json> after = client.request(parsed(R"(["read_json", {"name": "x"}])"));
    QVERIFY(after.has_value());
    QCOMPARE(compact(*after), QStringLiteral(R"(["read_json",{"name":"x","result":"NG"}])"));
    QVERIFY(!client.hasPending());
}

// Unlike the texts in refusedTexts, these packets decrypt properly and ask for something unfit, so
// each gets a reply. The reply keeps the shape of the request: the word, the item for "data" and
// feature words, and the name, which becomes "" if it was not text.
void TestLocalController::wrongTypedRequests_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("reply");

    QTest::newRow("read_json without object") << R"(["read_json", "demo_db_info.json"])"
                                              << R"(["read_json",{"name":"","result":"NG"}])";
    QTest::newRow("read_json name not text") << R"(["read_json", {"name": 5}])"
                                             << R"(["read_json",{"name":"","result":"NG"}])";
    QTest::newRow("save_json name not text") << R"(["save_json", {"name": ["a"], "data": {}}])"
                                             << R"(["save_json",{"name":"","result":"NG"}])";
    QTest::newRow("save_image data not text")
        << R"(["save_image", {"name": "demo_Logo.png", "data": 5}])"
        << R"(["save_image",{"name":"demo_Logo.png","result":"NG"}])";
    // The reply repeats the name as sent and says OK, so it does not tell where the document went.
    // That shows in the accounts check at the end of wrongTypedRequests: an empty object written
    // over accounts.json would remove "demo".
    QTest::newRow("name that climbs out")
        << R"(["save_json", {"name": "../accounts.json", "data": {}}])"
        << R"(["save_json",{"name":"../accounts.json","result":"OK"}])";
    // With an empty list there is no item to repeat, so the result stands directly behind "data"
    // instead of inside a nested pair.
    QTest::newRow("data without item") << R"(["data", []])"
                                       << R"(["data",{"result":"NG"}])";
    QTest::newRow("unknown data word") << R"(["data", ["month_meter", {}]])"
                                       << R"(["data",["month_meter",{"result":"NG"}]])";
    // Numbers given as text are refused, not converted, even though "14" would be a valid hour.
    QTest::newRow("hour as text")
        << R"(["data", ["get24h_meter", {"year": 2024, "month": 3, "day": 14, "hour": "14",
                                         "points": ["em-1"]}]])"
        << R"(["data",["get24h_meter",{"result":"NG"}]])";
    // Hours run from 0 to 23; 24 is not taken as midnight of the next day.
    QTest::newRow("hour 24")
        << R"(["data", ["get24h_meter", {"year": 2024, "month": 3, "day": 14, "hour": 24,
                                         "points": ["em-1"]}]])"
        << R"(["data",["get24h_meter",{"result":"NG"}]])";
    // February 2024 has 29 days. The date is refused and not carried over into March.
    QTest::newRow("31 February")
        << R"(["data", ["daily_meter", {"fy": 2024, "fm": 2, "fd": 31, "ty": 2024, "tm": 3,
                                        "td": 1, "points": ["em-1"]}]])"
        << R"(["data",["daily_meter",{"result":"NG"}]])";
    QTest::newRow("points not texts")
        << R"(["data", ["daily_meter", {"fy": 2024, "fm": 2, "fd": 1, "ty": 2024, "tm": 3,
                                        "td": 1, "points": [1]}]])"
        << R"(["data",["daily_meter",{"result":"NG"}]])";
    // Points the controller does not know are left out and are no error, so asking for nothing
    // else gives OK with an empty object.
    QTest::newRow("unknown points only")
        << R"(["data", ["monthly_meter", {"fy": 2024, "fm": 1, "fd": 1, "ty": 2024, "tm": 3,
                                          "td": 1, "points": ["nope"]}]])"
        << R"(["data",["monthly_meter",{"result":"OK","data":{}}]])";
    QTest::newRow("unknown command") << R"(["reboot_now", {"x": 1}])"
                                     << R"(["reboot_now",{"result":"NG"}])";
    QTest::newRow("feature word keeps its item") << R"(["schedule", ["list", {}]])"
                                                 << R"(["schedule",["list",{"result":"NG"}]])";
}

void TestLocalController::wrongTypedRequests() {
    QFETCH(QString, request);
    QFETCH(QString, reply);

    QVERIFY(m_sim.start());
    SimClient client;
    QVERIFY(loggedIn(client));
    const std::optional<Json> answer = client.request(JsonText::parse(request).value_or(Json()));
    QVERIFY(answer.has_value());
    QCOMPARE(compact(*answer), reply);
    // Whatever the name, the accounts beside the documents stay as they were.
    QFile accounts(QDir(m_sim.stateDir()).filePath(QStringLiteral("state/accounts.json")));
    QVERIFY(accounts.open(QIODevice::ReadOnly));
    // A file that was emptied or damaged fails here as well, because whatever it parses to has no
    // "demo" member.
    QVERIFY(JsonText::parse(accounts.readAll()).value_or(Json()).contains("demo"));
}

void TestLocalController::mutatedPacketsNeverStopIt() {
    QVERIFY(m_sim.start());
    SimClient client;
    QVERIFY(loggedIn(client));
    // Valid packets of each kind, then the same cut, flipped and spliced.
    const QStringList seeds{
        R"([null,null,["sys_info","-----BEGIN PUBLIC KEY-----\nMIIBIjAN\n-----END PUBLIC KEY-----"]])",
        R"(["enc",null,["read_json","322abbc8c0bb6aa7fdea606ad6c6564f0dee728ec470a6b2011ca91033bd1e7f"]])",
        R"(["enc",null,["data",["get24h_meter",{"year":2024,"month":3,"day":14,"hour":14,"points":["em-1"]}]]])",
        R"(["enc",null,["mplist"]])"};
    // The fixed seed gives the same 400 packets on each run, so a failure can be repeated.
    QRandomGenerator random(20240315);
    for (int i = 0; i < 400; ++i) {
        QByteArray text = seeds.at(int(random.bounded(seeds.size()))).toUtf8();
        // Makes one to four edits. The loop ends early once a cut at position 0 has emptied the
        // text, because no valid position is left to draw.
        for (int edits = 1 + int(random.bounded(4)); edits > 0 && !text.isEmpty(); --edits) {
            // Lies between 0 and size - 1, so it is a valid index for overwriting as well as for
            // cutting and inserting.
            const qsizetype at = qsizetype(random.bounded(quint32(text.size())));
            switch (random.bounded(3)) {
            case 0:
                text.truncate(at);
                break;
            case 1:
                // Any byte value may result, including ones that are not valid UTF-8. fromUtf8()
                // below replaces those, so what is sent is still proper text.
                text[at] = char(random.bounded(256));
                break;
            default:
                // Splices in characters that matter to JSON. The literal has eight of them, and
                // index 8 is its closing zero byte, so a NUL can be inserted too.
                text.insert(at, "[{\"\\:,]}"[random.bounded(9)]);
            }
        }
        client.sendText(QString::fromUtf8(text));
    }
    // Whatever was answered on the way, the controller still serves this client.
    QVERIFY(client.isOpen());
    // The loop did not wait for answers, so the controller may still be working through its
    // packets when this request is sent.
    const std::optional<Json> after =
        client.request(parsed(R"(["read_json", {"name": "demo_db_layout.json"}])"), 10000);
    QVERIFY(after.has_value());
    QCOMPARE(JsonValue::text((*after)[1], "result"), QStringLiteral("OK"));
}

void TestLocalController::repliesKeepRequestOrder() {
    QVERIFY(m_sim.start({QStringLiteral("--fault"), QStringLiteral("delay 50")}));
    SimClient client;
    QVERIFY(loggedIn(client));
    const QStringList names{"demo_db_layout.json", "demo_db_info.json", "demo_db_energy.json",
                            "demo_db_carbonfp.json", "demo_db_water.json"};
    // All five requests are sent before the first reply is read. With one request at a time the
    // order could not go wrong, and the test would prove nothing.
    for (const QString& name : names) {
        client.send(Json::array({"read_json", Json{{"name", JsonValue::toStd(name)}}}));
    }
    for (const QString& name : names) {
        const std::optional<Json> reply = client.nextOf(QStringLiteral("read_json"));
        QVERIFY(reply.has_value());
        // nextOf() hands over the whole packet, so the data is at [2][1]; in the result of
        // request() it is at [1].
        QCOMPARE(JsonValue::text((*reply)[2][1], "name"), name);
        QCOMPARE(JsonValue::text((*reply)[2][1], "result"), QStringLiteral("OK"));
    }
}

void TestLocalController::meterReplies() {
    QVERIFY(m_sim.start());
    SimClient client;
    QVERIFY(loggedIn(client));

    // The window of "24_hours" at 14:35 on 15 March, with an unknown point.
    const std::optional<Json> hours = client.request(parsed(
        R"(["data", ["get24h_meter", {"year": 2024, "month": 3, "day": 14, "hour": 14,
                                      "points": ["em-1", "nope", "wm-3"]}]])"));
    QVERIFY(hours.has_value());
    QVERIFY((*hours)[1][0] == "get24h_meter");
    Json hourData = (*hours)[1][1]["data"];
    // The unknown "nope" is dropped without spoiling the request, and the other two keep the order
    // in which they were asked for.
    QCOMPARE(memberNames(hourData), QStringList({"em-1", "wm-3"}));
    // One value per hour: from 14:00 on the 14th, 24 of them reach 14:00 on the 15th, the last
    // full hour before the simulated time.
    QCOMPARE(hourData["em-1"].size(), size_t(24));
    for (const Json& value : hourData["em-1"]) {
        QVERIFY(value.is_number() && value.get<double>() > 0.0);
    }

    // "7_days": to is excluded, so the keys end with yesterday.
    const std::optional<Json> days = client.request(parsed(
        R"(["data", ["daily_meter", {"fy": 2024, "fm": 3, "fd": 8, "ty": 2024, "tm": 3,
                                     "td": 15, "points": ["em-2"]}]])"));
    QVERIFY(days.has_value());
    // From the 8th up to but not including the 15th makes 15 - 8 = 7 keys.
    QCOMPARE(memberNames((*days)[1][1]["data"]["em-2"]),
             QStringList({"20240308", "20240309", "20240310", "20240311", "20240312", "20240313",
                          "20240314"}));

    // "12_months": twelve whole months; the month of "to" has no day before it.
    const std::optional<Json> months = client.request(parsed(
        R"(["data", ["monthly_meter", {"fy": 2023, "fm": 3, "fd": 1, "ty": 2024, "tm": 3,
                                       "td": 1, "points": ["wm-1"]}]])"));
    QVERIFY(months.has_value());
    const QStringList monthKeys = memberNames((*months)[1][1]["data"]["wm-1"]);
    // March to December 2023 gives ten months, January and February 2024 two more. A key 202403
    // would mean that the excluded end date was counted.
    QCOMPARE(monthKeys.size(), 12);
    QCOMPARE(monthKeys.first(), QStringLiteral("202303"));
    QCOMPARE(monthKeys.last(), QStringLiteral("202402"));

    const std::optional<Json> oldest = client.request(parsed(R"(["data", ["oldest_meter"]])"));
    QVERIFY(oldest.has_value());
    // The date is a JSON number, not text, and 202202010000 is beyond the range of 32 bits, so
    // code handling it needs a wider integer.
    QCOMPARE(compact(*oldest),
             QStringLiteral(R"(["data",["oldest_meter",{"result":"OK","date":202202010000}]])"));
}

void TestLocalController::packetLog() {
    const QString logPath =
        QDir(QDir::tempPath())
            .filePath(
                QStringLiteral("zelvo-sim-log-%1.jsonl").arg(QCoreApplication::applicationPid()));
    // The process id keeps test programs running at the same time apart, but ids are reused, so a
    // file left by an earlier run may bear this name and would upset the line count.
    QFile::remove(logPath);
    QVERIFY(m_sim.start({QStringLiteral("--log"), logPath}));
    SimClient client;
    QVERIFY(loggedIn(client));
    QVERIFY(client.request(parsed(R"(["read_json", {"name": "demo_db_layout.json"}])")));
    // Stopped before the file is read, so that nothing more is written to it. cleanup() calls
    // stop() again, which therefore has to be harmless on a stopped simulator.
    m_sim.stop();

    QFile file(logPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QList<Json> lines;
    while (!file.atEnd()) {
        lines << JsonText::parse(file.readLine()).value_or(Json());
    }
    // Removed before the checks, because a failing QCOMPARE leaves the function at once and the
    // file would stay behind.
    file.remove();
    // Three exchanges, handshake, login and read_json, with one line for each direction.
    QCOMPARE(lines.size(), 6);
    const QStringList expected{"in sys_info", "out sys_info", "in login",
                               "out login",   "in read_json", "out read_json"};
    for (qsizetype i = 0; i < lines.size(); ++i) {
        Json line = lines.at(i);
        QCOMPARE(memberNames(line), QStringList({"time", "ctrl_time", "link", "conn", "dir", "flag",
                                                 "route", "message"}));
        // Joins direction and message word, for example "in" and "login" to "in login", so one
        // list checks both along with the order of the lines.
        QCOMPARE(QString::fromStdString(line["dir"].get<std::string>() + " " +
                                        line["message"][0].get<std::string>()),
                 expected.at(i));
        QVERIFY(line["link"] == "local");
        QVERIFY(line["route"].is_null());
    }
    // The request as the client wrote it, decrypted, members in order; no password.
    QCOMPARE(compact(lines[2]["message"]),
             QStringLiteral(R"(["login",{"name":"demo","passwd":"***","uuid":null,)"
                            R"("app":"Dashboard","zip":true}])"));
    QVERIFY(lines[2]["flag"] == "enc");
    // The read_json reply went out compressed, because the login asked for zip. The log notes that
    // in the flag but holds the message unpacked, as the next check shows.
    QVERIFY(lines[5]["flag"] == "zip");
    QCOMPARE(compact(lines[5]["message"][1]["data"]), compact(DemoData::layout()));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc include after it has
// to stay: the Q_OBJECT class is defined in this source file, and its generated code must be
// compiled along with it.
QTEST_GUILESS_MAIN(TestLocalController)
#include "tst_local_controller.moc"
