/*
 * Runs the command that sets the unlock password and checks the stored text, the value read back
 * through the settings, and the refusals. The small fixture passes an optional password to the
 * command and reads the raw entry from the protected folder, so a test can compare the two forms.
 */
#include "installer_fixture.h"
#include "settings/secrets_file.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

struct Installer : InstallerFixture {
    int set(std::optional<QString> password) {
        return run(commands.setUnlockPassword(std::move(password)));
    }
    // Gives the text as it is in the store, still quoted and escaped; no value means there is no
    // such entry.
    std::optional<QString> stored() const {
        return SecretsFile(dir.filePath("protected")).read("unlock_passwd");
    }
};

} // namespace

// The installer replaces the installation's default unlock password.
class TestSetUnlockPassword : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void storesThePassword() {
        Installer installer;
        QCOMPARE(installer.set(QStringLiteral("lotus \"7\"")), InstallerCommands::Ready);
        // The entry is a JSON string: the outer quotes are part of it and the inner ones carry a
        // backslash. Reading it through the settings below undoes both.
        QCOMPARE(installer.stored(), QStringLiteral("\"lotus \\\"7\\\"\""));
        QCOMPARE(QCoro::waitFor(installer.access.localSettings().unlockPassword()),
                 QStringLiteral("lotus \"7\""));
        QVERIFY(!installer.out.contains("lotus"));
    }

    void refusesNoPassword_data() {
        QTest::addColumn<std::optional<QString>>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("end of input")
            << std::optional<QString>() << "standard input, which ended before a password line";
        QTest::newRow("empty line")
            << std::optional<QString>("") << "set-unlock-password refuses an empty password";
    }
    void refusesNoPassword() {
        QFETCH(std::optional<QString>, password);
        QFETCH(QString, message);
        Installer installer;
        QCOMPARE(installer.set(password), InstallerCommands::Usage);
        QVERIFY2(installer.err.contains(message), qPrintable(installer.err));
        // A refused password must not leave an entry, not even an empty one.
        QVERIFY(!installer.stored());
    }

    // A protected folder that cannot be made: exit 3, as provision.
    void reportsAStoreThatFails() {
        Installer installer;
        QFile blocker(installer.dir.filePath("protected"));
        // An empty file now holds the folder's name, so the folder cannot be created.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QCOMPARE(installer.set(QStringLiteral("lotus")), InstallerCommands::NotStored);
        QVERIFY(installer.err.contains("could not be stored"));
    }
};

QTEST_GUILESS_MAIN(TestSetUnlockPassword)
#include "tst_set_unlock_password.moc"
