/*
 * Checks the table of display texts: whether the shipped asset is complete, how a language code is
 * chosen, how a key is looked up and what remains when no table can be read. Cases that need
 * particular content write JSON into a temporary directory and build a StringTable on that path.
 * Loading is asynchronous, so the tests block on it with QCoro::waitFor before they look anything
 * up. A text that is not found comes back as its own key, and the fallback cases compare against
 * that.
 */
#include "state/string_table.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The file name is fixed, so a second call with the same directory overwrites the first table;
// loadsOnlyOnce() relies on this. The file is closed when the function returns, so the content is
// on disk before a StringTable opens the path. A failed or short write aborts the test program.
QString writeTable(const QTemporaryDir& dir, const QByteArray& content) {
    const QString path = dir.filePath("table.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        qFatal("cannot write the test table");
    }
    return path;
}

} // namespace

class TestStringTable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shippedTableIsComplete() {
        StringTable table;
        QVERIFY(QCoro::waitFor(table.loadStringTable()));
        QFile file(QString(StringTable::defaultAssetPath));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The asset is parsed a second time here because the checks need the raw objects with
        // their keys and sizes, not single lookups.
        const auto json = JsonText::parse(file.readAll());
        QVERIFY(json && json->is_object());
        const Json& english = (*json)["EN"];
        QVERIFY(english.is_object());
        // English is the reference for the other languages. The lower bound keeps the loops below
        // from passing on a nearly empty table.
        QVERIFY(english.size() > 50);
        for (const auto& [code, name] : StringTable::languageNames()) {
            const auto language = json->find(code.toStdString());
            QVERIFY2(language != json->end() && language->is_object(), qPrintable(code));
            for (const auto& [key, text] : english.items()) {
                const auto translated = JsonValue::text(*language, key);
                QVERIFY2(translated && !translated->trimmed().isEmpty(),
                         qPrintable(code + " lacks " + QString::fromStdString(key)));
            }
            // Each English key was found above, so an equal size also rules out keys that exist
            // only in this language.
            QCOMPARE(language->size(), english.size());
        }
    }

    void setLangChoosesCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("absent");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("ja") << "ja" << false << "JP";
        QTest::newRow("zh") << "zh" << false << "CH";
        QTest::newRow("pt") << "pt" << false << "BR";
        QTest::newRow("th") << "th" << false << "THAI";
        QTest::newRow("id") << "id" << false << "BAH";
        QTest::newRow("fr") << "fr" << false << "EN";
        QTest::newRow("en") << "en" << false << "EN";
        QTest::newRow("TW kept") << "TW" << false << "TW";
        QTest::newRow("HK kept") << "HK" << false << "HK";
        // Codes are matched with their case: "JP" is a code of the table, but "jp" is unknown and
        // falls back to English, as "fr" does.
        QTest::newRow("lower-case code") << "jp" << false << "EN";
        QTest::newRow("absent") << "" << true << "EN";
    }
    void setLangChoosesCode() {
        QFETCH(QString, code);
        QFETCH(bool, absent);
        QFETCH(QString, chosen);
        StringTable table;
        // Starting from another language makes the rows that expect "EN" prove a real switch and
        // not a value left from construction.
        table.setLang(QStringLiteral("VN"));
        QCOMPARE(table.setLang(absent ? std::nullopt : std::optional<QString>(code)), chosen);
        QCOMPARE(table.lang(), chosen);
    }

    void lookups() {
        QTemporaryDir dir;
        StringTable table(writeTable(
            dir, R"({"EN": {"ok": "OK", "only_en": "English only"}, "JP": {"ok": "了解"}})"));
        QVERIFY(QCoro::waitFor(table.loadStringTable()));
        QCOMPARE(table.get("ok"), "OK");
        table.setLang(QStringLiteral("JP"));
        QCOMPARE(table.get("ok"), "了解");
        QCOMPARE(table.get("only_en"), "only_en"); // never borrowed from another language
        table.setLang(QStringLiteral("ES"));       // no member at all
        QCOMPARE(table.get("ok"), "ok");

        // None of the unit texts is in the JSON above, and the current language has no member
        // there at all, so they come from the table's own code and the chosen unit.
        QCOMPARE(table.get("DEG"), "°C");
        QCOMPARE(table.setTempUnit("F"), "F");
        QCOMPARE(table.get("DEG"), "°F");
        // An unknown unit does not keep the previous "F" but goes back to Celsius, and the return
        // value tells the caller which unit is now in force.
        QCOMPARE(table.setTempUnit("K"), "C");
        QCOMPARE(table.get("DEG"), "°C");
        QCOMPARE(table.get("m2"), "m²");
        QCOMPARE(table.get("ft2"), "ft²");
    }

    void loadsOnlyOnce() {
        QTemporaryDir dir;
        const QString path = writeTable(dir, R"({"EN": {"ok": "first"}})");
        StringTable table(path);
        QVERIFY(QCoro::waitFor(table.loadStringTable()));
        // The same path now holds other content. The second load still reports success but must
        // not read it, so the lookup gives "first".
        writeTable(dir, R"({"EN": {"ok": "second"}})");
        QVERIFY(QCoro::waitFor(table.loadStringTable()));
        QCOMPARE(table.get("ok"), "first");
    }

    void unreadableTableLeavesKeys_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing file") << QByteArray() << false;
        QTest::newRow("not json") << QByteArray("{\"EN\": ") << true;
        // This is valid JSON, but the top level has to be an object keyed by language code.
        QTest::newRow("array") << QByteArray("[]") << true;
    }
    void unreadableTableLeavesKeys() {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        QTemporaryDir dir;
        StringTable table(exists ? writeTable(dir, content) : dir.filePath("none.json"));
        QVERIFY(!QCoro::waitFor(table.loadStringTable()));
        QVERIFY(!table.isLoaded());
        QCOMPARE(table.get("ok"), "ok");
        // Units still work after a failed load, while ordinary texts show their keys.
        QCOMPARE(table.get("DEG"), "°C");
    }
};

QTEST_GUILESS_MAIN(TestStringTable)
#include "tst_string_table.moc"
