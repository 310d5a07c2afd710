/*
 * Exercises SecretsFile on real files: entries go in and out through it, while the tests look past
 * it at the raw bytes, the names beside the file and the log. Content that is not a readable JSON
 * object is moved to a name ending in ".unreadable" before anything new is written. When no such
 * name is left, writing, reading and removing all fail and the content stays put. Tests plant bad
 * content with put() and check with contentOf() that it survived.
 */
#include "settings/secrets_file.h"
#include "state/console_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A secrets file in a temporary directory; console lines go to a log there.
struct Folder {
    // Must stand before file, whose initializer uses it; it is also destroyed after file.
    QTemporaryDir dir;
    SecretsFile file{dir.filePath("protected")};

    Folder() { ConsoleLog::setLogFile(dir.filePath("dashboard.log")); }
    // The log target is set through a static call and outlasts this object, so it is reset here,
    // before dir is deleted.
    ~Folder() { ConsoleLog::setLogFile(QString()); }

    QString path() const { return dir.filePath("protected/secrets.json"); }
    QStringList logLines() const {
        QFile log(dir.filePath("dashboard.log"));
        if (!log.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // Makes the directory first, as no write through SecretsFile need have happened yet. The bytes
    // are flushed when raw goes out of scope, so they are there once put() returns.
    void put(const QByteArray& content) const {
        QDir().mkpath(dir.filePath("protected"));
        QFile raw(path());
        QVERIFY(raw.open(QIODevice::WriteOnly));
        raw.write(content);
    }
    static QByteArray contentOf(const QString& path) {
        QFile raw(path);
        return raw.open(QIODevice::ReadOnly) ? raw.readAll() : QByteArray();
    }
};

} // namespace

class TestSecretsFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A file that cannot be read or parsed is kept aside, never replaced by
    // one holding only the new entry.
    void unreadableFileIsKeptAside_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("viaRead");
        QTest::newRow("garbage") << QByteArray("{\"PEM\": \"-----BEGIN") << false;
        QTest::newRow("array") << QByteArray("[\"PEM\"]") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("not UTF-8") << QByteArray("{\"PEM\": \"\xff\xfe\"}") << false;
        // Well-formed JSON whose value alone has 5 << 20 = 5242880 bytes, past 4 MiB = 4194304, so
        // only its size makes it unreadable.
        QTest::newRow("over 4 MiB")
            << QByteArray("{\"PEM\": \"") + QByteArray(5 << 20, 'a') + QByteArray("\"}") << false;
        // No write follows here: the read alone has to move the file aside.
        QTest::newRow("found by a read") << QByteArray("{\"CTRL\": ") << true;
    }
    void unreadableFileIsKeptAside() {
        QFETCH(QByteArray, content);
        QFETCH(bool, viaRead);
        Folder folder;
        folder.put(content);
        if (viaRead) {
            QVERIFY(!folder.file.read("CTRL"));
        } else {
            QVERIFY(folder.file.write("CTRL", "{}"));
        }
        const QString aside = folder.path() + ".unreadable";
        QCOMPARE(Folder::contentOf(aside), content);
        // A write started a fresh file with its own entry; after a read there is no file left, so
        // the key is absent.
        QCOMPARE(folder.file.read("CTRL"), viaRead ? std::nullopt : std::optional<QString>("{}"));
        const QStringList lines = folder.logLines();
        // The read just above adds no second line, because the bad file is already gone from its
        // place.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(folder.path()) && lines[0].contains(aside),
                 qPrintable(lines[0]));
    }

    void directoryInPlaceOfFileIsKeptAside() {
        Folder folder;
        QVERIFY(QDir().mkpath(folder.path()));
        QVERIFY(folder.file.write("PEM", "key"));
        QVERIFY(QFileInfo(folder.path() + ".unreadable").isDir());
        QCOMPARE(folder.file.read("PEM"), "key");
    }

    // Earlier files kept aside are not replaced either.
    void laterUnreadableFileTakesNextName() {
        Folder folder;
        folder.put("first");
        QVERIFY(folder.file.write("PEM", "key"));
        folder.put("second");
        QVERIFY(folder.file.write("PEM", "key"));
        QCOMPARE(Folder::contentOf(folder.path() + ".unreadable"), "first");
        QCOMPARE(Folder::contentOf(folder.path() + ".unreadable.2"), "second");
    }

    // With no name left to move it to, the file stays as it is and nothing is written.
    void fileThatCannotBeSetAsideIsNotWritten() {
        Folder folder;
        folder.put("first");
        QVERIFY(folder.file.write("PEM", "key"));
        // The write above took the plain .unreadable name; numbers 2 to 100 use up the others, 100
        // names in all.
        for (int number = 2; number <= 100; ++number) {
            QFile taken(folder.path() + ".unreadable." + QString::number(number));
            QVERIFY(taken.open(QIODevice::WriteOnly));
        }
        folder.put("second");
        QVERIFY(!folder.file.write("PEM", "other key"));
        QVERIFY(!folder.file.read("PEM"));
        // Removing from a missing file succeeds, but here the entry may still be in the unreadable
        // content, so it fails.
        QVERIFY(!folder.file.remove("PEM"));
        QCOMPARE(Folder::contentOf(folder.path()), "second");
        QVERIFY(folder.logLines().last().contains("nor set aside"));
    }

    // A value that would make the file too large to read back is refused;
    // what was stored stays readable and nothing is set aside.
    void writeThatCouldNotBeReadBackIsRefused() {
        Folder folder;
        QVERIFY(folder.file.write("PEM", "key"));
        QVERIFY(folder.file.write("unlock_passwd", "\"tulip\""));
        // The refusal has to come before the stored file is touched, as the reads below expect
        // both earlier entries.
        QVERIFY(!folder.file.write("CTRL", QString(5 * 1024 * 1024, 'n')));
        QCOMPARE(folder.file.read("PEM"), "key");
        QCOMPARE(folder.file.read("unlock_passwd"), "\"tulip\"");
        QVERIFY(!folder.file.read("CTRL"));
        QVERIFY(!QFileInfo::exists(folder.path() + ".unreadable"));
        QVERIFY(folder.logLines().last().contains("could not be read back"));
    }

    void removeKeepsOtherEntriesAndDropsEmptyFile() {
        Folder folder;
        QVERIFY(folder.file.remove("PEM")); // no file: nothing to do
        QVERIFY(folder.file.write("PEM", "key"));
        QVERIFY(folder.file.write("CTRL", "{}"));
        QVERIFY(folder.file.remove("PEM"));
        QVERIFY(folder.file.remove("PEM"));
        QVERIFY(!folder.file.read("PEM"));
        QCOMPARE(folder.file.read("CTRL"), "{}");
        QVERIFY(folder.file.remove("CTRL"));
        QVERIFY(!QFileInfo::exists(folder.path()));
        QVERIFY(folder.logLines().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSecretsFile)
#include "tst_secrets_file.moc"
