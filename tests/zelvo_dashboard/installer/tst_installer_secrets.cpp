/*
 * Runs an installer's whole course against a simulated controller, then searches the files in the
 * data directory for the secrets used on the way. The search terms are both passwords and the
 * lines of the private key. They must be absent from every file but the secrets file and from the
 * printed text, and present in the secrets file, whose permissions are checked last.
 */
#include "app_context_fixture.h"
#include "installer_commands.h"
#include "qrc_writer.h"
#include "session_fixture.h"
#include "settings/secrets_file.h"
#include "sim_app.h"
#include "state/console_log.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Unusual enough not to turn up in a log or settings file by chance, as a common word might.
const QString controllerPassword = QStringLiteral("Vq7hT2pXw9Lk");
const QString unlockPassword = QStringLiteral("Ru4mZs8Ncq");

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lines between the PEM's first and last: the key itself.
QList<QByteArray> pemBody(const QString& pem) {
    // The key is searched line by line because a file may hold it with other line ends or with
    // escaped ones, where the whole text would not match. The marker lines are dropped, since they
    // are no secret.
    QList<QByteArray> lines = pem.toUtf8().split('\n');
    lines.removeIf(
        [](const QByteArray& line) { return line.isEmpty() || line.startsWith("-----"); });
    return lines;
}

} // namespace

class TestInstallerSecrets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        SessionFixture::setUpProcess();
        // The log is put inside the data directory, and before any command runs, so that the
        // search below covers what the commands log.
        ConsoleLog::setLogFile(testContext().dataDir() + "/dashboard.log");
    }

    // After provision, check --data and a settings save, the password, the
    // unlock password and the private key are in no file the program wrote
    // but the owner-only secrets file.
    void secretsOnlyInProtectedStore() {
        SessionFixture fixture;
        QVERIFY(fixture.startSim({"--user", "installer:" + controllerPassword + ":Admin"}));
        QTemporaryDir downloads;
        const auto qrc = QrcWriter::write(downloads.path(), fixture.sim().identity(), "127.0.0.1");
        QVERIFY(qrc);

        AppContext& access = testContext();
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        InstallerCommands commands(access, outStream, errStream);
        QCOMPARE(QCoro::waitFor(commands.provision(*qrc, {}, "installer", controllerPassword)),
                 int(InstallerCommands::Ready));
        // Asks for the data as well; the "Points:" in the output shows that this part really ran.
        const int checked = QCoro::waitFor(commands.check(true));
        outStream.flush();
        errStream.flush();
        QVERIFY2(checked == InstallerCommands::Ready, qPrintable(out + err));
        QVERIFY2(out.contains("Points:"), qPrintable(out));

        QVERIFY(QCoro::waitFor(access.localSettings().setUnlockPassword(unlockPassword)));
        // Ordinary settings are changed too, so that the search meets files saved after the
        // secrets were set.
        QCoro::waitFor(access.setTempUnit("F"));
        QCoro::waitFor(access.localSettings().setTimeFormat(12));
        QCoro::waitFor(access.setLang(QString("ES")));

        const QString pem = access.localSettings().privateKeyPem();
        QList<QByteArray> needles = pemBody(pem);
        // An empty or very short key would leave little to search for, and the test would pass
        // without proving anything.
        QVERIFY(needles.size() > 10);
        needles << controllerPassword.toUtf8() << unlockPassword.toUtf8();

        const QString dataDir = access.dataDir();
        const QString secretsPath = SecretsFile(dataDir + "/protected").filePath();
        QStringList checkedFiles;
        // Hidden and system files are included, so a leftover temporary or dot file is searched
        // like the rest.
        QDirIterator files(dataDir, QDir::Files | QDir::Hidden | QDir::System,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            // Only this one path is skipped; any other file in the protected folder is still
            // searched.
            if (path == secretsPath) {
                continue;
            }
            checkedFiles << QFileInfo(path).fileName();
            const QByteArray content = contentOf(path);
            for (const QByteArray& needle : std::as_const(needles)) {
                QVERIFY2(!content.contains(needle), qPrintable(path + " holds a secret"));
            }
        }
        // Proves that the walk came across the settings and the log, the two files where a secret
        // would most likely slip in.
        QVERIFY2(checkedFiles.contains("preferences.ini") && checkedFiles.contains("dashboard.log"),
                 qPrintable(checkedFiles.join(' ')));
        for (const QByteArray& needle : std::as_const(needles)) {
            QVERIFY(!out.toUtf8().contains(needle) && !err.toUtf8().contains(needle));
        }

        // The secrets are where they belong, and only its owner may read them.
        const QByteArray secrets = contentOf(secretsPath);
        // The counterpart of the search: each term is found here in the very form looked for
        // elsewhere, so its absence there means something.
        for (const QByteArray& needle : std::as_const(needles)) {
            QVERIFY(secrets.contains(needle));
        }
        // Qt also reports what the current user may do in separate flags. The mask leaves only
        // owner, group and others, so the comparison is exact.
        const auto anyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                            QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFileInfo(secretsPath).permissions() & anyone,
                 QFile::ReadOwner | QFile::WriteOwner);
        // A folder needs the execute bit to be entered, so its owner has one right more than on
        // the file.
        QCOMPARE(QFileInfo(dataDir + "/protected").permissions() & anyone,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

QTEST_GUILESS_MAIN(TestInstallerSecrets)
#include "tst_installer_secrets.moc"
