/*
 * Checks that what the controller side packs can be read by the dashboard side. Both ends are set
 * up once with the same common key from the vector files, then replies are encrypted or packed by
 * one and decoded by the other in each reply form. The compression is tested by itself with round
 * trips and with a stream that inflates beyond the client's bound, and the deliberate spoiling of
 * reply types is compared with fixed texts.
 */
#include "controller_cipher.h"
#include "crypto/zip_inflate.h"
#include "reply_packer.h"
#include "sim_client_fixture.h"
#include "zip_deflate.h"

#include <QRandomGenerator>
#include <QTest>

class TestReplyPacker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void cipherMatchesVectors_data();
    void cipherMatchesVectors();
    void repliesDecodeAsTheDashboardDecodes_data();
    void repliesDecodeAsTheDashboardDecodes();
    void deflateRoundTrip_data();
    void deflateRoundTrip();
    void bombPassesTheBound();
    void wrongTypes_data();
    void wrongTypes();

private:
    // The key for the controller's side. The dashboard object gets its copy in wrapped form, and
    // the two must be equal or encrypted replies would not decode.
    QByteArray m_commonKey;
    std::optional<SecureData> m_dashboard;
};

void TestReplyPacker::initTestCase() {
    const Json aes =
        JsonText::parse(readVector(QStringLiteral("aes_128_cbc_key_as_iv.json"))).value_or(Json());
    m_commonKey = QByteArray::fromHex(QByteArray::fromStdString(aes.value("key_hex", "")));
    // AES-128 takes a key of exactly 16 bytes, so a wrong length is reported here and not as a
    // puzzling cipher mismatch later.
    QCOMPARE(m_commonKey.size(), 16);
    const std::optional<RsaKey> key = vectorKey();
    QVERIFY(key.has_value());
    // The dashboard's side, agreed on the vector common key.
    m_dashboard.emplace(*key);
    QVERIFY(m_dashboard->setCommonKey(
        QString::fromLatin1(readVector(QStringLiteral("common_key_oaep_sha1.b64")))));
}

void TestReplyPacker::cipherMatchesVectors_data() {
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QString>("cipher");

    const Json aes =
        JsonText::parse(readVector(QStringLiteral("aes_128_cbc_key_as_iv.json"))).value_or(Json());
    int index = 0;
    int rows = 0;
    for (const Json& row : aes.value("cases", Json::array())) {
        const QByteArray plain = QByteArray::fromStdString(row.value("plaintext", ""));
        // Counted before the filter, so "vector 4" is the fourth case in the file even if earlier
        // ones were left out.
        ++index;
        // The controller encrypts JSON texts; the other rows are not its business.
        const std::optional<Json> value = JsonText::parse(plain);
        // encrypt takes a JSON value and not text, so a case is usable only if parsing and dumping
        // give back the same bytes. A text with extra blanks would be encrypted without them and
        // could not match its ciphertext.
        if (value && QByteArray::fromStdString(JsonText::dump(*value)) == plain) {
            QTest::addRow("vector %d", index)
                << plain << QString::fromStdString(row.value("ciphertext_hex", ""));
            ++rows;
        }
    }
    // Without a minimum, a changed vector file could filter down to no rows and test nothing.
    QVERIFY(rows >= 3);
}

void TestReplyPacker::cipherMatchesVectors() {
    QFETCH(QByteArray, plain);
    QFETCH(QString, cipher);

    const ControllerCipher controller(m_commonKey);
    const Json value = JsonText::parse(plain).value_or(Json());
    QCOMPARE(controller.encrypt(value), cipher);
    // The upper-case copy shows that decrypt accepts hex digits in either case, while encrypt has
    // to match the vector's own case.
    const std::optional<Json> back = controller.decrypt(cipher.toUpper());
    QVERIFY(back.has_value());
    QCOMPARE(compact(*back), QString::fromUtf8(plain));
}

void TestReplyPacker::repliesDecodeAsTheDashboardDecodes_data() {
    QTest::addColumn<ReplyForm>("form");
    QTest::addColumn<QString>("message");

    const Json packets =
        JsonText::parse(readVector(QStringLiteral("packets.json"))).value_or(Json());
    int rows = 0;
    for (const Json& row : packets.value("cases", Json::array())) {
        const std::string direction = row.value("direction", "");
        // rfind from position 0 tests for a prefix, so any direction that starts with "controller"
        // counts. Cases without a message have nothing to pack.
        if (direction.rfind("controller", 0) != 0 || !row.contains("message")) {
            continue;
        }
        // Each message is packed in all three forms, so two suitable cases are enough for the six
        // rows required below.
        for (const auto& [name, form] :
             {std::pair{"zip", ReplyForm::Zip}, std::pair{"enc", ReplyForm::Enc},
              std::pair{"plain", ReplyForm::Plain}}) {
            const std::string tag = row.value("name", "") + " as " + name;
            QTest::newRow(tag.c_str()) << form << compact(row["message"]);
            ++rows;
        }
    }
    QVERIFY(rows >= 6);
}

void TestReplyPacker::repliesDecodeAsTheDashboardDecodes() {
    QFETCH(ReplyForm, form);
    QFETCH(QString, message);

    const Json value = JsonText::parse(message).value_or(Json());
    const QString text = ReplyPacker::pack(value, form, ControllerCipher(m_commonKey), nullptr);
    const std::optional<Json> packet = PacketCodec::decodeIncoming(text, &*m_dashboard);
    QVERIFY(packet.has_value());
    // Element 0 must be the flag that belongs to this form, and element 2 must be the original
    // message again.
    QCOMPARE(compact((*packet)[0]),
             compact(ReplyPacker::flag(value, form, ControllerCipher(m_commonKey))));
    QCOMPARE(compact((*packet)[2]), message);
}

void TestReplyPacker::deflateRoundTrip_data() {
    QTest::addColumn<QByteArray>("bytes");

    // Random bytes hardly shrink, so the output stays large too, and the 17 extra bytes keep the
    // length from being a round number of mebibytes. The fixed seed gives the same bytes in every
    // run, so a failure can be repeated.
    QByteArray random(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& byte : random) {
        byte = char(generator.bounded(256));
    }
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte") << QByteArray("x");
    QTest::newRow("repetitive") << QByteArray(200000, 'a');
    QTest::newRow("random, several pieces") << random;
}

void TestReplyPacker::deflateRoundTrip() {
    QFETCH(QByteArray, bytes);

    const QByteArray stream = ZipDeflate::deflate(bytes);
    // Empty input also has to give a stream, as zlib adds a header and a checksum; the next line
    // reads its first byte.
    QVERIFY(!stream.isEmpty());
    QCOMPARE(quint8(stream.at(0)), quint8(0x78)); // zlib, 32 KiB window
    const std::optional<QByteArray> inflated = ZipInflate::inflate(stream);
    QVERIFY(inflated.has_value());
    QCOMPARE(*inflated, bytes);
}

void TestReplyPacker::bombPassesTheBound() {
    // The small one inflates to exactly 1000 blanks, which shows that the stream is valid and that
    // the large one below is refused for its size.
    const QByteArray small = ZipDeflate::bomb(1000);
    QCOMPARE(ZipInflate::inflate(small), std::optional<QByteArray>(QByteArray(1000, ' ')));
    // A few hundred kilobytes on the wire, more than a client keeps when inflated.
    const QByteArray bomb = ZipDeflate::bomb(ReplyPacker::bombSize);
    QVERIFY(bomb.size() < 256 * 1024);
    QVERIFY(ReplyPacker::bombSize > ZipInflate::maxOutput);
    QVERIFY(!ZipInflate::inflate(bomb).has_value());
}

void TestReplyPacker::wrongTypes_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("spoiled");

    // Each member changes to another JSON type: text to 0, an object to a list, null to an object,
    // and 1.5 and false to text.
    QTest::newRow("login reply")
        << R"(["login",{"result":"OK","functions":{"energy_graph":true},"time":null,"n":1.5,"b":false}])"
        << R"(["login",{"result":0,"functions":[],"time":{},"n":"1.5","b":"false"}])";
    // The word inside the data stays, since clients tell data replies apart by it. The change is
    // not recursive: the object under "data" becomes an empty list as a whole.
    QTest::newRow("data reply keeps its word")
        << R"(["data",["get24h_meter",{"result":"OK","data":{"em-1":[1,2]}}]])"
        << R"(["data",["get24h_meter",{"result":0,"data":[]}]])";
    QTest::newRow("point list") << R"(["mplist",{"em-1":{"usage":"emeter"}}])"
                                << R"(["mplist",{"em-1":[]}])";
    QTest::newRow("no data") << R"(["logout"])"
                             << R"(["logout"])";
}

void TestReplyPacker::wrongTypes() {
    QFETCH(QString, message);
    QFETCH(QString, spoiled);

    QCOMPARE(compact(ReplyPacker::withWrongTypes(JsonText::parse(message).value_or(Json()))),
             spoiled);
}

QTEST_GUILESS_MAIN(TestReplyPacker)
#include "tst_reply_packer.moc"
