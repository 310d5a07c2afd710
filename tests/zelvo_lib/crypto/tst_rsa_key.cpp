#include "crypto/rsa_key.h"
#include "state/json.h"
#include "test_data_fixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Unencrypted PKCS#8 holding an EC key: right label, wrong algorithm.
const QByteArray ecPkcs8Pem =
    QByteArrayLiteral("-----BEGIN PRIVATE KEY-----\n"
                      "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgYTpTuQwzKxq3RFay\n"
                      "zDkBPD8c7/hcOIQY0BU/n2OCOlahRANCAAQ8plJsKlFbaVSd4AYzXpq3SiGxLvFm\n"
                      "uF6H4zfOtSrpc1z71b26RUcvMCVL7y0fnHJYsQG/krKcubIJIQz/Dl7m\n"
                      "-----END PRIVATE KEY-----\n");

// A 512-bit RSA key in passphrase-protected PKCS#8 (passphrase "fixture").
const QByteArray encryptedPkcs8Body =
    QByteArrayLiteral("MIIBvTBXBgkqhkiG9w0BBQ0wSjApBgkqhkiG9w0BBQwwHAQIZTZFnWOPOdACAggA\n"
                      "MAwGCCqGSIb3DQIJBQAwHQYJYIZIAWUDBAECBBA+82oafpH0fUSuelZioJE4BIIB\n"
                      "YJrtlT2Lqnc1MJ3UbM8HNZJqHBpgPJzEljdejLBtzN93cd3GNYFgaiOcXfJ6Pamt\n"
                      "KrlYbm2Fmav+ngdR+VBwXEfCmBxS3SYbd7hUawMyxB1C5F8fXcFiuUZnR+JpwNff\n"
                      "/MRx5TTxg3OnSly2kk/OymPWrlSkwCoPB1OPCJAkrgKirTqwAvCq7HSWc7o4XFqE\n"
                      "AGBW/vx9OSbd7KBco+DyXX2ac0gnmb805U81wdQQ/9jDVqYThceVFcK67XNlfbYW\n"
                      "NvavsyOKumrs6oD+Y/S/Vy7841N1rBxyu5z6xBUU9urtXAzk/7Tkb9+Nx5kjhvwJ\n"
                      "pO/fGzSagILvvQ2OyXczD8dDazJSU+H4a1CijDpRm+Ucx6txYdvXLLX+NDwRxich\n"
                      "toBHNSgLjCjpp/zpGf4e+lzgBT38J6Yyno8l5ixxJ7GFqEPEE0k0d4+6qJDPFEmM\n"
                      "o8tv5gDCEtk6rnYSf8GhE4c=\n");

QByteArray withoutFinalLineFeed(QByteArray text) {
    if (text.endsWith('\n')) {
        text.chop(1);
    }
    return text;
}

QByteArray relabel(const QByteArray& pem, const QByteArray& from, const QByteArray& to) {
    QByteArray text = pem;
    text.replace(QByteArray("-----BEGIN " + from), QByteArray("-----BEGIN " + to));
    text.replace(QByteArray("-----END " + from), QByteArray("-----END " + to));
    return text;
}

// Begin line, base64 in full 64-character lines plus one shorter last line,
// each ended by one LF, then the end line with nothing after it.
void verifyPemLayout(const QString& pem, const QString& label) {
    const QStringList lines = pem.split(QLatin1Char('\n'));
    QVERIFY2(lines.size() >= 3, qPrintable(pem));
    QCOMPARE(lines.first(), QStringLiteral("-----BEGIN ") + label + QStringLiteral("-----"));
    QCOMPARE(lines.last(), QStringLiteral("-----END ") + label + QStringLiteral("-----"));
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const bool lastBodyLine = i + 2 == lines.size();
        QVERIFY2(lastBodyLine ? !lines.at(i).isEmpty() && lines.at(i).size() <= 64
                              : lines.at(i).size() == 64,
                 qPrintable(lines.at(i)));
        QVERIFY(!lines.at(i).contains(QLatin1Char('\r')));
    }
}

} // namespace

class TestRsaKey : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void vectorKeyWritesTheSamePem();
    void publicKeyAlone();
    void generatedKeyRoundTrips();
    void refusedPem_data();
    void refusedPem();
    void wycheproofOaep_data();
    void wycheproofOaep();
    void encryptOaepWithLabel();
    void encryptOaepRefusesTooLongMessage();

private:
    QByteArray m_privatePem;
    QByteArray m_publicPem;
    Json m_oaep;
};

void TestRsaKey::initTestCase() {
    const QString dir = qEnvironmentVariable("ZELVO_VECTORS_DIR");
    QVERIFY2(!dir.isEmpty() && QDir(dir).exists(), "ZELVO_VECTORS_DIR must name the vectors");
    m_privatePem = readVector(QStringLiteral("rsa_private_pkcs1.pem"));
    m_publicPem = readVector(QStringLiteral("rsa_public_spki.pem"));
    QVERIFY(!m_privatePem.isEmpty());
    QVERIFY(!m_publicPem.isEmpty());
    const std::optional<Json> oaep = JsonText::parse(
        readVector(QStringLiteral("wycheproof/rsa_oaep_2048_sha1_mgf1sha1_test.json")));
    QVERIFY(oaep.has_value());
    m_oaep = *oaep;
}

void TestRsaKey::vectorKeyWritesTheSamePem() {
    const std::optional<RsaKey> key = RsaKey::fromPrivatePem(m_privatePem);
    QVERIFY(key.has_value());
    QVERIFY(key->hasPrivateKey());
    QCOMPARE(key->bits(), 2048);
    QCOMPARE(key->publicExponent(), quint64(4097));
    QCOMPARE(key->privateKeyPem(), QString::fromLatin1(withoutFinalLineFeed(m_privatePem)));
    QCOMPARE(key->publicKeyPem(), QString::fromLatin1(withoutFinalLineFeed(m_publicPem)));
    verifyPemLayout(key->privateKeyPem(), QStringLiteral("RSA PRIVATE KEY"));
    verifyPemLayout(key->publicKeyPem(), QStringLiteral("PUBLIC KEY"));
}

void TestRsaKey::publicKeyAlone() {
    const std::optional<RsaKey> key = RsaKey::fromPublicPem(m_publicPem);
    QVERIFY(key.has_value());
    QVERIFY(!key->hasPrivateKey());
    QCOMPARE(key->bits(), 2048);
    QCOMPARE(key->publicKeyPem(), QString::fromLatin1(withoutFinalLineFeed(m_publicPem)));
    QVERIFY(key->privateKeyPem().isEmpty());

    const std::optional<QByteArray> cipher =
        key->encryptOaep(QByteArrayLiteral("sixteen bytes!!!"));
    QVERIFY(cipher.has_value());
    QVERIFY(!key->decryptOaep(*cipher).has_value());
    const std::optional<RsaKey> privateKey = RsaKey::fromPrivatePem(m_privatePem);
    QVERIFY(privateKey.has_value());
    QCOMPARE(privateKey->decryptOaep(*cipher).value_or(QByteArray()),
             QByteArrayLiteral("sixteen bytes!!!"));
}

void TestRsaKey::generatedKeyRoundTrips() {
    const std::optional<RsaKey> key = RsaKey::generate();
    QVERIFY(key.has_value());
    QCOMPARE(key->bits(), 2048);
    QCOMPARE(key->publicExponent(), quint64(4097));
    const QString privatePem = key->privateKeyPem();
    verifyPemLayout(privatePem, QStringLiteral("RSA PRIVATE KEY"));
    verifyPemLayout(key->publicKeyPem(), QStringLiteral("PUBLIC KEY"));

    const std::optional<RsaKey> reloaded = RsaKey::fromPrivatePem(privatePem.toLatin1());
    QVERIFY(reloaded.has_value());
    QCOMPARE(reloaded->privateKeyPem(), privatePem);
    const std::optional<RsaKey> publicKey = RsaKey::fromPublicPem(key->publicKeyPem().toLatin1());
    QVERIFY(publicKey.has_value());
    const std::optional<QByteArray> cipher = publicKey->encryptOaep(QByteArrayLiteral("payload"));
    QVERIFY(cipher.has_value());
    QCOMPARE(reloaded->decryptOaep(*cipher).value_or(QByteArray()), QByteArrayLiteral("payload"));
}

void TestRsaKey::refusedPem_data() {
    QTest::addColumn<QByteArray>("pem");
    QTest::addColumn<bool>("asPrivate");

    const QByteArray body = m_privatePem.mid(m_privatePem.indexOf('\n') + 1);
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("not PEM") << QByteArrayLiteral("hello") << true;
    QTest::newRow("public PEM as private") << m_publicPem << true;
    QTest::newRow("private PEM as public") << m_privatePem << false;
    QTest::newRow("certificate label")
        << relabel(m_publicPem, "PUBLIC KEY", "CERTIFICATE") << false;
    QTest::newRow("RSA PUBLIC KEY label")
        << relabel(m_publicPem, "PUBLIC KEY", "RSA PUBLIC KEY") << false;
    QTest::newRow("PKCS#1 body under the PKCS#8 label")
        << relabel(m_privatePem, "RSA PRIVATE KEY", "PRIVATE KEY") << true;
    const QByteArray pkcs8Pem =
        QByteArray::fromStdString(m_oaep["testGroups"][0]["privateKeyPem"].get<std::string>());
    QTest::newRow("PKCS#8 body under the PKCS#1 label")
        << relabel(pkcs8Pem, "PRIVATE KEY", "RSA PRIVATE KEY") << true;
    QTest::newRow("begin and end labels differ")
        << QByteArray(m_privatePem).replace("-----END RSA", "-----END EC") << true;
    QTest::newRow("encrypted PKCS#1 headers")
        << QByteArray("-----BEGIN RSA PRIVATE KEY-----\nProc-Type: 4,ENCRYPTED\n"
                      "DEK-Info: AES-128-CBC,00112233445566778899AABBCCDDEEFF\n\n" +
                      body)
        << true;
    QTest::newRow("encrypted PKCS#8")
        << QByteArray("-----BEGIN ENCRYPTED PRIVATE KEY-----\n" + encryptedPkcs8Body +
                      "-----END ENCRYPTED PRIVATE KEY-----\n")
        << true;
    QTest::newRow("encrypted PKCS#8 under the plain label")
        << QByteArray("-----BEGIN PRIVATE KEY-----\n" + encryptedPkcs8Body +
                      "-----END PRIVATE KEY-----\n")
        << true;
    QTest::newRow("EC key in PKCS#8") << ecPkcs8Pem << true;
    QByteArray truncated = m_privatePem;
    truncated.remove(200, 400);
    QTest::newRow("body cut short") << truncated << true;
    // Still well-formed DER, but the modulus no longer matches the primes.
    QByteArray flipped = m_privatePem;
    flipped[60] = flipped[60] == 'A' ? 'B' : 'A';
    QTest::newRow("modulus altered") << flipped << true;
    QTest::newRow("text after the end line") << m_privatePem + "trailing\n" << true;
    QTest::newRow("two keys") << m_privatePem + m_privatePem << true;
}

void TestRsaKey::refusedPem() {
    QFETCH(QByteArray, pem);
    QFETCH(bool, asPrivate);
    if (asPrivate) {
        QVERIFY(!RsaKey::fromPrivatePem(pem).has_value());
    } else {
        QVERIFY(!RsaKey::fromPublicPem(pem).has_value());
    }
}

void TestRsaKey::wycheproofOaep_data() {
    QTest::addColumn<QByteArray>("keyPem");
    QTest::addColumn<QByteArray>("cipher");
    QTest::addColumn<QByteArray>("label");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("valid");

    int cases = 0;
    for (const Json& group : m_oaep["testGroups"]) {
        const QByteArray keyPem =
            QByteArray::fromStdString(group["privateKeyPem"].get<std::string>());
        for (const Json& test : group["tests"]) {
            const auto hex = [&test](const char* name) {
                return QByteArray::fromHex(
                    QByteArray::fromStdString(test[name].get<std::string>()));
            };
            const QString name =
                QStringLiteral("tcId %1 %2")
                    .arg(test["tcId"].get<int>())
                    .arg(QString::fromStdString(test["comment"].get<std::string>()));
            QTest::newRow(qPrintable(name)) << keyPem << hex("ct") << hex("label") << hex("msg")
                                            << (test["result"].get<std::string>() == "valid");
            ++cases;
        }
    }
    QCOMPARE(cases, 36);
}

void TestRsaKey::wycheproofOaep() {
    QFETCH(QByteArray, keyPem);
    QFETCH(QByteArray, cipher);
    QFETCH(QByteArray, label);
    QFETCH(QByteArray, message);
    QFETCH(bool, valid);

    // The group's key is PKCS#8, so this also covers that form.
    const std::optional<RsaKey> key = RsaKey::fromPrivatePem(keyPem);
    QVERIFY(key.has_value());
    const std::optional<QByteArray> plain = key->decryptOaep(cipher, label);
    if (valid) {
        QVERIFY(plain.has_value());
        QCOMPARE(plain->toHex(), message.toHex());
    } else {
        QVERIFY(!plain.has_value());
    }
}

void TestRsaKey::encryptOaepWithLabel() {
    const std::optional<RsaKey> key = RsaKey::fromPrivatePem(m_privatePem);
    QVERIFY(key.has_value());
    const QByteArray label = QByteArrayLiteral("label");
    const std::optional<QByteArray> cipher = key->encryptOaep(QByteArrayLiteral("message"), label);
    QVERIFY(cipher.has_value());
    QCOMPARE(cipher->size(), 256);
    QCOMPARE(key->decryptOaep(*cipher, label).value_or(QByteArray()), QByteArrayLiteral("message"));
    QVERIFY(!key->decryptOaep(*cipher).has_value());
    QVERIFY(!key->decryptOaep(*cipher, QByteArrayLiteral("other")).has_value());
    // OAEP is randomised: the same message never encrypts the same way twice.
    QVERIFY(key->encryptOaep(QByteArrayLiteral("message"), label) != cipher);
}

void TestRsaKey::encryptOaepRefusesTooLongMessage() {
    const std::optional<RsaKey> key = RsaKey::fromPublicPem(m_publicPem);
    QVERIFY(key.has_value());
    // 256 - 2 * 20 - 2 bytes is the most SHA-1 OAEP carries in a 2048-bit block.
    QVERIFY(key->encryptOaep(QByteArray(214, 'x')).has_value());
    QVERIFY(!key->encryptOaep(QByteArray(215, 'x')).has_value());
}

QTEST_GUILESS_MAIN(TestRsaKey)
#include "tst_rsa_key.moc"
