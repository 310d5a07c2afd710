#include "crypto/packet_codec.h"
#include "crypto/secure_data.h"
#include "crypto/zip_inflate.h"
#include "state/console_log.h"
#include "state/json.h"
#include "test_data_fixture.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

// Lets the enum be used as a column type in the test tables. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(PacketCodec::DecodeFailure)

namespace {

using PacketCodec::DecodeFailure;

// Made with a preset dictionary ("name result data"); holds {"name":"x"}.
const QByteArray dictionaryStream =
    QByteArray::fromHex("78bb3409061bab56ca038a2859295528d5020019c503d4");

// Comparing dumped text rather than values also shows a change in member order.
QString compact(const Json& value) {
    return JsonText::dumpText(value);
}

// qCompress puts a 4-byte length before the zlib stream.
QByteArray zlibStream(const QByteArray& data) {
    return qCompress(data).mid(4);
}

Json byteArray(const QByteArray& bytes) {
    Json array = Json::array();
    for (const char byte : bytes) {
        // Without the cast a byte such as 0xff would become -1 where char is signed, instead of
        // 255.
        array.push_back(static_cast<unsigned char>(byte));
    }
    return array;
}

// Takes any JSON value, so that the refusal rows can put something other than a byte list in the
// data's place.
QByteArray zipPacket(const Json& dataElement) {
    return QByteArray::fromStdString(
        JsonText::dump(Json::array({"zip", nullptr, Json::array({"read_json", dataElement})})));
}

QByteArray zipPacketOf(const QByteArray& stream) {
    return zipPacket(byteArray(stream));
}

} // namespace

class TestPacketCodec : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void vectorPackets_data();
    void vectorPackets();
    void outgoingEnvelopes_data();
    void outgoingEnvelopes();
    void keptIncoming_data();
    void keptIncoming();
    void refusedIncoming_data();
    void refusedIncoming();
    void longByteList_data();
    void longByteList();
    void inflateRoundTrip();
    void inflateBound();
    void refusedStream_data();
    void refusedStream();
    void pointListsKeepWhatIsRead_data();
    void pointListsKeepWhatIsRead();
    void pointListsWithoutPoints_data();
    void pointListsWithoutPoints();

private:
    QStringList logLines() const;

    // Empty until initTestCase() has read the private key it is built from.
    std::optional<SecureData> m_secure;
    Json m_packets;
    QTemporaryDir m_logDir;
};

QStringList TestPacketCodec::logLines() const {
    QFile file(m_logDir.filePath(QStringLiteral("console.log")));
    // No file yet means no lines yet, so a count taken before the first message is 0.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestPacketCodec::initTestCase() {
    const QString dir = qEnvironmentVariable("ZELVO_VECTORS_DIR");
    QVERIFY2(!dir.isEmpty() && QDir(dir).exists(), "ZELVO_VECTORS_DIR must name the vectors");
    const std::optional<RsaKey> key =
        RsaKey::fromPrivatePem(readVector(QStringLiteral("rsa_private_pkcs1.pem")));
    QVERIFY(key.has_value());
    m_secure.emplace(*key);
    // Goes through the private key set just before, so the order of these steps matters.
    QVERIFY(m_secure->setCommonKey(
        QString::fromLatin1(readVector(QStringLiteral("common_key_oaep_sha1.b64")))));
    const std::optional<Json> packets = JsonText::parse(readVector(QStringLiteral("packets.json")));
    QVERIFY(packets.has_value());
    // The packets were encrypted under this common key; with another one the encrypted cases could
    // not match.
    QCOMPARE(QString::fromStdString((*packets)["common_key_hex"].get<std::string>()),
             QStringLiteral("00112233445566778899aabbccddeeff"));
    m_packets = *packets;
    QVERIFY(m_logDir.isValid());
    // Stays in force for the whole run; the folder belongs to the test object and outlives the
    // test functions.
    ConsoleLog::setLogFile(m_logDir.filePath(QStringLiteral("console.log")));
}

void TestPacketCodec::vectorPackets_data() {
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("packetText");
    QTest::addColumn<QString>("message");

    int rows = 0;
    for (const Json& test : m_packets["cases"]) {
        QTest::newRow(test["name"].get<std::string>().c_str())
            << QString::fromStdString(test["direction"].get<std::string>())
            << QString::fromStdString(test["packet_text"].get<std::string>())
            << compact(test["message"]);
        ++rows;
    }
    QVERIFY(rows > 0);
}

void TestPacketCodec::vectorPackets() {
    QFETCH(QString, direction);
    QFETCH(QString, packetText);
    QFETCH(QString, message);

    // The direction is matched by how it begins, so a case may add details after it.
    if (direction.startsWith(QLatin1String("dashboard to controller"))) {
        const Json packet = PacketCodec::outgoingLocal(parsed(message), *m_secure);
        // The whole wire text has to match, so encrypting must give the same text for the same
        // message and key.
        QCOMPARE(PacketCodec::wireText(packet), packetText);
        return;
    }
    QVERIFY(direction.startsWith(QLatin1String("controller to dashboard")));
    const qsizetype linesBefore = logLines().size();
    // Starts at a value the call must overwrite; otherwise None would prove nothing.
    DecodeFailure failure = DecodeFailure::NotPacket;
    const std::optional<Json> local = PacketCodec::decodeIncoming(packetText, &*m_secure, &failure);
    QVERIFY(local.has_value());
    QCOMPARE(failure, DecodeFailure::None);
    QCOMPARE(compact((*local)[2]), message);

    // The relay never carries encrypted data: only "zip" is undone there.
    const Json asSent = parsed(packetText);
    const std::optional<Json> cloud = PacketCodec::decodeIncoming(packetText, nullptr);
    QVERIFY(cloud.has_value());
    // Without a connection an "enc" message stays as it was sent, while a "zip" message is
    // unpacked just as before.
    QCOMPARE(compact((*cloud)[2]), asSent[0] == "zip" ? message : compact(asSent[2]));
    // Packets that decode leave no trace in the log.
    QCOMPARE(logLines().size(), linesBefore);
}

void TestPacketCodec::outgoingEnvelopes_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("localText");

    // Builds the expected text with the same SecureData as the codec. Parsing and dumping the data
    // first brings the literal into the compact form that gets encrypted.
    const auto enc = [this](const QString& word, const QString& data) {
        return QStringLiteral(R"(["enc",null,["%1","%2"]])")
            .arg(word, m_secure->encrypt(compact(parsed(data))));
    };
    const QString pem = m_secure->publicKeyPEM();
    // A PEM text contains line breaks, so it is put into a JSON value and dumped to get them
    // escaped.
    const QString sysInfo = compact(Json::array({"sys_info", JsonValue::toStd(pem)}));

    QTest::newRow("sys_info goes plain")
        << sysInfo << QStringLiteral("[null,null,%1]").arg(sysInfo);
    QTest::newRow("velvetrope goes plain")
        << QStringLiteral(R"(["velvetrope",{"on":true}])")
        << QStringLiteral(R"([null,null,["velvetrope",{"on":true}]])");
    QTest::newRow("login, member order kept")
        << QStringLiteral(R"(["login",{"zip":true,"name":"admin"}])")
        << enc(QStringLiteral("login"), QStringLiteral(R"({"zip":true,"name":"admin"})"));
    QTest::newRow("data request") << QStringLiteral(
                                         R"(["data",["get24h_meter",{"to":2,"from":1}]])")
                                  << enc(QStringLiteral("data"),
                                         QStringLiteral(R"(["get24h_meter",{"to":2,"from":1}])"));
    // The words that go out plain are matched by case, so this one is encrypted.
    QTest::newRow("word only like sys_info")
        << QStringLiteral(R"(["SYS_INFO","x"])")
        << enc(QStringLiteral("SYS_INFO"), QStringLiteral(R"("x")"));
    // Without data there is nothing to encrypt: the message keeps its single element, but the
    // envelope is still "enc".
    QTest::newRow("no data element")
        << QStringLiteral(R"(["mplist"])") << QStringLiteral(R"(["enc",null,["mplist"]])");
}

void TestPacketCodec::outgoingEnvelopes() {
    QFETCH(QString, message);
    QFETCH(QString, localText);

    QCOMPARE(PacketCodec::wireText(PacketCodec::outgoingLocal(parsed(message), *m_secure)),
             localText);
    // The cloud form wraps any message unencrypted, whatever its word.
    QCOMPARE(PacketCodec::wireText(PacketCodec::outgoingCloud(parsed(message))),
             QStringLiteral("[null,null,%1]").arg(message));
}

// Only the data element of a "zip" packet is taken as bytes; everything
// else, lists of numbers included, stays where it was.
void TestPacketCodec::keptIncoming_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");

    // The compressed form of the text "[7]" as a list of numbers; in the rows below it must come
    // out as the JSON value [7].
    QByteArray bytes = QByteArray::fromStdString(JsonText::dump(byteArray(zlibStream("[7]"))));
    QTest::newRow("zip with more items") << R"(["zip",null,["w",)" + bytes + R"(,[1,2],"x"]])"
                                         << R"(["zip",null,["w",[7],[1,2],"x"]])";
    QTest::newRow("zip routed by a list") << R"(["zip",[1,2],["w",)" + bytes + "]]"
                                          << R"(["zip",[1,2],["w",[7]]])";
    // The routing element holds something that looks like a message with a byte list, and must not
    // be mistaken for the data.
    QTest::newRow("zip, message in an object") << R"(["zip",{"m":["w",[1,2]]},["w",)" + bytes + "]]"
                                               << R"(["zip",{"m":["w",[1,2]]},["w",[7]]])";
    // 300 fits no byte, but without the "zip" flag the list is ordinary data.
    QTest::newRow("plain with a list of numbers")
        << QByteArray(R"([null,null,["w",[1,2,300]]])") << R"([null,null,["w",[1,2,300]]])";
    // The flag has to be the text "zip" itself; a list that contains it does not count, so [1,2]
    // is not unpacked.
    QTest::newRow("flag zip in a list")
        << QByteArray(R"([["zip"],null,["w",[1,2]]])") << R"([["zip"],null,["w",[1,2]]])";
    // Blanks between tokens go, while the double blanks and the escaped quote inside the text
    // stay.
    QTest::newRow("blanks squeezed, not in texts")
        << QByteArray("[ null ,\n\t null, [ \"a  b\\\"  c\" ,\r\n 1 ] ]")
        << R"([null,null,["a  b\"  c",1]])";
}

void TestPacketCodec::keptIncoming() {
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);

    const std::optional<Json> packet = PacketCodec::decodeIncoming(text, nullptr);
    QVERIFY(packet.has_value());
    QCOMPARE(compact(*packet), expected);
}

void TestPacketCodec::refusedIncoming_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<DecodeFailure>("expected");

    // Every row carries the marker "s3cret", which must never reach the log.
    const QByteArray secretJson = QByteArrayLiteral(R"({"passwd":"s3cret"})");
    // A valid stream that the zip rows below damage in one place at a time, so that each refusal
    // has a single cause.
    const QByteArray stream = zlibStream(secretJson);
    const Json bytes = byteArray(stream);
    // Returns a copy of the good byte list with one item replaced.
    const auto withItem = [&bytes](std::size_t at, const Json& item) {
        Json changed = bytes;
        changed[at] = item;
        return changed;
    };
    QByteArray deep = "[null,null,[\"s3cret\",";
    // 200 nested lists, closed again, then the message and the packet: well-formed JSON, refused
    // for its depth.
    deep += QByteArray(200, '[') + QByteArray(200, ']') + "]]";

    const DecodeFailure notPacket = DecodeFailure::NotPacket;
    QTest::newRow("not JSON") << QByteArray(R"([null,null,["login",{"passwd":"s3cret"})")
                              << notPacket;
    QTest::newRow("empty") << QByteArray() << notPacket;
    QTest::newRow("object") << secretJson << notPacket;
    QTest::newRow("two elements") << QByteArray(R"([null,["login","s3cret"]])") << notPacket;
    QTest::newRow("four elements")
        << QByteArray(R"([null,null,["login","s3cret"],1])") << notPacket;
    QTest::newRow("message is text") << QByteArray(R"([null,null,"s3cret"])") << notPacket;
    // An empty message has no room for the marker, so it sits in the flag's place.
    QTest::newRow("message empty") << QByteArray(R"(["s3cret",null,[]])") << notPacket;
    QTest::newRow("word not text") << QByteArray(R"([null,null,[1,"s3cret"]])") << notPacket;
    QTest::newRow("nested too deep") << deep << notPacket;
    // The byte 0xff occurs nowhere in valid UTF-8.
    QTest::newRow("invalid UTF-8") << QByteArray("[null,null,[\"s3cret\xff\"]]") << notPacket;

    const DecodeFailure badZip = DecodeFailure::BadZip;
    QTest::newRow("zip without data") << QByteArray(R"(["zip",null,["s3cret"]])") << badZip;
    QTest::newRow("zip data is text") << zipPacket("s3cret") << badZip;
    QTest::newRow("zip data is an object")
        << zipPacket(parsed(QString::fromLatin1(secretJson))) << badZip;
    QTest::newRow("zip data empty") << zipPacket(Json::array()) << badZip;
    QTest::newRow("value 256") << zipPacket(withItem(3, 256)) << badZip;
    QTest::newRow("value -1") << zipPacket(withItem(3, -1)) << badZip;
    QTest::newRow("value 1.5") << zipPacket(withItem(3, 1.5)) << badZip;
    QTest::newRow("value as text") << zipPacket(withItem(3, "12")) << badZip;
    QTest::newRow("value null") << zipPacket(withItem(3, nullptr)) << badZip;
    QTest::newRow("value a list") << zipPacket(withItem(3, Json::array({1}))) << badZip;
    QByteArray deepData = zipPacketOf(stream);
    // The packet ends in "]]]", closing byte list, message and packet. Three characters from the
    // end is thus still inside the byte list, after its last number.
    deepData.insert(deepData.size() - 3, "," + QByteArray(200, '[') + QByteArray(200, ']'));
    // Refused as no packet rather than as bad zip: the depth limit already applies while the text
    // is parsed.
    QTest::newRow("data nested too deep") << deepData << notPacket;
    // The last four bytes of a zlib stream are its checksum, so all the data is there but
    // unverified.
    QTest::newRow("stream truncated") << zipPacketOf(stream.chopped(4)) << badZip;
    QTest::newRow("garbage after stream") << zipPacketOf(stream + "s3cret") << badZip;
    // The stream is intact here; the JSON inside lacks its closing brace.
    QTest::newRow("inflates to broken JSON")
        << zipPacketOf(zlibStream(secretJson.chopped(1))) << badZip;
    // 0xc3 opens a two-byte character, and 0x28 cannot continue it.
    QTest::newRow("inflates to bad UTF-8")
        << zipPacketOf(zlibStream(QByteArrayLiteral("[\"s3cret\xc3\x28\"]"))) << badZip;
    // Leading blanks are legal in JSON, so the size alone is at fault: the blanks are already one
    // byte over the bound.
    QTest::newRow("inflates past the bound")
        << zipPacketOf(zlibStream(QByteArray(ZipInflate::maxOutput + 1, ' ') + "\"s3cret\""))
        << badZip;
    QTest::newRow("needs a dictionary") << zipPacketOf(dictionaryStream) << badZip;
}

void TestPacketCodec::refusedIncoming() {
    QFETCH(QByteArray, text);
    QFETCH(DecodeFailure, expected);

    const qsizetype linesBefore = logLines().size();
    // The casts give both entries one type for the list. A refusal must be the same with a
    // connection and without.
    for (const SecureData* connection :
         {static_cast<const SecureData*>(&*m_secure), static_cast<const SecureData*>(nullptr)}) {
        // Starts at None, which no row expects, so the call has to set it.
        DecodeFailure failure = DecodeFailure::None;
        QVERIFY(!PacketCodec::decodeIncoming(text, connection, &failure).has_value());
        QCOMPARE(failure, expected);
    }
    // One fixed line per refused text, with nothing of the packet in it.
    const QStringList lines = logLines();
    // Two decodes, one line each. The next check requires both lines to be equal.
    QCOMPARE(lines.size(), linesBefore + 2);
    QCOMPARE(lines.at(lines.size() - 1), lines.at(lines.size() - 2));
    QVERIFY(!lines.last().contains(QLatin1String("s3cret")));
}

void TestPacketCodec::longByteList_data() {
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("whole") << QByteArray() << true;
    // The bad value comes after more than two million good ones, so the list has to be checked to
    // its very end.
    QTest::newRow("then 256") << QByteArray(",256") << false;
    QTest::newRow("then text") << QByteArray(",\"1\"") << false;
    QTest::newRow("then a list") << QByteArray(",[1]") << false;
}

// Compressed data of more than two million bytes: each byte is a number in
// the text, which must not weigh on the parse as a value of its own.
void TestPacketCodec::longByteList() {
    QFETCH(QByteArray, tail);
    QFETCH(bool, accepted);

    QByteArray noise(2'400'000, Qt::Uninitialized);
    // The fixed seed gives the same bytes on every run.
    QRandomGenerator generator(7);
    for (char& byte : noise) {
        byte = char(generator.bounded(256));
    }
    // 2,400,000 bytes become 3,200,000 base64 characters. In quotes they are a JSON text that
    // needs no escaping, so dumping the decoded value must give back the same document.
    const QByteArray document = '"' + noise.toBase64() + '"';
    const QByteArray stream = zlibStream(document);
    // Base64 carries 6 bits per character, so compression cannot get far below the original
    // 2,400,000 bytes. This makes sure the list really is as long as the test needs.
    QVERIFY(stream.size() > 2'000'000);
    QByteArray text = zipPacketOf(stream);
    // Puts the tail inside the byte list, before the three closing brackets.
    text.insert(text.size() - 3, tail);

    // Neither outcome expects this value, so a call that left it unset would be noticed.
    DecodeFailure failure = DecodeFailure::NotPacket;
    const std::optional<Json> packet = PacketCodec::decodeIncoming(text, nullptr, &failure);
    QCOMPARE(packet.has_value(), accepted);
    QCOMPARE(failure, accepted ? DecodeFailure::None : DecodeFailure::BadZip);
    if (accepted) {
        QCOMPARE(PacketCodec::commandWord(*packet), QStringLiteral("read_json"));
        QCOMPARE(QByteArray::fromStdString(JsonText::dump(PacketCodec::commandData(*packet))),
                 document);
    }
}

void TestPacketCodec::inflateRoundTrip() {
    // Several output chunks' worth of hardly compressible data.
    QByteArray data(300 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(42);
    for (char& byte : data) {
        // Random letters carry under 5 bits each, so the stream stays large without being stored
        // as it is.
        byte = char('a' + generator.bounded(26));
    }
    const std::optional<QByteArray> inflated = ZipInflate::inflate(zlibStream(data));
    QVERIFY(inflated.has_value());
    QVERIFY(*inflated == data);
    // qCompress writes no stream at all for empty input.
    const QByteArray emptyStream = QByteArray::fromHex("789c030000000001");
    // The fallback "x" tells a refusal apart from a successful empty result.
    QCOMPARE(ZipInflate::inflate(emptyStream).value_or("x"), QByteArray());
}

void TestPacketCodec::inflateBound() {
    // Zeros compress to a tiny stream, so only the inflated size comes near the bound.
    const QByteArray atBound = zlibStream(QByteArray(ZipInflate::maxOutput, '\0'));
    const QByteArray pastBound = zlibStream(QByteArray(ZipInflate::maxOutput + 1, '\0'));

    const std::optional<QByteArray> full = ZipInflate::inflate(atBound);
    QVERIFY(full.has_value());
    QCOMPARE(full->size(), ZipInflate::maxOutput);
    // The buffer itself must not have grown past the bound on the way.
    QVERIFY(full->capacity() <= ZipInflate::maxOutput);
    QVERIFY(!ZipInflate::inflate(pastBound).has_value());
    // A caller can lower the bound but not raise it: asking for twice maxOutput still refuses one
    // byte more than maxOutput.
    QVERIFY(!ZipInflate::inflate(pastBound, 2 * ZipInflate::maxOutput).has_value());

    const QByteArray thousand = zlibStream(QByteArray(1000, 'a'));
    // A smaller bound is inclusive as well: 1000 bytes pass at 1000 and fail at 999.
    QCOMPARE(ZipInflate::inflate(thousand, 1000).value_or(QByteArray()).size(), 1000);
    QVERIFY(!ZipInflate::inflate(thousand, 999).has_value());
}

void TestPacketCodec::refusedStream_data() {
    QTest::addColumn<QByteArray>("stream");

    const QByteArray stream = zlibStream(QByteArrayLiteral(R"({"name":"admin_db_info.json"})"));
    QByteArray badChecksum = stream;
    // Flips one bit in the last byte, which belongs to the checksum; the compressed data itself
    // stays good.
    badChecksum[badChecksum.size() - 1] = char(badChecksum.at(badChecksum.size() - 1) ^ 0x01);

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("header only") << stream.left(2);
    QTest::newRow("checksum missing a byte") << stream.chopped(1);
    QTest::newRow("cut in the middle") << stream.left(stream.size() / 2);
    QTest::newRow("one byte after the end") << stream + '\0';
    // The second stream counts as trailing bytes, although it is valid by itself.
    QTest::newRow("two streams") << stream + stream;
    QTest::newRow("checksum altered") << badChecksum;
    // Without the two header bytes and the four checksum bytes, a complete deflate body is left,
    // which must not be accepted in place of a zlib stream.
    QTest::newRow("raw deflate without header") << stream.mid(2).chopped(4);
    QTest::newRow("preset dictionary") << dictionaryStream;
}

void TestPacketCodec::refusedStream() {
    QFETCH(QByteArray, stream);

    QVERIFY(!ZipInflate::inflate(stream).has_value());
}

// A point list is read into records, counted by what they keep: a list of
// many points with long attributes nobody reads fits; one that keeps more
// than a packet may hold is refused as such.
void TestPacketCodec::pointListsKeepWhatIsRead_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("unread"); // bytes of an attribute that is not kept
    QTest::addColumn<bool>("kept");
    // The notes alone come to 120,000 times 200, or 24,000,000 bytes, none of which may count
    // towards the budget.
    QTest::newRow("120,000 points with a long note each") << 120000 << 200 << true;
    // Here the notes are empty, so it is the kept attributes of so many points that exceed the
    // budget.
    QTest::newRow("400,000 points") << 400000 << 0 << false;
}

void TestPacketCodec::pointListsKeepWhatIsRead() {
    QFETCH(int, points);
    QFETCH(int, unread);
    QFETCH(bool, kept);
    const QByteArray note(unread, 'n');
    QByteArray text = R"([null,null,["mplist",{)";
    for (int n = 0; n < points; ++n) {
        // A comma goes before each point but the first. The names are numbered, so no member
        // repeats.
        text += (n == 0 ? "" : ",") + QByteArray("\"lamp-") + QByteArray::number(n) +
                "\":{\"type\":\"Switch\",\"name\":\"Floor lamp " + QByteArray::number(n) +
                "\",\"usage\":\"light\",\"stat\":\"off\",\"note\":\"" + note + "\"}";
    }
    text += "}]]";
    const qsizetype linesBefore = logLines().size();
    PacketCodec::DecodeFailure failure = PacketCodec::DecodeFailure::None;
    const std::optional<Json> packet = PacketCodec::decodeIncoming(text, nullptr, &failure);
    QCOMPARE(packet.has_value(), kept);
    if (!kept) {
        // Kept apart from NotPacket: the text is well-formed and just too large to hold.
        QCOMPARE(failure, PacketCodec::DecodeFailure::OverBudget);
        QCOMPARE(logLines().mid(linesBefore),
                 QStringList{QStringLiteral("ERR: packet over the memory budget dropped")});
        return;
    }
    const Json& data = PacketCodec::commandData(*packet);
    // The points come out as one binary value instead of a JSON object with a member per point.
    QVERIFY(data.is_binary());
    // Less than 100 bytes per point, 12,000,000 in all, is half of what the notes take up, so they
    // cannot have been kept.
    QVERIFY(data.get_binary().size() < std::size_t(points) * 100);
}

// A controller that refuses the list, or sends something else in its place,
// gets a packet of that value, never a crash.
void TestPacketCodec::pointListsWithoutPoints_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("read");
    QTest::newRow("refusal") << QByteArray(R"({"result":"NG"})")
                             << QByteArray(R"({"result":"NG"})");
    // The plain member survives while the one holding a list is dropped.
    QTest::newRow("refusal with a list")
        << QByteArray(R"({"result":"NG","why":[1,2]})") << QByteArray(R"({"result":"NG"})");
    QTest::newRow("empty object") << QByteArray("{}") << QByteArray("{}");
    // An array in place of the points turns into an empty object, whereas a text passes unchanged.
    QTest::newRow("array") << QByteArray("[1,2,3]") << QByteArray("{}");
    QTest::newRow("text") << QByteArray(R"("none")") << QByteArray(R"("none")");
}

void TestPacketCodec::pointListsWithoutPoints() {
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, read);
    const QByteArray text = R"([null,null,["mplist",)" + data + "]]";
    for (const SecureData* connection :
         {static_cast<const SecureData*>(&*m_secure), static_cast<const SecureData*>(nullptr)}) {
        const std::optional<Json> packet = PacketCodec::decodeIncoming(text, connection);
        QVERIFY(packet.has_value());
        // Compared as values, not as text. A mismatch prints what was actually decoded.
        QVERIFY2(PacketCodec::commandData(*packet) == *JsonText::parse(read),
                 JsonText::dump(PacketCodec::commandData(*packet)).c_str());
    }
}

QTEST_GUILESS_MAIN(TestPacketCodec)
#include "tst_packet_codec.moc"
