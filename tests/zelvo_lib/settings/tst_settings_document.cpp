/*
 * Checks that SettingsDocument reads loosely typed JSON as typed values, and that it can be built
 * from a named cell in a CellDirectory. Most tests parse a literal and wrap it directly; the last
 * goes through the directory. A value of the wrong type is expected to read as absent or empty.
 */
#include "settings/settings_document.h"
#include "state/cell_directory.h"

#include <QTest>

class TestSettingsDocument : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void size_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<double>("size");
        QTest::newRow("digits") << R"({"size": "5200"})" << 5200.0;
        QTest::newRow("number") << R"({"size": 5200})" << 5200.0;
        // The expected -1.0 means no size: the test reads size().value_or(-1.0), so a zero counts
        // as absent, just like text that is not a number.
        QTest::newRow("zero") << R"({"size": "0"})" << -1.0;
        QTest::newRow("empty") << R"({"size": ""})" << -1.0;
        QTest::newRow("not a number") << R"({"size": "big"})" << -1.0;
        QTest::newRow("wrong type") << R"({"size": [5200]})" << -1.0;
        QTest::newRow("absent") << R"({})" << -1.0;
    }
    void size() {
        QFETCH(QString, json);
        QFETCH(double, size);
        const SettingsDocument document(Json::parse(json.toStdString()));
        QCOMPARE(document.size().value_or(-1.0), size);
    }

    void typedReads() {
        const SettingsDocument document(Json::parse(R"({
            "meter": ["em-1", 7, "em-2", null], "wc_meter": "em-3", "eui_period": "-1",
            "good": 225, "eui_rating_threshold": {"excellent": 142}, "name": 5})"));
        // A list keeps its text elements in order and drops 7 and null. A lone string, as under
        // "wc_meter", does not become a list of one.
        QCOMPARE(document.list("meter"), (QStringList{"em-1", "em-2"}));
        QVERIFY(document.list("wc_meter").isEmpty());
        QVERIFY(document.list("wr_meter").isEmpty());
        // The fallback 99 differs from both expected numbers, so an absent value cannot pass for a
        // read one.
        QCOMPARE(document.number("eui_period").value_or(99), -1);
        QCOMPARE(document.number("good").value_or(99), 225);
        QVERIFY(!document.number("meter"));
        // Past an int: absent, not wrapped round.
        const SettingsDocument huge(Json::parse(R"({"a": 2147483648, "b": -9223372036854775807,
            "c": "2147483648", "d": 2147483647})"));
        QVERIFY(!huge.number("a") && !huge.number("b") && !huge.number("c"));
        QCOMPARE(huge.number("d").value_or(0), 2147483647);
        QVERIFY(!document.text("name"));
        QCOMPARE(document.object("eui_rating_threshold")["excellent"].get<int>(), 142);
        QVERIFY(document.object("meter").empty());
        QVERIFY(SettingsDocument(Json::array({1, 2})).isEmpty());
    }

    void fromCell() {
        CellDirectory cells;
        QVERIFY(!SettingsDocument::fromCell(cells, "energySettings"));
        cells.publish("energySettings", Json::parse(R"({"meter": ["em-1"]})"));
        const auto document = SettingsDocument::fromCell(cells, "energySettings");
        QVERIFY(document);
        QCOMPARE(document->list("meter"), QStringList{"em-1"});
        // A cell that holds a null snapshot still gives a document, an empty one; a name without a
        // cell gives none.
        cells.set("waterSettings", StateCell<JsonSnapshot>::of(nullptr));
        QVERIFY(SettingsDocument::fromCell(cells, "waterSettings")->isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSettingsDocument)
#include "tst_settings_document.moc"
