#include "session_fixture.h"

#include <QCoro/QCoroTask>
#include <QTest>

// Replies that are legal JSON but huge or deep, sent by the simulated
// controller in place of a normal reply: each is taken or dropped, and the
// session goes on either way.
class TestHostilePackets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SessionFixture::setUpProcess(); }

    void cleanup() { SessionFixture::endSession(); }

    void hostileReplyLeavesSessionUp_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("members");
        QTest::addColumn<QString>("firstKey");
        QTest::addColumn<QString>("lastKey");
        QTest::newRow("200,000 keys") << "many-keys"
                                      << "zip" << true << 200000 << "k0"
                                      << "k199999";
        QTest::newRow("10,000 points") << "point-list"
                                       << "plain" << true << 10000 << "meter-0"
                                       << "meter-9999";
        // 16 MiB of "[],", sent compressed: it inflates within bounds, then holds
        // more values than a message may.
        QTest::newRow("element bomb") << "element-bomb"
                                      << "zip" << false << 0 << ""
                                      << "";
        QTest::newRow("deep array, plain") << "deep-array"
                                           << "plain" << false << 0 << ""
                                           << "";
        QTest::newRow("deep array, zip") << "deep-array"
                                         << "zip" << false << 0 << ""
                                         << "";
    }
    void hostileReplyLeavesSessionUp() {
        QFETCH(QString, kind);
        QFETCH(QString, form);
        QFETCH(bool, accepted);
        QFETCH(int, members);
        QFETCH(QString, firstKey);
        QFETCH(QString, lastKey);

        SessionFixture fixture;
        QVERIFY(fixture.startSim({"--reply-form", form}));
        const auto controller = fixture.controller();
        QVERIFY(SessionFixture::login(*controller));
        QVERIFY(!fixture.command("malformed " + kind).startsWith("error:"));

        // The hostile reply answers this request; the next one is answered normally.
        QCoro::Task<Json> hostile = controller->sendSync(Json::array({"get_controller_info"}));
        const Json next = QCoro::waitFor(controller->sendSync(Json::array({"mplist"})));
        QVERIFY(next.is_array() && !next.empty() && next[0] == "mplist");
        // The point list arrives as the records it is kept in.
        QVERIFY(next.size() > 1 && next[1].is_binary() && !next[1].get_binary().empty());
        QCOMPARE(controller->loginStatus()->value(), "login");

        // Replies come in order: one that was taken has reached its request by now.
        QCOMPARE(hostile.isReady(), accepted);
        if (!accepted) {
            return;
        }
        const Json reply = QCoro::waitFor(std::move(hostile));
        QVERIFY(reply.is_array() && reply.size() == 2 && reply[0] == "get_controller_info");
        const Json& data = reply[1];
        QVERIFY(data.is_object());
        QCOMPARE(int(data.size()), members);
        QCOMPARE(QString::fromStdString(data.begin().key()), firstKey);
        QCOMPARE(QString::fromStdString((--data.end()).key()), lastKey);
    }
};

QTEST_GUILESS_MAIN(TestHostilePackets)
#include "tst_hostile_packets.moc"
