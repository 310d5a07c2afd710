#include "crypto/aes_cbc.h"
#include "state/json.h"
#include "test_data_fixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <openssl/err.h>

namespace {

// The member has to be a JSON string, otherwise get throws.
QByteArray hexMember(const Json& object, const char* name) {
    return QByteArray::fromHex(QByteArray::fromStdString(object[name].get<std::string>()));
}

} // namespace

class TestAesCbc : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void keyAsIvVectors_data();
    void keyAsIvVectors();
    void wycheproof_data();
    void wycheproof();
    void refusedInput_data();
    void refusedInput();

private:
    // Both documents are filled by initTestCase() and read by the data functions.
    Json m_keyAsIv;
    Json m_wycheproof;
};

void TestAesCbc::initTestCase() {
    const QString dir = qEnvironmentVariable("ZELVO_VECTORS_DIR");
    QVERIFY2(!dir.isEmpty() && QDir(dir).exists(), "ZELVO_VECTORS_DIR must name the vectors");
    const std::optional<Json> keyAsIv =
        JsonText::parse(readVector(QStringLiteral("aes_128_cbc_key_as_iv.json")));
    const std::optional<Json> wycheproof =
        JsonText::parse(readVector(QStringLiteral("wycheproof/aes_cbc_pkcs5_test.json")));
    // Checked before the copies below, which dereference the optionals.
    QVERIFY(keyAsIv.has_value());
    QVERIFY(wycheproof.has_value());
    m_keyAsIv = *keyAsIv;
    m_wycheproof = *wycheproof;
}

void TestAesCbc::keyAsIvVectors_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("iv");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipherHex");

    const QByteArray key = hexMember(m_keyAsIv, "key_hex");
    const QByteArray iv = hexMember(m_keyAsIv, "iv_hex");
    int row = 0;
    for (const Json& test : m_keyAsIv["cases"]) {
        QTest::addRow("case %d", row++)
            << key << iv << QByteArray::fromStdString(test["plaintext"].get<std::string>())
            << QByteArray::fromStdString(test["ciphertext_hex"].get<std::string>());
    }
    // Catches a vector file whose case list is empty.
    QVERIFY(row > 0);
}

void TestAesCbc::keyAsIvVectors() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, iv);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipherHex);

    // Compared as hex so that a mismatch prints readably.
    QCOMPARE(AesCbc::encrypt(key, iv, plain).toHex(), cipherHex);
    const std::optional<QByteArray> decrypted =
        AesCbc::decrypt(key, iv, QByteArray::fromHex(cipherHex));
    QVERIFY(decrypted.has_value());
    QCOMPARE(*decrypted, plain);
}

void TestAesCbc::wycheproof_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("iv");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("cipher");
    QTest::addColumn<bool>("valid");

    int cases = 0;
    for (const Json& group : m_wycheproof["testGroups"]) {
        // The key size is in bits: 128 is the 16-byte key used here, and groups of other sizes are
        // left out.
        if (group["keySize"].get<int>() != 128) {
            continue;
        }
        for (const Json& test : group["tests"]) {
            const QString name =
                QStringLiteral("tcId %1 %2")
                    .arg(test["tcId"].get<int>())
                    .arg(QString::fromStdString(test["comment"].get<std::string>()));
            // Any result other than "valid" makes a row that decryption must refuse.
            QTest::newRow(qPrintable(name))
                << hexMember(test, "key") << hexMember(test, "iv") << hexMember(test, "msg")
                << hexMember(test, "ct") << (test["result"].get<std::string>() == "valid");
            ++cases;
        }
    }
    // A fixed total, so that a shortened file or a filter that skips too much does not pass
    // unnoticed.
    QCOMPARE(cases, 72);
}

void TestAesCbc::wycheproof() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, iv);
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, cipher);
    QFETCH(bool, valid);

    const std::optional<QByteArray> plain = AesCbc::decrypt(key, iv, cipher);
    if (valid) {
        QVERIFY(plain.has_value());
        QCOMPARE(plain->toHex(), message.toHex());
        // Padding and encryption are deterministic for a given key and IV, so valid rows can be
        // checked backwards too.
        QCOMPARE(AesCbc::encrypt(key, iv, message).toHex(), cipher.toHex());
    } else {
        QVERIFY(!plain.has_value());
        // A padding error left on the queue would surface in unrelated TLS code.
        QCOMPARE(ERR_peek_error(), 0ul);
    }
}

void TestAesCbc::refusedInput_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("iv");
    QTest::addColumn<QByteArray>("cipher");

    const QByteArray key = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    // Ten bytes of text get six bytes of padding and fill exactly one block. The key doubles as
    // the IV.
    const QByteArray block = AesCbc::encrypt(key, key, QByteArrayLiteral("0123456789"));
    QCOMPARE(block.size(), 16);
    // In this and the next two rows the ciphertext is good, so only the length of the key (15 or
    // 32 bytes) or of the IV (17) can be the reason for refusal.
    QTest::newRow("valid block, key too short") << key.left(15) << key << block;
    QTest::newRow("valid block, AES-256 key") << key + key << key << block;
    QTest::newRow("valid block, IV too long") << key << key + 'x' << block;
    // Padded ciphertext has at least one block, even for an empty message, so no bytes at all is
    // an error. The rows after it are 15 and 17 bytes, no multiple of 16.
    QTest::newRow("empty") << key << key << QByteArray();
    QTest::newRow("one byte short") << key << key << block.left(15);
    QTest::newRow("one byte over") << key << key << block + 'x';
}

void TestAesCbc::refusedInput() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, iv);
    QFETCH(QByteArray, cipher);

    QVERIFY(!AesCbc::decrypt(key, iv, cipher).has_value());
    // Rows with a bad ciphertext have a usable key and IV, so encrypting is tried just for the
    // others. An empty result can stand for failure there because padding makes real output at
    // least one block long.
    if (key.size() != AesCbc::keySize || iv.size() != AesCbc::blockSize) {
        QVERIFY(AesCbc::encrypt(key, iv, QByteArrayLiteral("text")).isEmpty());
    }
}

QTEST_GUILESS_MAIN(TestAesCbc)
#include "tst_aes_cbc.moc"
