/*
 * Checks how SecureData takes over an RSA-encrypted common key and then uses it, as AES key and
 * IV, for texts and for "enc" packets. initTestCase loads a private key, the encrypted common key
 * and the AES vectors from the directory in ZELVO_VECTORS_DIR, and the tests share these as
 * members. Tests that need an agreed key get a new SecureData from agreed(), so no test sees a key
 * set by another. Refusals are tested as closely as successes: a bad key or cipher text must be
 * rejected, and a packet that cannot be handled must come back unchanged.
 */
#include "crypto/aes_cbc.h"
#include "crypto/secure_data.h"
#include "state/json.h"
#include "test_data_fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// The 16-byte key that common_key_oaep_sha1.b64 must decrypt to and that the JSON vectors must
// name. Changing it means renewing both files and emptyTextCipher.
const QByteArray vectorCommonKey = QByteArray::fromHex("00112233445566778899aabbccddeeff");
// AES-128-CBC of the empty text under the vector common key (key as IV).
const QString emptyTextCipher = QStringLiteral("89d41f6e4edeb86c50ab52e485e40c25");

// Comparing JSON as compact text also compares member order and number types.
QString compact(const Json& value) {
    return JsonText::dumpText(value);
}

} // namespace

// Qt Test runs initTestCase first, then each slot once per row of the slot of the same name ending
// in _data. The _data slots already use the loaded members, so they too rely on initTestCase.
class TestSecureData : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void keyPems();
    void setCommonKey_data();
    void setCommonKey();
    void refusedCommonKey_data();
    void refusedCommonKey();
    void failedCommonKeyKeepsTheAgreedKey();
    void textVectors_data();
    void textVectors();
    void refusedCipherText_data();
    void refusedCipherText();
    void withoutCommonKeyTextsPassThrough();
    void packetRoundTrip_data();
    void packetRoundTrip();
    void packetLeftAsItWas_data();
    void packetLeftAsItWas();
    void commonKeyTextForController();

private:
    // Builds a SecureData that already holds the common key from the vector file. It dereferences
    // m_key, so it may be called only after initTestCase has succeeded.
    SecureData agreed() const;

    // Optional because it is empty until initTestCase fills it. If a check there fails, Qt Test
    // skips the test slots, which is why they dereference it without asking.
    std::optional<RsaKey> m_key;
    // Base64 with its line feeds, just as read from the file; rows that need one unbroken line
    // remove them first.
    QByteArray m_commonKeyText;
    Json m_aesVectors;
};

SecureData TestSecureData::agreed() const {
    SecureData secure(*m_key);
    secure.setCommonKey(QString::fromLatin1(m_commonKeyText));
    return secure;
}

void TestSecureData::initTestCase() {
    const QString dir = qEnvironmentVariable("ZELVO_VECTORS_DIR");
    QVERIFY2(!dir.isEmpty() && QDir(dir).exists(), "ZELVO_VECTORS_DIR must name the vectors");
    m_key = RsaKey::fromPrivatePem(readVector(QStringLiteral("rsa_private_pkcs1.pem")));
    QVERIFY(m_key.has_value());
    m_commonKeyText = readVector(QStringLiteral("common_key_oaep_sha1.b64"));
    // Without a line feed in the file, the rows "as sent" and "line feeds removed" would test the
    // same text.
    QVERIFY(m_commonKeyText.contains('\n'));
    const std::optional<Json> aes =
        JsonText::parse(readVector(QStringLiteral("aes_128_cbc_key_as_iv.json")));
    QVERIFY(aes.has_value());
    m_aesVectors = *aes;
}

void TestSecureData::keyPems() {
    const SecureData secure(*m_key);
    QCOMPARE(secure.privateKeyPEM(), m_key->privateKeyPem());
    QCOMPARE(secure.publicKeyPEM(), m_key->publicKeyPem());
    QVERIFY(secure.publicKeyPEM().startsWith(QStringLiteral("-----BEGIN PUBLIC KEY-----\n")));
}

void TestSecureData::setCommonKey_data() {
    QTest::addColumn<QString>("text");

    const QString asSent = QString::fromLatin1(m_commonKeyText);
    QTest::newRow("lines of 64 as sent") << asSent;
    QTest::newRow("line feeds removed") << QString(asSent).remove(QLatin1Char('\n'));
    // The 344 characters form 86 groups of four, and each gets a line feed, the last one included.
    // Line feeds must therefore be ignored wherever they fall, not just after 64 characters.
    QTest::newRow("line feed every 4 characters")
        << QString(asSent)
               .remove(QLatin1Char('\n'))
               .replace(QRegularExpression(QStringLiteral("(....)")), QStringLiteral("\\1\n"));
}

void TestSecureData::setCommonKey() {
    QFETCH(QString, text);

    SecureData secure(*m_key);
    QVERIFY(!secure.hasCommonKey());
    QVERIFY(secure.setCommonKey(text));
    QVERIFY(secure.hasCommonKey());
    // Encrypting under the recovered key shows it is exactly 00112233…ff.
    QCOMPARE(secure.encrypt(QString()), emptyTextCipher);
}

void TestSecureData::refusedCommonKey_data() {
    QTest::addColumn<QString>("text");

    const QByteArray base64 = QByteArray(m_commonKeyText).replace('\n', QByteArray());
    const QByteArray cipher = QByteArray::fromBase64(base64);
    // The rows below cut and alter this cipher text at fixed positions, so its length, that of a
    // 2048-bit RSA block, is settled first.
    QCOMPARE(cipher.size(), 256);
    // Gives Base64 in one line, a layout that setCommonKey accepts, so rows built with it are
    // refused for what was encrypted and not for how the text is laid out.
    const auto oaepText = [](const RsaKey& key, const QByteArray& plain,
                             const QByteArray& label = {}) {
        return QString::fromLatin1(key.encryptOaep(plain, label).value_or(QByteArray()).toBase64());
    };

    QTest::newRow("empty") << QString();
    QTest::newRow("not base64") << QStringLiteral("!!!!");
    // 256 bytes are 85 groups of three and one byte over, so the Base64 ends in "==". Without it
    // 342 characters remain, no multiple of four.
    QTest::newRow("padding dropped") << QString::fromLatin1(QByteArray(base64).replace('=', ""));
    // Only line feeds may be skipped. Position 8 lies between two groups of four, so the groups
    // themselves stay intact.
    QTest::newRow("space inside") << QString::fromLatin1(base64).insert(8, QLatin1Char(' '));
    QTest::newRow("character beyond Latin-1")
        << QString::fromLatin1(base64).replace(8, 1, QChar(0x0141));
    // One changed bit leaves valid Base64 of 256 bytes, so the refusal has to come from the RSA
    // decryption itself.
    QByteArray flipped = cipher;
    flipped[100] = char(flipped.at(100) ^ 0x01);
    QTest::newRow("ciphertext altered") << QString::fromLatin1(flipped.toBase64());
    // 255 bytes encode to 340 characters without padding: well-formed Base64, wrong only in the
    // length of the cipher text.
    QTest::newRow("ciphertext one byte short") << QString::fromLatin1(cipher.left(255).toBase64());
    // This row and the next decrypt without error but give a key one byte off the 16 that AES-128
    // needs, so the length must be checked after decryption.
    QTest::newRow("15-byte key") << oaepText(*m_key, vectorCommonKey.left(15));
    QTest::newRow("17-byte key") << oaepText(*m_key, vectorCommonKey + 'x');
    // OAEP binds the label into the padding, so a key of the right length still fails when the
    // label differs from the one expected.
    QTest::newRow("encrypted with a label") << oaepText(*m_key, vectorCommonKey, "label");
    const std::optional<RsaKey> other = RsaKey::generate();
    QVERIFY(other.has_value());
    QTest::newRow("encrypted to another key") << oaepText(*other, vectorCommonKey);
}

void TestSecureData::refusedCommonKey() {
    QFETCH(QString, text);

    SecureData secure(*m_key);
    QVERIFY(!secure.setCommonKey(text));
    QVERIFY(!secure.hasCommonKey());
    // With no key accepted, encrypt hands the text back as it is, the same state as before the
    // call.
    QCOMPARE(secure.encrypt(QStringLiteral("plain")), QStringLiteral("plain"));
}

// A refused key must not clear or replace one agreed earlier. The known cipher of the empty text
// shows that the old key itself is still in use, not just that some key is set.
void TestSecureData::failedCommonKeyKeepsTheAgreedKey() {
    SecureData secure = agreed();
    QVERIFY(secure.hasCommonKey());
    QVERIFY(!secure.setCommonKey(QStringLiteral("!!!!")));
    QVERIFY(secure.hasCommonKey());
    QCOMPARE(secure.encrypt(QString()), emptyTextCipher);
}

void TestSecureData::textVectors_data() {
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("cipherHex");

    QCOMPARE(QByteArray::fromStdString(m_aesVectors["key_hex"].get<std::string>()),
             vectorCommonKey.toHex());
    int row = 0;
    for (const Json& test : m_aesVectors["cases"]) {
        QTest::addRow("case %d", row++)
            << QString::fromStdString(test["plaintext"].get<std::string>())
            << QString::fromStdString(test["ciphertext_hex"].get<std::string>());
    }
    // An empty list of cases would leave textVectors without rows, and the vectors would go
    // untested unnoticed.
    QVERIFY(row > 0);
}

void TestSecureData::textVectors() {
    QFETCH(QString, plain);
    QFETCH(QString, cipherHex);

    const SecureData secure = agreed();
    const QString encrypted = secure.encrypt(plain);
    QCOMPARE(encrypted, cipherHex);
    // Padding is added even to an empty text, so the shortest result is one block: 16 bytes, or 32
    // hex digits.
    QVERIFY(encrypted.size() >= 32);
    // The marker keeps a refusal apart from a correctly decrypted empty text; an empty default
    // would make the two look alike.
    QCOMPARE(secure.decrypt(cipherHex).value_or(QStringLiteral("<nothing>")), plain);
    QCOMPARE(secure.decrypt(cipherHex.toUpper()).value_or(QStringLiteral("<nothing>")), plain);
}

void TestSecureData::refusedCipherText_data() {
    QTest::addColumn<QString>("text");

    // Two blocks: the text, then a block of padding only.
    const QString twoBlocks =
        QStringLiteral("9c69d3234102a4c38d429174d5ea9fc4e7db9ae3d05bdbcefe60acc25b310907");
    QTest::newRow("empty") << QString();
    QTest::newRow("odd number of digits") << twoBlocks.left(63);
    // Lenient hex decoders skip these characters and would decrypt the rest.
    QTest::newRow("letters that are not hex digits")
        << QString(twoBlocks).insert(0, QStringLiteral("gg"));
    // Two spaces keep the number of characters even, so the row cannot be refused merely as an odd
    // number of digits.
    QTest::newRow("spaces inside") << QString(twoBlocks).insert(10, QStringLiteral("  "));
    // ARABIC-INDIC DIGIT NINE in place of the leading 9: same digit value, not hex.
    QTest::newRow("non-ASCII digit") << QString(twoBlocks).replace(0, 1, QChar(0x0669));
    // 62 digits make 31 whole bytes, which passes a check for pairs but not one for multiples of
    // 16.
    QTest::newRow("not whole blocks") << twoBlocks.left(62);
    // The first block alone decrypts to "0123456789abcdef": its last byte is no padding.
    QTest::newRow("bad padding") << twoBlocks.left(32);
    // 0xC3 opens a two-byte sequence, but 0x28 cannot continue one. AesCbc is called directly
    // because a QString could not carry these bytes, and the padding is right, so only the UTF-8
    // check can refuse them.
    const QByteArray badUtf8 =
        AesCbc::encrypt(vectorCommonKey, vectorCommonKey, QByteArrayLiteral("ok \xc3\x28 no"));
    QTest::newRow("plaintext not UTF-8") << QString::fromLatin1(badUtf8.toHex());
}

void TestSecureData::refusedCipherText() {
    QFETCH(QString, text);

    QVERIFY(!agreed().decrypt(text).has_value());
}

// With no key, even a text that is no hex at all is returned by decrypt, where an agreed key would
// make it a refusal.
void TestSecureData::withoutCommonKeyTextsPassThrough() {
    const SecureData secure(*m_key);
    QCOMPARE(secure.encrypt(QStringLiteral("{\"a\":1}")), QStringLiteral("{\"a\":1}"));
    QCOMPARE(secure.decrypt(QStringLiteral("not hex")).value_or(QString()),
             QStringLiteral("not hex"));
    // Packets are never half-handled: without the key, "enc" packets stay as they are.
    const Json packet = parsed(QStringLiteral(R"(["enc",null,["login",{"name":"admin"}]])"));
    QCOMPARE(compact(secure.encryptPacket(packet)), compact(packet));
    const Json incoming = parsed(QStringLiteral(R"(["enc",null,["read_json","1234"]])"));
    QCOMPARE(compact(secure.decryptPacket(incoming)), compact(incoming));
}

void TestSecureData::packetRoundTrip_data() {
    QTest::addColumn<QString>("data");

    // The names are deliberately out of alphabetical order, at both levels, so a JSON type that
    // sorts its members would fail here.
    QTest::newRow("object, member order kept")
        << QStringLiteral(R"({"zone":"b","area":{"y":null,"b":true},"list":[3,1,2]})");
    QTest::newRow("text") << QStringLiteral(R"("admin_db_layout.json")");
    QTest::newRow("non-ASCII text") << QStringLiteral(R"("Tiếng Việt – 中文 – 23.5°C")");
    QTest::newRow("number") << QStringLiteral("42.5");
    QTest::newRow("array") << QStringLiteral(R"(["get24h_meter",{"from":1,"to":2}])");
    // A data element that is null is still present, so it gets encrypted; only a missing one
    // leaves the packet alone.
    QTest::newRow("null") << QStringLiteral("null");
}

void TestSecureData::packetRoundTrip() {
    QFETCH(QString, data);

    const SecureData secure = agreed();
    const Json packet = Json::array({"enc", nullptr, Json::array({"cmd", parsed(data), "extra"})});
    const Json encrypted = secure.encryptPacket(packet);

    // Only the data element changes, into the hex of its compact JSON text.
    const QString hex = secure.encrypt(compact(parsed(data)));
    QVERIFY(hex.contains(QRegularExpression(QStringLiteral("^([0-9a-f]{32})+$"))));
    // The expected hex can be computed separately because the key serves as IV: equal texts give
    // equal cipher texts. "cmd" and "extra" show that the elements on both sides of the data stay
    // readable.
    QCOMPARE(compact(encrypted), QStringLiteral(R"(["enc",null,["cmd","%1","extra"]])").arg(hex));

    QCOMPARE(compact(secure.decryptPacket(encrypted)), compact(packet));
}

void TestSecureData::packetLeftAsItWas_data() {
    QTest::addColumn<bool>("encrypting");
    QTest::addColumn<QString>("packet");

    const SecureData secure = agreed();
    // Decrypts without error and fails only when parsed as JSON, the last step that can go wrong.
    const QString notJson = secure.encrypt(QStringLiteral("{not json"));
    // Valid cipher text of valid JSON. Rows that carry it unaltered are left alone because of
    // their flag or shape, not because the data could not be decrypted.
    const QString loginHex = secure.encrypt(QStringLiteral(R"({"name":"admin"})"));

    QTest::newRow("out: plain flag") << true << QStringLiteral(R"([null,null,["sys_info","pem"]])");
    QTest::newRow("out: zip flag") << true << QStringLiteral(R"(["zip",null,["mplist",[1,2]]])");
    QTest::newRow("out: no data element") << true << QStringLiteral(R"(["enc",null,["mplist"]])");
    QTest::newRow("out: message not an array")
        << true << QStringLiteral(R"(["enc",null,"mplist"])");
    QTest::newRow("out: too short") << true << QStringLiteral(R"(["enc"])");
    QTest::newRow("out: not an array") << true << QStringLiteral(R"({"enc":1})");
    QTest::newRow("in: plain flag keeps hex")
        << false << QStringLiteral(R"([null,null,["read_json","%1"]])").arg(loginHex);
    QTest::newRow("in: upper-case flag")
        << false << QStringLiteral(R"(["ENC",null,["read_json","%1"]])").arg(loginHex);
    QTest::newRow("in: no data element") << false << QStringLiteral(R"(["enc",null,["mplist"]])");
    QTest::newRow("in: data is a number")
        << false << QStringLiteral(R"(["enc",null,["read_json",1234]])");
    QTest::newRow("in: data is an object")
        << false << QStringLiteral(R"(["enc",null,["read_json",{"a":"00"}]])");
    QTest::newRow("in: broken hex")
        << false << QStringLiteral(R"(["enc",null,["read_json","zz%1"]])").arg(loginHex);
    QTest::newRow("in: plaintext not JSON")
        << false << QStringLiteral(R"(["enc",null,["read_json","%1"]])").arg(notJson);
    QTest::newRow("in: message not an array")
        << false << QStringLiteral(R"(["enc",null,"%1"])").arg(loginHex);
}

void TestSecureData::packetLeftAsItWas() {
    QFETCH(bool, encrypting);
    QFETCH(QString, packet);

    const SecureData secure = agreed();
    const Json input = parsed(packet);
    // A row that parsed to null could compare equal on both sides and prove nothing.
    QVERIFY(!input.is_null());
    const Json output = encrypting ? secure.encryptPacket(input) : secure.decryptPacket(input);
    QCOMPARE(compact(output), compact(input));
}

// Plays both ends: the key is encrypted with the public half alone, then recovered through
// setCommonKey with the private half.
void TestSecureData::commonKeyTextForController() {
    const std::optional<RsaKey> recipient = RsaKey::fromPublicPem(m_key->publicKeyPem().toLatin1());
    QVERIFY(recipient.has_value());
    const QByteArray key16 = QByteArray::fromHex("f0e1d2c3b4a5968778695a4b3c2d1e0f");

    const std::optional<QString> text = SecureData::commonKeyText(*recipient, key16);
    QVERIFY(text.has_value());
    QVERIFY(text->endsWith(QLatin1Char('\n')));
    const QStringList lines = text->chopped(1).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 6); // 344 base64 characters
    // The last line is left out because it is shorter: 344 - 5 * 64 = 24 characters.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        QCOMPARE(lines.at(i).size(), 64);
    }

    SecureData secure(*m_key);
    QVERIFY(secure.setCommonKey(*text));
    QCOMPARE(secure.encrypt(QString()),
             QString::fromLatin1(AesCbc::encrypt(key16, key16, QByteArray()).toHex()));

    // The sending side refuses a key of the wrong length too, instead of encrypting it for a
    // recipient that would reject it.
    QVERIFY(!SecureData::commonKeyText(*recipient, key16.left(15)).has_value());
}

QTEST_GUILESS_MAIN(TestSecureData)
#include "tst_secure_data.moc"
