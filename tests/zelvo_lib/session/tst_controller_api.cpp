/*
 * Checks the static helpers of RequestKey and ControllerApi on messages written out as JSON,
 * without a connection or any state shared between tests. RequestKey turns a request and its reply
 * into the same kind of text key, so that the two can be matched. ControllerApi judges replies and
 * builds the sets of day and month keys for a time window. Nearly all cases are rows of a _data()
 * function, which Qt Test pairs with the test of the same name.
 */
#include "session/controller_api.h"
#include "session/request_key.h"

#include <QTest>

// Makes Json known to QMetaType, which addColumn() and QFETCH use to carry the rows.
Q_DECLARE_METATYPE(Json)

class TestControllerApi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void requestKeys_data() {
        QTest::addColumn<Json>("message");
        QTest::addColumn<QString>("key");
        QTest::newRow("plain word")
            << Json::parse(R"(["read_json", {"name": "a"}])") << "read_json";
        // When the data is an array that starts with a word, that word is appended without a
        // separator: "data" and "get24h_meter" give "dataget24h_meter". Object data, as in the
        // "rt_en" row below, adds nothing.
        QTest::newRow("feature word")
            << Json::parse(R"(["data", ["get24h_meter", {}]])") << "dataget24h_meter";
        QTest::newRow("feature without items") << Json::parse(R"(["data"])") << "data";
        QTest::newRow("feature with object data")
            << Json::parse(R"(["rt_en", {"a": 1}])") << "rt_en";
        QTest::newRow("unit_manage")
            << Json::parse(R"(["unit_manage", ["list"]])") << "unit_managelist";
        QTest::newRow("not a message") << Json::parse(R"({"a": 1})") << "";
    }
    void requestKeys() {
        QFETCH(Json, message);
        QFETCH(QString, key);
        QCOMPARE(RequestKey::of(message), key);
    }

    // What a received packet answers: a reply's request key, or nothing for
    // an event, which the session's state takes instead.
    void replyKeys_data() {
        QTest::addColumn<Json>("message");
        QTest::addColumn<QString>("key");
        QTest::newRow("reply") << Json::parse(R"(["read_json", {"result": "OK"}])") << "read_json";
        QTest::newRow("feature reply") << Json::parse(R"(["rt_en", ["get", 1]])") << "rt_enget";
        // A site message wraps another message behind the site's name. The key comes from the
        // inner one, ["data", ["get"]], so neither "msm" nor "s1" is part of it.
        QTest::newRow("site reply")
            << Json::parse(R"(["msm", ["s1", ["data", ["get"]]]])") << "dataget";
        // An inner message without items is not unwrapped, and the key stays "msm".
        QTest::newRow("site word alone") << Json::parse(R"(["msm", [null, ["data"]]])") << "msm";
        for (const char* event :
             {"time", "cos", "connection_closed", "connection_err", "connection_failed",
              "not_target", "no_controller", "packet_over_budget", "ip_update"}) {
            QTest::newRow(event) << Json::array({event, Json::object()}) << QString();
        }
        // The second word decides here: "rt_en" with "get" is a reply, with "cos" an event.
        QTest::newRow("energy change") << Json::parse(R"(["rt_en", ["cos", {}]])") << QString();
        QTest::newRow("site change") << Json::parse(R"(["msm", ["s1", ["cos", {}]]])") << QString();
        QTest::newRow("site state")
            << Json::parse(R"(["msm", ["s1", ["site_stat"]]])") << QString();
    }
    void replyKeys() {
        QFETCH(Json, message);
        QFETCH(QString, key);
        // ofReply() takes the whole packet and finds the message in its third place, unlike of(),
        // which is given the message itself.
        const Json packet = Json::array({"plain", nullptr, message});
        // A packet without a key gives no value, which the rows write as an empty string.
        QCOMPARE(RequestKey::ofReply(packet).value_or(QString()), key);
        QVERIFY(!RequestKey::ofReply(Json::array({"plain", nullptr, Json::array()})));
    }

    void commandReply_data() {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<bool>("ok");
        QTest::newRow("ok") << Json::parse(R"(["save_json", {"result": "OK"}])") << true;
        // A reply that has the expected word and no data at all counts as success.
        QTest::newRow("no data") << Json::parse(R"(["save_json"])") << true;
        QTest::newRow("fail") << Json::parse(R"(["fail"])") << false;
        QTest::newRow("other word") << Json::parse(R"(["read_json", {"result": "OK"}])") << false;
        QTest::newRow("NG") << Json::parse(R"(["save_json", {"result": "NG"}])") << false;
        // This row and the next hold the same two members and differ only in their order, yet the
        // answers differ. Json therefore has to keep the members in the order of the text; a type
        // that sorts them would break the second row.
        QTest::newRow("error first")
            << Json::parse(R"(["save_json", {"error": 3, "result": "OK"}])") << false;
        QTest::newRow("error later")
            << Json::parse(R"(["save_json", {"result": "OK", "error": 3}])") << true;
    }
    void commandReply() {
        QFETCH(Json, reply);
        QFETCH(bool, ok);
        QCOMPARE(ControllerApi::commandReply(reply, "save_json"), ok);
    }

    void dataAndFunctionReplies() {
        const Json data = Json::parse(R"(["read_json", {"result": "OK", "data": {"a": 1}}])");
        // The result is the whole object behind the word, with "result" still in it, not just its
        // "data" member. Another word, a result other than OK or data that is no object gives an
        // empty value.
        QVERIFY(ControllerApi::dataReply(data, "read_json") == data[1]);
        QVERIFY(ControllerApi::dataReply(data, "load_image").empty());
        QVERIFY(
            ControllerApi::dataReply(Json::parse(R"(["read_json", {"result": "NG"}])"), "read_json")
                .empty());
        QVERIFY(
            ControllerApi::dataReply(Json::parse(R"(["read_json", "text"])"), "read_json").empty());

        const Json function =
            Json::parse(R"(["data", ["daily_meter", {"result": "OK", "data": {"p": {}}}]])");
        // The function's name and object sit one level deeper, inside the array behind "data",
        // hence the two indexes.
        QVERIFY(ControllerApi::functionReply(function, "daily_meter") == function[1][1]);
        QVERIFY(ControllerApi::functionReply(function, "monthly_meter").empty());
        QVERIFY(ControllerApi::functionReply(Json::parse(R"(["fail"])"), "daily_meter").empty());
    }

    void dailyKeys_data() {
        QTest::addColumn<QList<int>>("window");
        QTest::addColumn<QStringList>("keys");
        // The window is a start date and an end date, each as year, month and day, and the end is
        // not included: 30 January to 2 February gives the 30th, the 31st and the 1st.
        QTest::newRow("across a month end, last day excluded")
            << QList<int>{2024, 1, 30, 2024, 2, 2}
            << QStringList{"20240130", "20240131", "20240201"};
        QTest::newRow("29 February")
            << QList<int>{2024, 2, 28, 2024, 3, 1} << QStringList{"20240228", "20240229"};
        QTest::newRow("year end") << QList<int>{2023, 12, 31, 2024, 1, 1}
                                  << QStringList{"20231231"};
        QTest::newRow("empty window") << QList<int>{2024, 3, 1, 2024, 3, 1} << QStringList{};
        // 30 February does not exist, so the result is empty; the date is not moved on to March.
        QTest::newRow("invalid date") << QList<int>{2023, 2, 30, 2023, 3, 2} << QStringList{};
    }
    void dailyKeys() {
        QFETCH(QList<int>, window);
        QFETCH(QStringList, keys);
        const Json result = ControllerApi::dailyKeys(window[0], window[1], window[2], window[3],
                                                     window[4], window[5]);
        QStringList found;
        for (const auto& [key, value] : result.items()) {
            found.append(QString::fromStdString(key));
            // Each key has the value 0; only the keys carry information.
            QCOMPARE(value.get<int>(), 0);
        }
        QCOMPARE(found, keys);
    }

    void monthlyKeys_data() {
        QTest::addColumn<QList<int>>("window");
        QTest::addColumn<QStringList>("keys");
        // The window is a start date and an end month, and that month is included. A start after
        // the 15th leaves out its own month: 20 November 2023 begins with 202312, while the 15th
        // in the next row still gives 202311.
        QTest::newRow("from the 20th skips the first month")
            << QList<int>{2023, 11, 20, 2024, 1} << QStringList{"202312", "202401"};
        QTest::newRow("from the 15th keeps it")
            << QList<int>{2023, 11, 15, 2024, 1} << QStringList{"202311", "202312", "202401"};
        // The 16th is the first day that skips, and the step past December has to move on to the
        // next year, 202401.
        QTest::newRow("from the 16th of December")
            << QList<int>{2023, 12, 16, 2024, 2} << QStringList{"202401", "202402"};
    }
    void monthlyKeys() {
        QFETCH(QList<int>, window);
        QFETCH(QStringList, keys);
        const Json result =
            ControllerApi::monthlyKeys(window[0], window[1], window[2], window[3], window[4]);
        QStringList found;
        for (const auto& [key, value] : result.items()) {
            found.append(QString::fromStdString(key));
        }
        // The keys are compared with their order, so the months have to come out from earliest to
        // latest.
        QCOMPARE(found, keys);
    }
};

QTEST_GUILESS_MAIN(TestControllerApi)
#include "tst_controller_api.moc"
