#include "fake_keychain_fixture.h"
#include "settings/protected_store.h"
#include "settings/secrets_file.h"
#include "state/console_log.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using Status = ProtectedStore::Keychain::Status;
using Backend = ProtectedStore::Backend;

Q_DECLARE_METATYPE(std::optional<ProtectedStore::Keychain::Status>)
Q_DECLARE_METATYPE(ProtectedStore::Backend)
Q_DECLARE_METATYPE(std::chrono::milliseconds)

namespace {

// A store deciding for itself, with a fake keychain and its fallback file in
// a temporary directory; console lines go to a log file there.
struct Harness {
    QTemporaryDir dir;
    std::shared_ptr<FakeKeychainState> keychain = std::make_shared<FakeKeychainState>();
    std::unique_ptr<ProtectedStore> store;

    Harness() {
        ConsoleLog::setLogFile(dir.filePath("dashboard.log"));
        store = std::make_unique<ProtectedStore>(FakeKeychain::over(keychain), secretsDir(),
                                                 Backend::Automatic);
    }
    ~Harness() { ConsoleLog::setLogFile(QString()); }

    QString secretsDir() const { return dir.filePath("protected"); }
    SecretsFile file() const { return SecretsFile(secretsDir()); }
    bool fileExists() const { return QFileInfo::exists(file().filePath()); }

    ProtectedStore::Entry read(const QString& key) { return QCoro::waitFor(store->read(key)); }
    bool write(const QString& key, const QString& value) {
        return QCoro::waitFor(store->write(key, value));
    }
};

} // namespace

class TestProtectedStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The first call decides for the life of the store; a keychain that is
    // slow while the PC boots still counts as there.
    void firstCallDecides_data() {
        QTest::addColumn<std::chrono::milliseconds>("answerTime");
        QTest::addColumn<std::optional<Status>>("failure");
        QTest::addColumn<Backend>("backend");
        QTest::newRow("answers at once") << 0ms << std::optional<Status>() << Backend::Keychain;
        QTest::newRow("answers after 6 s at boot")
            << std::chrono::milliseconds(6s) << std::optional<Status>() << Backend::Keychain;
        QTest::newRow("answers after 45 s at boot")
            << std::chrono::milliseconds(45s) << std::optional<Status>() << Backend::Keychain;
        QTest::newRow("never answers")
            << std::chrono::milliseconds(10min) << std::optional<Status>() << Backend::File;
        QTest::newRow("no service")
            << 0ms << std::optional<Status>(Status::NoService) << Backend::File;
        QTest::newRow("access denied")
            << 0ms << std::optional<Status>(Status::Failed) << Backend::Keychain;
    }
    void firstCallDecides() {
        QFETCH(std::chrono::milliseconds, answerTime);
        QFETCH(std::optional<Status>, failure);
        QFETCH(Backend, backend);
        Harness h;
        h.keychain->answerTime = answerTime;
        h.keychain->readFailure = failure;
        h.keychain->entries.insert("PEM", "kept key");
        const auto pem = h.read("PEM");
        QCOMPARE(h.store->backend(), backend);
        if (backend == Backend::Keychain) {
            QCOMPARE(pem.found(), !failure);
            QCOMPARE(pem.value, failure ? QString() : QString("kept key"));
            QVERIFY(!h.fileExists());
        } else {
            QVERIFY(!pem.found());
            QVERIFY(h.write("CTRL", "{}"));
            QCOMPARE(h.file().read("CTRL"), "{}");
            QVERIFY(!h.keychain->entries.contains("CTRL"));
        }
    }

    // Calls that overlap the deciding one wait for its outcome instead of
    // asking the keychain on their own.
    void overlappingCallsShareTheDecision() {
        Harness h;
        h.keychain->readFailure = Status::NoService;
        h.file().write("PEM", "key in file");
        h.file().write("CTRL", "{}");
        auto pem = h.store->read("PEM");
        auto ctrl = h.store->read("CTRL");
        auto unlock = h.store->write("unlock_passwd", "\"tulip\"");
        QCOMPARE(QCoro::waitFor(std::move(pem)).value, "key in file");
        QCOMPARE(QCoro::waitFor(std::move(ctrl)).value, "{}");
        QVERIFY(QCoro::waitFor(std::move(unlock)));
        QCOMPARE(h.keychain->calls, 1);
        QCOMPARE(h.file().read("unlock_passwd"), "\"tulip\"");
        h.read("PEM");
        QCOMPARE(h.keychain->calls, 1);
    }

    // Once the keychain is chosen, a later failure fails that call only:
    // nothing is read from or written to the file in its place.
    void laterFailureNeverSwitchesToFile_data() {
        QTest::addColumn<std::chrono::milliseconds>("answerTime");
        QTest::addColumn<std::optional<Status>>("failure");
        QTest::newRow("no service") << 0ms << std::optional<Status>(Status::NoService);
        QTest::newRow("no answer") << std::chrono::milliseconds(10min) << std::optional<Status>();
        QTest::newRow("access denied") << 0ms << std::optional<Status>(Status::Failed);
    }
    void laterFailureNeverSwitchesToFile() {
        QFETCH(std::chrono::milliseconds, answerTime);
        QFETCH(std::optional<Status>, failure);
        Harness h;
        h.keychain->entries.insert("PEM", "kept key");
        h.keychain->entries.insert("CTRL", "{\"AA\": {}}");
        QCOMPARE(h.read("PEM").value, "kept key");
        h.keychain->answerTime = answerTime;
        h.keychain->readFailure = failure;
        h.keychain->writeFailure = failure;
        QCOMPARE(h.read("CTRL").state, ProtectedStore::Entry::State::Failed);
        QVERIFY(!h.write("CTRL", "{}"));
        QCOMPARE(h.store->backend(), Backend::Keychain);
        QVERIFY(!h.fileExists());
        QCOMPARE(h.keychain->entries.value("CTRL"), "{\"AA\": {}}");
    }

    // Entries kept in the file while no keychain answered move into the
    // keychain when it is there; one it refuses stays in the file.
    void fileEntriesMoveIntoKeychain_data() {
        QTest::addColumn<bool>("keychainTakesThem");
        QTest::newRow("keychain takes them") << true;
        QTest::newRow("keychain refuses writes") << false;
    }
    void fileEntriesMoveIntoKeychain() {
        QFETCH(bool, keychainTakesThem);
        Harness h;
        h.file().write("PEM", "key in file");
        h.file().write("CTRL", "{}");
        if (!keychainTakesThem) {
            h.keychain->writeFailure = Status::Failed;
        }
        QCOMPARE(h.read("PEM").value, "key in file");
        QCOMPARE(h.store->backend(), Backend::Keychain);
        QCOMPARE(h.keychain->entries.contains("PEM"), keychainTakesThem);
        QCOMPARE(h.file().read("PEM").has_value(), !keychainTakesThem);
        QCOMPARE(h.file().read("CTRL"), "{}");
        QCOMPARE(h.read("CTRL").value, "{}");
        QCOMPARE(h.fileExists(), !keychainTakesThem); // the file goes with its last entry
        QCOMPARE(h.read("PEM").value, "key in file");
        QVERIFY(!h.read("unlock_passwd").found());
    }

    // A write to the keychain leaves no older copy behind in the file.
    void keychainWriteDropsFileCopy() {
        Harness h;
        h.keychain->entries.insert("PEM", "kept key");
        h.file().write("unlock_passwd", "\"old\"");
        h.file().write("CTRL.unreadable", "[1]");
        QVERIFY(h.write("unlock_passwd", "\"new\""));
        QCOMPARE(h.keychain->entries.value("unlock_passwd"), "\"new\"");
        QVERIFY(!h.file().read("unlock_passwd"));
        QCOMPARE(h.file().read("CTRL.unreadable"), "[1]");
        QCOMPARE(h.read("unlock_passwd").value, "\"new\"");
    }
};

QTEST_GUILESS_MAIN(TestProtectedStore)
#include "tst_protected_store.moc"
