/*
 * Runs QrcFileReader over registration files made on the spot: base64 text holding one JSON
 * object. The folder tests fill a temporary directory, wait for getList() and look into the
 * result, a JSON object keyed by controller address. The address tests skip the folder and hand
 * one encoded record straight to decode(), which gives no record for a file to be skipped. The log
 * test also redirects ConsoleLog for the length of one read.
 */
#include "link/qrc_file_reader.h"
#include "state/console_log.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A failed or short write ends the whole test program through qFatal, because a QVERIFY here would
// leave only this helper and let the test go on with a missing file. The QFile destructor closes
// the file on return, so the reader finds the full content.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

QByteArray registration(const QByteArray& json) {
    return json.toBase64();
}

} // namespace

class TestQrcFileReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Of all the files below, two records remain: MX2 from a.qrc and b.qrc, which share an
    // address, and MX4 from c.qrc. The rest differ from a good file in one respect each, such as
    // model, suffix, address, encoding or size.
    void readsFolder() {
        QTemporaryDir dir;
        writeFile(
            dir.filePath("a.qrc"),
            registration("{\"model\": \"MX2\", \"version\": \"2.1\", \"mac_addr\": "
                         "\"00:00:00:00:01:02\", \"name\": \"Lobby\", \"ip_addr\": \"10.0.0.5\", "
                         "\"nbx_connect\": true, \"nbx_url\": \"wss://relay.example/ws\"}"));
        // Listed after a.qrc: replaces the record for the same controller.
        writeFile(
            dir.filePath("b.qrc"),
            registration(
                R"({"model": "MX2", "mac_addr": "00:00:00:00:01:02", "name": "Lobby again"})"));
        writeFile(dir.filePath("c.qrc"),
                  registration("{\"model\": \"MX4\", \"mac_addr\": \"AA:00:00:00:00:01\", "
                               "\"nbx_connect\": true, \"nbx_url\": \"wss://r/ws\"}"));
        writeFile(dir.filePath("home.qrc"),
                  registration(R"({"model": "HM1", "mac_addr": "BB:00:00:00:00:01"})"));
        // MX1 is a wanted model and the record is complete, so the capital suffix alone keeps this
        // file out of the count.
        writeFile(dir.filePath("upper.QRC"),
                  registration(R"({"model": "MX1", "mac_addr": "CC:00:00:00:00:01"})"));
        writeFile(dir.filePath("nomac.qrc"), registration(R"({"model": "MX1"})"));
        writeFile(dir.filePath("broken.qrc"), "not base64 at all!");
        // The record is as good as the others; the newline after the base64 text is enough to have
        // it dropped.
        writeFile(dir.filePath("lines.qrc"),
                  registration(R"({"model": "MX1", "mac_addr": "DD:00:00:00:00:01"})") + "\n");
        writeFile(dir.filePath("notjson.qrc"), QByteArray("hello").toBase64());
        writeFile(dir.filePath("big.qrc"), QByteArray(QrcFileReader::maxFileBytes + 4, 'A'));
        QVERIFY(QFile::link(dir.filePath("c.qrc"), dir.filePath("link.qrc")));
        QDir(dir.path()).mkdir("folder.qrc");

        const QrcFileReader reader({"MX1", "MX2", "MX4"}, dir.path());
        const Json found = QCoro::waitFor(reader.getList());
        QCOMPARE(found.size(), size_t(2));

        const Json& lobby = found["00:00:00:00:01:02"];
        // The whole object is compared, so b.qrc must replace the earlier record and not merge
        // with it: version, ipaddr, cloud and url from a.qrc have to be gone. It also shows
        // mac_addr being stored as macaddr.
        QVERIFY(lobby ==
                Json::parse(
                    R"({"model": "MX2", "macaddr": "00:00:00:00:01:02", "name": "Lobby again"})"));
        // nbx_connect and nbx_url from the file come out as cloud and url.
        const Json& cloud = found["AA:00:00:00:00:01"];
        QVERIFY(cloud["cloud"] == true);
        QVERIFY(cloud["url"] == "wss://r/ws");
    }

    void everyModelWithoutTargets() {
        QTemporaryDir dir;
        writeFile(dir.filePath("home.qrc"),
                  registration(R"({"model": "HM1", "mac_addr": "BB:00:00:00:00:01"})"));
        // An empty model list means no filter: the HM1 record that readsFolder() loses is kept
        // here.
        QCOMPARE(QCoro::waitFor(QrcFileReader({}, dir.path()).getList()).size(), size_t(1));
    }

    // The address becomes part of the connection's URL: only an address passes.
    void ipAddress_data() {
        QTest::addColumn<QByteArray>("member"); // the ip_addr member as JSON
        QTest::addColumn<QString>("stored");    // "skipped": the file is not read
        QTest::newRow("dotted") << QByteArray("\"10.0.0.5\"") << "10.0.0.5";
        QTest::newRow("edges") << QByteArray("\"255.0.0.0\"") << "255.0.0.0";
        QTest::newRow("ipv6") << QByteArray("\"2001:db8::5\"") << "2001:db8::5";
        QTest::newRow("ipv6 loopback") << QByteArray("\"::1\"") << "::1";
        // A number is treated as if the member were missing: the record is accepted without
        // ipaddr. An empty text, in the last row, is a value that is no address and drops the
        // record.
        QTest::newRow("not text counts as absent") << QByteArray("5") << "";
        QTest::newRow("host, port and path") << QByteArray("\"evil.host:80/#\"") << "skipped";
        QTest::newRow("host name") << QByteArray("\"controller.local\"") << "skipped";
        QTest::newRow("with port") << QByteArray("\"10.0.0.5:80\"") << "skipped";
        QTest::newRow("with path") << QByteArray("\"10.0.0.5/x\"") << "skipped";
        QTest::newRow("with user") << QByteArray("\"a@10.0.0.5\"") << "skipped";
        QTest::newRow("short form") << QByteArray("\"10.5\"") << "skipped";
        QTest::newRow("leading zero") << QByteArray("\"010.0.0.5\"") << "skipped";
        QTest::newRow("hex part") << QByteArray("\"0x7f.0.0.1\"") << "skipped";
        QTest::newRow("part over 255") << QByteArray("\"10.0.0.256\"") << "skipped";
        QTest::newRow("five parts") << QByteArray("\"10.0.0.5.6\"") << "skipped";
        QTest::newRow("spaces") << QByteArray("\" 10.0.0.5\"") << "skipped";
        QTest::newRow("bracketed ipv6") << QByteArray("\"[::1]\"") << "skipped";
        QTest::newRow("ipv6 zone") << QByteArray("\"fe80::1%eth0\"") << "skipped";
        QTest::newRow("ipv6 and port") << QByteArray("\"[::1]:80\"") << "skipped";
        QTest::newRow("empty") << QByteArray("\"\"") << "skipped";
    }
    void ipAddress() {
        QFETCH(QByteArray, member);
        QFETCH(QString, stored);
        // The member is pasted in as raw JSON, which is why text rows carry their own quotes: the
        // row with 5 ends in "ip_addr": 5}.
        const auto record = QrcFileReader({}).decode(registration(QByteArray(
            R"({"model": "MX2", "mac_addr": "AA:00:00:00:00:01", "ip_addr": )" + member + "}")));
        QCOMPARE(record.has_value(), stored != "skipped");
        if (record) {
            QCOMPARE(QString::fromStdString(record->value("ipaddr", std::string())), stored);
        }
    }

    void fileWithBadAddressIsSkippedWithOneLine() {
        QTemporaryDir dir;
        writeFile(dir.filePath("good.qrc"),
                  registration(R"({"model": "MX2", "mac_addr": "AA", "ip_addr": "10.0.0.5"})"));
        writeFile(
            dir.filePath("evil.qrc"),
            registration(
                "{\"model\": \"MX2\", \"mac_addr\": \"BB\", \"ip_addr\": \"evil.host:80/#\"}"));
        const QString log = dir.filePath("console.log");
        // The log lies in the folder being read, but its name does not end in .qrc, so it adds no
        // record and no second error line.
        ConsoleLog::setLogFile(log);
        const Json found = QCoro::waitFor(QrcFileReader({}, dir.path()).getList());
        // Logging is put back before the first comparison, since a failed QCOMPARE returns at once
        // and would leave the log pointing into a deleted folder.
        ConsoleLog::setLogFile(QString());
        QCOMPARE(found.size(), size_t(1));
        QVERIFY(found.contains("AA"));
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Comparing the whole file proves that good.qrc logs nothing and that the message names
        // the file without repeating the refused address.
        QCOMPARE(file.readAll(), QByteArray("ERR: registration file skipped: evil.qrc\n"));
    }

    void missingFolderGivesEmptyList() {
        QVERIFY(QCoro::waitFor(QrcFileReader({}, QString()).getList()).empty());
        QVERIFY(QCoro::waitFor(QrcFileReader({}, "/nonexistent/folder").getList()).empty());
    }
};

// The main without a GUI still creates a QCoreApplication, whose event loop QCoro::waitFor()
// needs.
QTEST_GUILESS_MAIN(TestQrcFileReader)
#include "tst_qrc_file_reader.moc"
