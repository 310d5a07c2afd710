#include "link/qrc_file_reader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

QByteArray registration(const char* json) {
    return QByteArray(json).toBase64();
}

} // namespace

class TestQrcFileReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
        writeFile(dir.filePath("upper.QRC"),
                  registration(R"({"model": "MX1", "mac_addr": "CC:00:00:00:00:01"})"));
        writeFile(dir.filePath("nomac.qrc"), registration(R"({"model": "MX1"})"));
        writeFile(dir.filePath("broken.qrc"), "not base64 at all!");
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
        QVERIFY(lobby ==
                Json::parse(
                    R"({"model": "MX2", "macaddr": "00:00:00:00:01:02", "name": "Lobby again"})"));
        const Json& cloud = found["AA:00:00:00:00:01"];
        QVERIFY(cloud["cloud"] == true);
        QVERIFY(cloud["url"] == "wss://r/ws");
    }

    void everyModelWithoutTargets() {
        QTemporaryDir dir;
        writeFile(dir.filePath("home.qrc"),
                  registration(R"({"model": "HM1", "mac_addr": "BB:00:00:00:00:01"})"));
        QCOMPARE(QCoro::waitFor(QrcFileReader({}, dir.path()).getList()).size(), size_t(1));
    }

    void missingFolderGivesEmptyList() {
        QVERIFY(QCoro::waitFor(QrcFileReader({}, QString()).getList()).empty());
        QVERIFY(QCoro::waitFor(QrcFileReader({}, "/nonexistent/folder").getList()).empty());
    }
};

QTEST_GUILESS_MAIN(TestQrcFileReader)
#include "tst_qrc_file_reader.moc"
