#include "session/point_status_table.h"
#include "state/point_list_builder.h"

#include <QTest>

namespace {

// The ids are deliberately not in alphabetical order, so a table that sorted them would fail the
// order check. The three points also differ in which status attributes they bring along, which
// exercises both kept and filled-in values.
Json pointList() {
    return Json::parse(R"({
        "co2-1": {"type": "Value", "av": 600, "name": "CO2 lobby", "comm_stat": false},
        "sel-1": {"type": "Selection", "mstat": "Active", "name": "Mode"},
        "lamp": {"type": "Switch", "stat": "off", "error": {"code": 1}}
    })");
}

// Counts the notifications of a cell. The callback captures this, so the object has to stay in
// place while the watch lives; its QObject member already rules out copying.
struct Notifications {
    QObject context;
    int count = 0;
    void watch(const std::shared_ptr<PointStatus>& cell) {
        cell->watch(&context, [this] { ++count; });
    }
};

} // namespace

class TestPointStatus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void buildsStatusFromList() {
        PointStatusTable table;
        table.createPointList(pointList());
        QCOMPARE(table.pointIdList(), (QStringList{"co2-1", "sel-1", "lamp"}));

        const Json co2 = *table.pointStatusCell("co2-1")->value();
        QCOMPARE(co2["av"].get<int>(), 600);
        QCOMPARE(co2["comm_stat"].get<bool>(), false);
        QVERIFY(!co2.contains("name") && !co2.contains("type"));

        const Json selection = *table.pointStatusCell("sel-1")->value();
        QVERIFY(selection["mstat"] == "Inactive");
        QVERIFY(table.pointData("sel-1")["mstat"] == "Inactive");
        QCOMPARE(selection["comm_stat"].get<bool>(), true);
        QVERIFY(selection["error"].is_object() && selection["error"].empty());
        QVERIFY(selection["alert"].is_object() && selection["alert"].empty());

        QCOMPARE((*table.pointStatusCell("lamp")->value())["error"]["code"].get<int>(), 1);

        QVERIFY(table.pointStatusCell("nope")->value()->empty());
        QVERIFY(table.pointData("nope").empty());
    }

    void changesNotifyOncePerRealChange() {
        PointStatusTable table;
        table.createPointList(pointList());
        const auto co2 = table.pointStatusCell("co2-1");
        Notifications seen;
        seen.watch(co2);

        table.cos(Json::parse(R"({"co2-1": {"av": 600, "comm_stat": false}})"));
        QCOMPARE(seen.count, 0);
        table.cos(Json::parse(R"({"co2-1": {"av": 650, "comm_stat": false}})"));
        QCOMPARE(seen.count, 1);
        QCOMPARE((*co2->value())["av"].get<int>(), 650);
        QCOMPARE(table.pointData("co2-1")["av"].get<int>(), 650);

        table.cos(Json::parse(R"({"ghost": {"av": 1}})"));
        table.cos(Json::parse(R"({"unit_manage": {}, "co2-1": {"av": 700}})"));
        QCOMPARE(seen.count, 1);
        QCOMPARE((*co2->value())["av"].get<int>(), 650);
        table.cos(Json());
        QCOMPARE(seen.count, 1);
    }

    void nullClearsOnlyValuePoints() {
        PointStatusTable table;
        table.createPointList(pointList());
        table.cos(Json::parse(R"({"co2-1": {"av": null}, "lamp": {"stat": null}})"));
        QVERIFY((*table.pointStatusCell("co2-1")->value())["av"].is_null());
        QVERIFY((*table.pointStatusCell("lamp")->value())["stat"] == "off");
        QVERIFY(table.pointData("lamp")["stat"] == "off");
    }

    // A status attribute the list did not have enters; names the status
    // model does not know stay out, however many arrive.
    void onlyStatusAttributesEnterThroughChanges() {
        PointStatusTable table;
        table.createPointList(pointList());
        const auto lamp = table.pointStatusCell("lamp");
        Notifications seen;
        seen.watch(lamp);
        Json flood = Json::object();
        for (int n = 0; n < 5000; ++n) {
            flood["attr" + std::to_string(n)] = n;
        }
        flood["temp"] = 21;
        table.cos(Json{{"lamp", flood}});
        QCOMPARE(seen.count, 1);
        QCOMPARE((*lamp->value())["temp"].get<int>(), 21);
        QVERIFY(!lamp->value()->contains("attr0"));
        QCOMPARE(table.pointData("lamp").size(), std::size_t(4));

        table.cos(Json::parse(R"({"lamp": {"brightness": 40}})"));
        QCOMPARE(seen.count, 1);
        QVERIFY(!table.pointData("lamp").contains("brightness"));
    }

    // The list read straight from its text keeps per point only what the
    // status model reads, in list order, whatever else the text holds.
    void listTextsBecomeRecords_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QByteArray>("first"); // the first point's attributes
        QTest::newRow("kept attributes only")
            << QByteArray(R"({"a": {"type": "Value", "name": "A", "av": 2, "zone": {"x": [1, {}]},
                "address": "1-1", "error": {"code": [3]}}, "b": {"name": "B"}})")
            << QStringList{"a", "b"}
            << QByteArray(R"({"type":"Value","name":"A","av":2,"error":{"code":[3]}})");
        QTest::newRow("points that are not objects are left out")
            << QByteArray(R"({"x": [1, [2]], "y": 5, "a": {"usage": "temp"}, "z": null})")
            << QStringList{"a"} << QByteArray(R"({"usage":"temp"})");
        QTest::newRow("a repeated id keeps its first place and record")
            << QByteArray(R"({"a": {"name": "one"}, "b": {}, "a": {"name": "two"}})")
            << QStringList{"a", "b"} << QByteArray(R"({"name":"one"})");
        QTest::newRow("a list that is not an object")
            << QByteArray(R"([{"a": {}}])") << QStringList{} << QByteArray();
        // The value of "result" is a string, so the rule for points that are not objects already
        // leaves this list empty.
        QTest::newRow("a refusal")
            << QByteArray(R"({"result": "NG"})") << QStringList{} << QByteArray();
    }
    void listTextsBecomeRecords() {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, ids);
        QFETCH(QByteArray, first);
        const std::optional<Json> records =
            PointListBuilder::parse(text, BoundedJsonBuilder::standardBudget);
        // A list without points still parses to a value; an empty optional is kept for text that
        // is refused.
        QVERIFY(records);
        PointStatusTable table;
        table.createPointList(*records);
        QCOMPARE(table.pointIdList(), ids);
        QCOMPARE(table.size(), std::size_t(ids.size()));
        if (!ids.isEmpty()) {
            // The comparison is made on dumped text, so the order of the kept attributes is
            // checked too.
            QCOMPARE(QString::fromStdString(JsonText::dump(table.pointData(ids.first()))),
                     QString::fromLatin1(first));
        }
        // The same list as a document gives the same table.
        PointStatusTable fromDocument;
        fromDocument.createPointList(Json::parse(text.toStdString()));
        if (Json::parse(text.toStdString()).is_object()) {
            QCOMPARE(fromDocument.pointIdList(), ids);
        }
    }

    // Malformed or over-deep text is refused; a list past the budget says so.
    void listTextsThatAreRefused() {
        // Starts as true to prove that the parser resets the flag when the text fails for another
        // reason.
        bool overBudget = true;
        QVERIFY(!PointListBuilder::parse(R"({"a": {"name": "A"})", 1 << 20, &overBudget));
        QVERIFY(!overBudget);
        // The nesting sits inside error, an attribute that is kept, so it cannot pass by being
        // skipped.
        const QByteArray deep =
            QByteArray(R"({"a": {"error": )") + QByteArray(200, '[') + QByteArray(200, ']') + "}}";
        QVERIFY(!PointListBuilder::parse(deep, 1 << 20, &overBudget));
        QByteArray many = "{";
        for (int n = 0; n < 20000; ++n) {
            many += "\"p" + QByteArray::number(n) + "\": {\"name\": \"a point of the list\"},";
        }
        // Each loop step leaves a trailing comma, which JSON allows only before another member.
        many += "\"end\": {}}";
        // The same 20,001 points pass with a budget of 4,194,304 and fail with 262,144, so nothing
        // but the budget can explain the refusal.
        QVERIFY(PointListBuilder::parse(many, 4 << 20, &overBudget));
        QVERIFY(!PointListBuilder::parse(many, 256 * 1024, &overBudget));
        QVERIFY(overBudget);
    }

    void newListReplacesCells() {
        PointStatusTable table;
        table.createPointList(pointList());
        const auto old = table.pointStatusCell("co2-1");
        table.createPointList(Json::parse(R"({"co2-1": {"type": "Value", "av": 1}})"));
        QVERIFY(table.pointStatusCell("co2-1") != old);
        QCOMPARE((*old->value())["av"].get<int>(), 600);
        QVERIFY(!table.contains("lamp"));
    }
};

QTEST_GUILESS_MAIN(TestPointStatus)
#include "tst_point_status.moc"
