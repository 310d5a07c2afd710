#include "crypto/rsa_key.h"
#include "fake_keychain_fixture.h"
#include "settings/local_settings.h"
#include "settings/preferences_store.h"
#include "settings/protected_store.h"
#include "settings/secrets_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One PC's stores in a temporary data directory, the way the program lays
// them out, with the file-backed protected store or a fake keychain.
struct Stores {
    QTemporaryDir dir;

    QString preferencesPath() const { return dir.filePath("preferences.ini"); }
    QString secretsDir() const { return dir.filePath("protected"); }
    bool secretsFileExists() const {
        return QFileInfo::exists(SecretsFile(secretsDir()).filePath());
    }

    std::unique_ptr<LocalSettings> open(std::shared_ptr<FakeKeychainState> keychain = {}) const {
        auto secrets =
            keychain ? std::make_unique<ProtectedStore>(FakeKeychain::over(keychain), secretsDir(),
                                                        ProtectedStore::Backend::Automatic)
                     : std::make_unique<ProtectedStore>(QStringLiteral("test"), secretsDir(),
                                                        ProtectedStore::Backend::File);
        return std::make_unique<LocalSettings>(
            std::make_unique<PreferencesStore>(preferencesPath()), std::move(secrets));
    }
    std::unique_ptr<LocalSettings> loaded(std::shared_ptr<FakeKeychainState> keychain = {}) const {
        auto settings = open(std::move(keychain));
        QCoro::waitFor(settings->init());
        return settings;
    }
    std::optional<QString> secret(const QString& key) const {
        return SecretsFile(secretsDir()).read(key);
    }
    void putSecret(const QString& key, const QString& value) const {
        SecretsFile(secretsDir()).write(key, value);
    }
    QVariant preference(const QString& key) const {
        return QSettings(preferencesPath(), QSettings::IniFormat).value(key);
    }
    void putPreference(const QString& key, const QVariant& value) const {
        QSettings settings(preferencesPath(), QSettings::IniFormat);
        settings.setValue(key, value);
    }
};

// A small key made once: the stored-key paths need any valid key.
const QString& testPem() {
    static const QString pem = [] {
        const auto key = RsaKey::generate(1024, 65537);
        return key ? key->privateKeyPem() : QString();
    }();
    return pem;
}

Json record(std::initializer_list<std::pair<const std::string, Json>> members) {
    Json result = Json::object();
    for (const auto& [key, value] : members) {
        result[key] = value;
    }
    return result;
}

} // namespace

Q_DECLARE_METATYPE(Json)

class TestLocalSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstStartOnCleanPc() {
        Stores stores;
        auto settings = stores.loaded();
        QVERIFY(settings->isLoaded());
        const auto key = RsaKey::fromPrivatePem(settings->privateKeyPem().toUtf8());
        QVERIFY(key);
        QCOMPARE(key->bits(), 2048);
        QVERIFY(settings->privateKeyPem().startsWith("-----BEGIN RSA PRIVATE KEY-----\n"));
        QCOMPARE(stores.secret("PEM"), settings->privateKeyPem());
        QVERIFY(!stores.preference("PEM").isValid()); // never in the preferences file
        QVERIFY(settings->controllers().empty());
        QCOMPARE(settings->timeFormat(), 24);
        QCOMPARE(settings->tempUnit(), "C");
        QVERIFY(!settings->lang());
        QVERIFY(!settings->selectedControllerInfo());
    }

    void keptKeyIsReused() {
        Stores stores;
        stores.putSecret("PEM", testPem());
        QCOMPARE(stores.loaded()->privateKeyPem(), testPem());
    }

    void initReadsStoresOnce() {
        Stores stores;
        stores.putSecret("PEM", testPem());
        stores.putPreference("LANG", "JP");
        auto settings = stores.open();
        QCoro::waitFor(settings->init());
        stores.putPreference("LANG", "ES");
        QCoro::waitFor(settings->init());
        QCOMPARE(settings->lang(), "JP");
    }

    // Secrets an older program left in the preferences move into the
    // protected store when first read and leave the preferences file.
    void legacySecretsMoveIntoProtectedStore() {
        Stores stores;
        const QString ctrl = R"({"00:11:22:33:44:55": {"macaddr": "00:11:22:33:44:55"}})";
        stores.putPreference("PEM", testPem());
        stores.putPreference("CTRL", ctrl);
        stores.putPreference("unlock_passwd", "\"lotus\"");
        stores.putPreference("LANG", "JP");
        auto settings = stores.loaded();
        QCOMPARE(settings->privateKeyPem(), testPem());
        QVERIFY(settings->controllers().contains("00:11:22:33:44:55"));
        QCOMPARE(QCoro::waitFor(settings->unlockPassword()), "lotus");
        QCOMPARE(stores.secret("PEM"), testPem());
        QCOMPARE(stores.secret("CTRL"), ctrl);
        QCOMPARE(stores.secret("unlock_passwd"), "\"lotus\"");
        QFile ini(stores.preferencesPath());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray left = ini.readAll();
        QVERIFY2(!left.contains("PEM") && !left.contains("CTRL") && !left.contains("unlock") &&
                     !left.contains("lotus"),
                 left.constData());
        QCOMPARE(stores.preference("LANG").toString(), "JP");
        QCOMPARE(stores.loaded()->privateKeyPem(), testPem());
    }

    // The protected copy is the one this program wrote; the older one goes.
    void protectedCopyWinsOverLegacyOne() {
        Stores stores;
        stores.putSecret("PEM", testPem());
        stores.putSecret("unlock_passwd", "\"orchid\"");
        stores.putPreference("unlock_passwd", "\"lotus\"");
        auto settings = stores.loaded();
        QCOMPARE(QCoro::waitFor(settings->unlockPassword()), "orchid");
        QVERIFY(!stores.preference("unlock_passwd").isValid());
        QCOMPARE(stores.secret("unlock_passwd"), "\"orchid\"");
    }

    // A legacy secret the protected store cannot take stays where it is.
    void legacySecretsStayWhenProtectedStoreFails() {
        Stores stores;
        QFile blocker(stores.secretsDir());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        stores.putPreference("PEM", testPem());
        stores.putPreference("unlock_passwd", "\"lotus\"");
        auto settings = stores.loaded();
        QCOMPARE(settings->privateKeyPem(), testPem());
        QCOMPARE(QCoro::waitFor(settings->unlockPassword()), "lotus");
        QCOMPARE(stores.preference("PEM").toString(), testPem());
        QCOMPARE(stores.preference("unlock_passwd").toString(), "\"lotus\"");
    }

    // A keychain that is slow while the PC boots still holds the key and the
    // controllers: the display starts with both, and nothing goes to the file.
    void slowKeychainAtBootKeepsKeyAndController() {
        Stores stores;
        auto keychain = std::make_shared<FakeKeychainState>();
        keychain->entries.insert("PEM", testPem());
        keychain->entries.insert("CTRL", R"({"AA": {"macaddr": "AA", "name": "Hall"}})");
        keychain->answerTime = std::chrono::seconds(6);
        stores.putPreference("SELECTED", "AA");
        auto settings = stores.loaded(keychain);
        QCOMPARE(settings->privateKeyPem(), testPem());
        const auto info = settings->selectedControllerInfo();
        QVERIFY(info);
        QCOMPARE(JsonValue::text(*info, "name").value_or(""), "Hall");
        QCOMPARE(keychain->entries.value("PEM"), testPem());
        QVERIFY(!stores.secretsFileExists());
    }

    // A read that fails is not an absent entry: the stored key and
    // controllers are not written over.
    void failedReadsKeepStoredSecrets() {
        Stores stores;
        auto keychain = std::make_shared<FakeKeychainState>();
        const QString ctrl = R"({"AA": {"macaddr": "AA"}})";
        keychain->entries.insert("PEM", testPem());
        keychain->entries.insert("CTRL", ctrl);
        keychain->readFailure = ProtectedStore::Keychain::Status::Failed;
        auto settings = stores.loaded(keychain);
        QVERIFY(RsaKey::fromPrivatePem(settings->privateKeyPem().toUtf8()));
        QVERIFY(settings->controllers().empty());
        QCoro::waitFor(settings->updateControllerInfo(record({{"macaddr", "BB"}})));
        QVERIFY(!QCoro::waitFor(settings->storeController(record({{"macaddr", "BB"}}), "u", "p")));
        QCOMPARE(keychain->entries.value("PEM"), testPem());
        QCOMPARE(keychain->entries.value("CTRL"), ctrl);
        QCOMPARE(keychain->entries.size(), 2);
        QVERIFY(!stores.secretsFileExists());
    }

    // The initial unlock password goes in only where none is stored; a
    // keychain that cannot be read may hold one, which it must not lose.
    void initialUnlockPasswordOnlyWhenAbsent() {
        Stores fresh;
        fresh.putSecret("PEM", testPem());
        auto settings = fresh.loaded();
        QVERIFY(QCoro::waitFor(settings->initUnlockPassword("tulip")));
        QCOMPARE(QCoro::waitFor(settings->unlockPassword()), "tulip");
        QVERIFY(!QCoro::waitFor(settings->initUnlockPassword("rose")));
        QCOMPARE(fresh.secret("unlock_passwd"), "\"tulip\"");

        Stores failing;
        auto keychain = std::make_shared<FakeKeychainState>();
        keychain->entries.insert("unlock_passwd", "\"lotus\"");
        keychain->readFailure = ProtectedStore::Keychain::Status::Failed;
        auto unreadable = failing.loaded(keychain);
        QVERIFY(!QCoro::waitFor(unreadable->initUnlockPassword("tulip")));
        QCOMPARE(keychain->entries.value("unlock_passwd"), "\"lotus\"");
    }

    // What provision relies on: the record, its selection and its login
    // reach both stores, or the call says they did not.
    void storeControllerReportsWhatReachedTheStores_data() {
        QTest::addColumn<QString>("blocked");
        QTest::newRow("nothing blocked") << QString();
        QTest::newRow("protected store blocked") << "protected";
        QTest::newRow("preferences blocked") << "preferences.ini";
    }
    void storeControllerReportsWhatReachedTheStores() {
        QFETCH(QString, blocked);
        Stores stores;
        stores.putSecret("PEM", testPem());
        stores.putSecret("CTRL", R"({"AA": {"macaddr": "AA", "name": "Hall", "passwd": "old"}})");
        auto settings = stores.loaded();
        if (!blocked.isEmpty()) {
            // A directory where a file should be and a file where a directory
            // should be fail the write even for root.
            const QString path = stores.dir.filePath(blocked);
            QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path);
            if (blocked == "protected") {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
            } else {
                QVERIFY(QDir().mkpath(path));
            }
        }
        const bool stored = QCoro::waitFor(settings->storeController(
            record({{"macaddr", "AA"}, {"ipaddr", "10.0.0.9"}}), "admin", "s3cret"));
        QCOMPARE(stored, blocked.isEmpty());
        if (stored) {
            const auto info = stores.loaded()->selectedControllerInfo();
            QVERIFY(info);
            QCOMPARE(JsonValue::text(*info, "name").value_or(""), "Hall");
            QCOMPARE(JsonValue::text(*info, "ipaddr").value_or(""), "10.0.0.9");
            QCOMPARE(JsonValue::text(*info, "user").value_or(""), "admin");
            QCOMPARE(JsonValue::text(*info, "passwd").value_or(""), "s3cret");
        }
        QVERIFY(!QCoro::waitFor(settings->storeController(record({{"name", "no mac"}}), "a", "b")));
    }

    void unreadableValuesAreKeptAndReplaced() {
        Stores stores;
        stores.putSecret("PEM", "not a key");
        stores.putSecret("CTRL", "[1, 2]");
        auto settings = stores.loaded();
        QVERIFY(settings->isLoaded());
        QVERIFY(RsaKey::fromPrivatePem(settings->privateKeyPem().toUtf8()));
        QVERIFY(settings->controllers().is_object() && settings->controllers().empty());
        QCOMPARE(stores.secret("PEM.unreadable"), "not a key");
        QCOMPARE(stores.secret("CTRL.unreadable"), "[1, 2]");
        QCOMPARE(stores.secret("PEM"), settings->privateKeyPem());
    }

    void secretsFileIsOwnerOnly() {
        Stores stores;
        stores.putSecret("PEM", testPem());
        auto settings = stores.loaded();
        QCoro::waitFor(settings->setUnlockPassword("tulip"));
        const auto groupOrOther = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                  QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        const QFileInfo file(SecretsFile(stores.secretsDir()).filePath());
        QVERIFY(file.exists());
        QCOMPARE(file.permissions() & groupOrOther, QFile::Permissions());
        QVERIFY(!(file.permissions() & QFile::ExeOwner));
        QCOMPARE(QFileInfo(stores.secretsDir()).permissions() & groupOrOther, QFile::Permissions());
        QCOMPARE(stores.secret("unlock_passwd"), "\"tulip\"");
        QCOMPARE(QCoro::waitFor(settings->unlockPassword()), "tulip");
    }

    void timeFormatAndTempUnit_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("storedFormat");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("storedUnit");
        QTest::newRow("12 and F") << 12 << 12 << "F"
                                  << "F";
        QTest::newRow("13 and K") << 13 << 24 << "K"
                                  << "C";
        QTest::newRow("24 and C") << 24 << 24 << "C"
                                  << "C";
        QTest::newRow("0 and f") << 0 << 24 << "f"
                                 << "C";
    }
    void timeFormatAndTempUnit() {
        QFETCH(int, format);
        QFETCH(int, storedFormat);
        QFETCH(QString, unit);
        QFETCH(QString, storedUnit);
        Stores stores;
        stores.putSecret("PEM", testPem());
        auto settings = stores.loaded();
        QCoro::waitFor(settings->setTimeFormat(format));
        QCoro::waitFor(settings->setTempUnit(unit));
        QCOMPARE(settings->timeFormat(), storedFormat);
        QCOMPARE(settings->tempUnit(), storedUnit);
        auto reopened = stores.loaded();
        QCOMPARE(reopened->timeFormat(), storedFormat);
        QCOMPARE(reopened->tempUnit(), storedUnit);
    }

    void failedLanguageWriteKeepsLanguage() {
        Stores stores;
        stores.putSecret("PEM", testPem());
        stores.putPreference("LANG", "JP");
        auto settings = stores.loaded();
        // A directory where the file should be fails the write even for root.
        QVERIFY(QFile::remove(stores.preferencesPath()));
        QVERIFY(QDir().mkpath(stores.preferencesPath()));
        QCoro::waitFor(settings->setLang("ES"));
        QCOMPARE(settings->lang(), "JP");
    }

    void mergeControllerRecords_data() {
        QTest::addColumn<Json>("incoming");
        QTest::addColumn<Json>("expected");
        QTest::addColumn<bool>("written");
        const Json stored = record({{"macaddr", "AA"},
                                    {"name", "Hall"},
                                    {"ipaddr", "10.0.0.2"},
                                    {"passwd", "p"},
                                    {"url", "wss://old"}});
        QTest::newRow("empty name keeps name")
            << record({{"macaddr", "AA"}, {"name", ""}}) << stored << false;
        QTest::newRow("absent fields keep all") << record({{"macaddr", "AA"}}) << stored << false;
        Json renamed = stored;
        renamed["name"] = "Lobby";
        QTest::newRow("new name") << record({{"macaddr", "AA"}, {"name", "Lobby"}}) << renamed
                                  << true;
        Json moved = stored;
        moved["url"] = "wss://new";
        QTest::newRow("only url is copied and written")
            << record({{"macaddr", "AA"}, {"url", "wss://new"}}) << moved << true;
        Json cloud = stored;
        cloud["cloud"] = false;
        QTest::newRow("cloud false is copied")
            << record({{"macaddr", "AA"}, {"cloud", false}}) << cloud << true;
        QTest::newRow("password is never merged")
            << record({{"macaddr", "AA"}, {"passwd", "x"}, {"user", "u"}}) << stored << false;
        QTest::newRow("wrong type counts as absent")
            << record({{"macaddr", "AA"}, {"name", 5}}) << stored << false;
    }
    void mergeControllerRecords() {
        QFETCH(Json, incoming);
        QFETCH(Json, expected);
        QFETCH(bool, written);
        Stores stores;
        stores.putSecret("PEM", testPem());
        stores.putSecret("CTRL", QString::fromStdString(Json{{"AA", record({{"macaddr", "AA"},
                                                                            {"name", "Hall"},
                                                                            {"ipaddr", "10.0.0.2"},
                                                                            {"passwd", "p"},
                                                                            {"url", "wss://old"}})}}
                                                            .dump()));
        auto settings = stores.loaded();
        const auto before = stores.secret("CTRL");
        QCoro::waitFor(settings->updateControllerInfo(incoming));
        QVERIFY2(settings->controllers()["AA"] == expected, settings->controllers().dump().c_str());
        QCOMPARE(stores.secret("CTRL") != before, written);
        QCOMPARE(settings->selectedMac() == QStringLiteral("AA"), written);
        if (written) {
            QVERIFY(stores.loaded()->selectedControllerInfo() == std::optional<Json>(expected));
        }
    }

    void newRecordIsStoredAndSelected() {
        Stores stores;
        stores.putSecret("PEM", testPem());
        auto settings = stores.loaded();
        QCoro::waitFor(settings->updateControllerInfo(record({{"name", "no mac"}})));
        QVERIFY(settings->controllers().empty());
        QVERIFY(!stores.secret("CTRL"));

        const Json fresh = record({{"macaddr", "BB"}, {"name", "Roof"}, {"model", "MX2"}});
        QCoro::waitFor(settings->updateControllerInfo(fresh));
        QVERIFY(settings->selectedControllerInfo() == std::optional<Json>(fresh));

        QCoro::waitFor(settings->updateLoginInfo("admin", "s3cret"));
        auto reopened = stores.loaded();
        const auto info = reopened->selectedControllerInfo();
        QVERIFY(info);
        QCOMPARE(JsonValue::text(*info, "user").value_or(""), "admin");
        QCOMPARE(JsonValue::text(*info, "passwd").value_or(""), "s3cret");
        QVERIFY(!stores.preference("CTRL").isValid());
        QCOMPARE(stores.preference("SELECTED").toString(), "BB");
    }

    void loginInfoWithoutSelectionDoesNothing() {
        Stores stores;
        stores.putSecret("PEM", testPem());
        auto settings = stores.loaded();
        QCoro::waitFor(settings->updateLoginInfo("admin", "x"));
        QVERIFY(!stores.secret("CTRL"));
        QVERIFY(QCoro::waitFor(settings->setCurrentController("CC")));
        QVERIFY(!QCoro::waitFor(settings->setCurrentController("CC")));
        QCoro::waitFor(settings->updateLoginInfo("admin", "x")); // selected but no record
        QVERIFY(!stores.secret("CTRL"));
    }
};

QTEST_GUILESS_MAIN(TestLocalSettings)
#include "tst_local_settings.moc"
