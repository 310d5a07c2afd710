/*
 * Feeds texts to a PacketDecoder and checks what its handler receives: packets must come out in
 * the order they went in, whether they are handed over inside add() or later. packetText() builds
 * the texts and recorder() writes down one number per packet, so an expectation is a plain list of
 * numbers. holdAfter() stops delivery behind a named packet until resume(), and then() puts a step
 * between packets. Large texts are not ready when add() returns, so their results are awaited with
 * QTRY_COMPARE, which runs the event loop.
 */
#include "console_capture_fixture.h"
#include "crypto/secure_data.h"
#include "link/packet_decoder.h"

#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

// A plain packet [null, null, [word, {"i": index, "pad": ...}]] of about chars characters.
QString packetText(const char* word, int index, qsizetype chars = 0) {
    // A negative count is raised to 0 first; cast straight to size_t it would become a huge
    // length.
    Json data{{"i", index}, {"pad", std::string(std::size_t(std::max<qsizetype>(chars, 0)), 'x')}};
    return PacketCodec::wireText(Json::array({nullptr, nullptr, Json::array({word, data})}));
}

// The "i" of each packet handed over, in order; -1 for a text that was refused.
struct Received {
    std::vector<int> indexes;
    std::vector<QString> words;
};

// The handler holds its own reference to the record, so a call that comes late still has somewhere
// to write.
PacketDecoder::Handler recorder(const std::shared_ptr<Received>& received) {
    return [received](PacketDecoder::Decoded decoded) {
        if (!decoded.packet) {
            received->indexes.push_back(-1);
            // The empty word keeps both lists equally long, so a position means the same packet in
            // each.
            received->words.emplace_back();
            return;
        }
        const Json& data = PacketCodec::commandData(*decoded.packet);
        // -2 marks a packet that was decoded but carries no "i", which keeps it apart from the -1
        // of a refusal.
        received->indexes.push_back(data.is_object() ? data.value("i", -2) : -2);
        received->words.push_back(PacketCodec::commandWord(*decoded.packet));
    };
}

constexpr qsizetype large = PacketDecoder::onTheSpotChars * 4;

} // namespace

class TestPacketDecoder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keepsTheOrder();
    void holdsAfterTheHandshakeUntilResumed();
    void dropsPastTheWaitingBound();
    void stepsKeepTheirPlace_data();
    void stepsKeepTheirPlace();
    void goesQuietlyWithWorkInFlight();
};

void TestPacketDecoder::keepsTheOrder() {
    // Small texts behind a large one wait for it, though they could be done at once.
    PacketDecoder decoder;
    const auto received = std::make_shared<Received>();
    decoder.setHandler(recorder(received));
    std::vector<int> sent;
    for (int index = 0; index < 40; ++index) {
        // Large are 3, 5, 10, 16, 17, 24, 27, 31 and 38: some with small texts right behind them,
        // and two in a row at 16 and 17.
        const bool big = index % 7 == 3 || index % 11 == 5;
        decoder.add(packetText("n", index, big ? large : 10));
        sent.push_back(index);
    }
    // A refused text keeps its place too: its -1 has to come between 39 and 40.
    decoder.add(QStringLiteral("not json"));
    sent.push_back(-1);
    decoder.add(packetText("n", 40));
    sent.push_back(40);

    QTRY_COMPARE(received->indexes.size(), sent.size());
    QVERIFY(received->indexes == sent);
}

void TestPacketDecoder::holdsAfterTheHandshakeUntilResumed() {
    const std::optional<RsaKey> dashboardKey = RsaKey::generate();
    QVERIFY(dashboardKey.has_value());
    // Shared with the decoder, so the common key that the timer sets on it later is there for
    // packets 2 to 4.
    const auto dashboard = std::make_shared<SecureData>(*dashboardKey);
    const QByteArray key16("0123456789abcdef");
    const std::optional<QString> commonKey = SecureData::commonKeyText(*dashboardKey, key16);
    QVERIFY(commonKey.has_value());
    // The controller's side of the agreed key.
    SecureData controller(*dashboardKey);
    QVERIFY(controller.setCommonKey(*commonKey));
    const auto encrypted = [&controller](int index, qsizetype chars) {
        Json data{{"i", index}, {"pad", std::string(std::size_t(chars), 'y')}};
        return PacketCodec::wireText(controller.encryptPacket(
            Json::array({"enc", nullptr, Json::array({"n", std::move(data)})})));
    };

    PacketDecoder decoder;
    decoder.setKey(dashboard);
    decoder.holdAfter(QStringLiteral("sys_info"));
    const auto received = std::make_shared<Received>();
    decoder.setHandler([&, record = recorder(received)](PacketDecoder::Decoded decoded) {
        // The word is read before the move below, after which decoded must not be relied on.
        const bool handshake = decoded.packet && PacketCodec::commandWord(*decoded.packet) ==
                                                     QLatin1StringView("sys_info");
        record(std::move(decoded));
        if (handshake) {
            // The packets behind the handshake must not have been decoded yet.
            QCOMPARE(received->indexes.size(), std::size_t(2));
            // With the decoder as context, the timer is dropped when the decoder is destroyed, so
            // the captured references are not used after the test returns. The key is set before
            // resume(), because the waiting packets were encrypted by the side that already has
            // it.
            QTimer::singleShot(100, &decoder, [&] {
                QVERIFY(dashboard->setCommonKey(*commonKey));
                decoder.resume();
            });
        }
    });

    decoder.add(packetText("n", 0, large));
    decoder.add(PacketCodec::wireText(
        Json::array({nullptr, nullptr, Json::array({"sys_info", Json{{"i", 1}}})})));
    decoder.add(encrypted(2, 10));
    decoder.add(encrypted(3, large));
    decoder.add(encrypted(4, 10));

    QTRY_COMPARE(received->indexes.size(), std::size_t(5));
    QVERIFY((received->indexes == std::vector<int>{0, 1, 2, 3, 4}));
    QCOMPARE(received->words.back(), QStringLiteral("n"));
}

void TestPacketDecoder::dropsPastTheWaitingBound() {
    ConsoleCapture console;
    PacketDecoder decoder;
    decoder.holdAfter(QStringLiteral("hold"));
    const auto received = std::make_shared<Received>();
    decoder.setHandler(recorder(received));
    decoder.add(packetText("hold", 0));
    // Compared without waiting: a small text is handed over inside add(), so the hold is already
    // in force for the texts that follow.
    QCOMPARE(received->indexes.size(), std::size_t(1));

    // Two texts of a third of the bound fit while the decoder is held; the third does not.
    const qsizetype biggest = PacketDecoder::maxWaitingBytes / qsizetype(sizeof(QChar)) / 3;
    // The pad alone takes a third of the bound; the JSON around it is what pushes three such texts
    // over it.
    decoder.add(packetText("n", 1, biggest));
    decoder.add(packetText("n", 2, biggest));
    decoder.add(packetText("n", 3, biggest));
    QCOMPARE(console.lines(QStringLiteral("ERR: packet dropped")).size(), 1);

    decoder.resume();
    decoder.add(packetText("n", 4));
    // Two texts of 20 MiB: seconds in the sanitizer build.
    QTRY_COMPARE_WITH_TIMEOUT(received->indexes.size(), std::size_t(4), 30000);
    // The dropped packet leaves no entry, not even a -1, and packets 1 and 2 survive the drop.
    QVERIFY((received->indexes == std::vector<int>{0, 1, 2, 4}));
}

void TestPacketDecoder::stepsKeepTheirPlace_data() {
    QTest::addColumn<qsizetype>("holdChars");
    // Held at once, or only once the worker reaches the handshake.
    QTest::newRow("small handshake") << qsizetype(10);
    QTest::newRow("large handshake") << large;
}

void TestPacketDecoder::stepsKeepTheirPlace() {
    QFETCH(qsizetype, holdChars);
    PacketDecoder decoder;
    decoder.holdAfter(QStringLiteral("hold"));
    const auto received = std::make_shared<Received>();
    decoder.setHandler(recorder(received));
    // The step writes into the same list as the packets, so its position shows when it ran. It
    // adds no word, so the two lists no longer line up in this test.
    const auto mark = [received](int marker) {
        return [received, marker] { received->indexes.push_back(marker); };
    };

    decoder.add(packetText("n", 0, large));
    decoder.then(mark(100));
    decoder.add(packetText("n", 1));
    QTRY_COMPARE(received->indexes.size(), std::size_t(3));
    QVERIFY((received->indexes == std::vector<int>{0, 100, 1}));

    // A step while the decoder waits for resume(): what waits before it goes.
    decoder.add(packetText("hold", 2, holdChars));
    decoder.add(packetText("n", 3, large));
    decoder.then(mark(101));
    QTRY_COMPARE(received->indexes.size(), std::size_t(5));
    // Five entries are reached as soon as the step runs. The extra wait would let packet 3 show up
    // if it were still queued, as resume() is not called.
    QTest::qWait(100);
    QVERIFY((received->indexes == std::vector<int>{0, 100, 1, 2, 101}));
}

void TestPacketDecoder::goesQuietlyWithWorkInFlight() {
    const auto received = std::make_shared<Received>();
    auto decoder = std::make_unique<PacketDecoder>();
    decoder->setHandler(recorder(received));
    for (int index = 0; index < 8; ++index) {
        decoder->add(packetText("n", index, large * 16));
    }
    // The event loop has not run since the texts were added. The wait below gives work still under
    // way time to end, and a late handler call time to be recorded.
    decoder.reset();
    QTest::qWait(300);
    QVERIFY(received->indexes.empty());
}

QTEST_GUILESS_MAIN(TestPacketDecoder)
#include "tst_packet_decoder.moc"
