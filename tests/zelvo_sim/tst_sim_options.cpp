/*
 * Checks how command line arguments become SimOptions: the defaults, values that are accepted and
 * values that are refused. Every call passes the program name first, as a real command line does.
 * The accepted rows name the option field to look at, and the test turns that field into text, so
 * one table covers addresses, clocks, users and faults. The refused rows also check the error
 * message, so that an argument is refused for the expected reason.
 */
#include "sim_options.h"

#include <QTest>

class TestSimOptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaults();
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
};

void TestSimOptions::defaults() {
    QString error;
    const std::optional<SimOptions> options = SimOptions::parse({"zelvo-sim"}, &error);
    // Stops with the parser's own message if parsing fails, since the lines after it dereference
    // the options.
    QVERIFY2(options.has_value(), qPrintable(error));
    // Loopback unless told otherwise; nothing but the local controller.
    QCOMPARE(options->listenAddress, QHostAddress(QHostAddress::LocalHost));
    QCOMPARE(options->listenPort, quint16(52001));
    QVERIFY(!options->relay);
    QVERIFY(!options->discovery);
    QCOMPARE(options->replyForm, ReplyForm::Zip);
    QCOMPARE(options->clockRate, 1.0);
    QCOMPARE(options->timeIntervalSeconds, 60);
    QVERIFY(!options->clock.has_value());
}

void TestSimOptions::accepted_data() {
    // The "check" column selects the branch in accepted that reads the field, and "expected" is
    // that field written as text.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("expected");

    QTest::newRow("listen any port") << QStringList{"--listen", "0.0.0.0:0"} << "listen"
                                     << "0.0.0.0:0";
    // A missing port falls back to the default here, while a missing relay port becomes 0.
    QTest::newRow("listen without port") << QStringList{"--listen", "127.0.0.1"} << "listen"
                                         << "127.0.0.1:52001";
    // The brackets separate the address from the port only on the command line. The address prints
    // without them, so the joined text is "::1:5000".
    QTest::newRow("listen IPv6") << QStringList{"--listen", "[::1]:5000"} << "listen"
                                 << "::1:5000";
    QTest::newRow("listen localhost") << QStringList{"--listen", "localhost:7"} << "listen"
                                      << "127.0.0.1:7";
    // The later --port replaces just the port and keeps the address given with --listen.
    QTest::newRow("port after listen")
        << QStringList{"--listen", "127.0.0.1:9", "--port", "0"} << "listen"
        << "127.0.0.1:0";
    QTest::newRow("relay") << QStringList{"--relay-listen", "127.0.0.1:0"} << "relay"
                           << "127.0.0.1:0";
    QTest::newRow("relay without port") << QStringList{"--relay-listen", "127.0.0.1"} << "relay"
                                        << "127.0.0.1:0";
    QTest::newRow("leap day clock") << QStringList{"--clock", "2024-02-29T23:59"} << "clock"
                                    << "2024-02-29T23:59:00";
    // This local time is skipped in much of Europe, where summer time began that night. It has to
    // come through unchanged and not be moved by an hour.
    QTest::newRow("clock with seconds") << QStringList{"--clock", "2024-03-31T02:30:15"} << "clock"
                                        << "2024-03-31T02:30:15";
    // 3600 is the highest rate allowed, one controller hour per real second; the refused rows try
    // 3601.
    QTest::newRow("fastest clock") << QStringList{"--clock-rate", "3600"} << "rate"
                                   << "3600";
    QTest::newRow("slow clock") << QStringList{"--clock-rate", "0.5"} << "rate"
                                << "0.5";
    QTest::newRow("enc replies") << QStringList{"--reply-form", "enc"} << "form"
                                 << "enc";
    QTest::newRow("mac in capitals") << QStringList{"--mac", "00:1A:2B:3C:4D:5E"} << "mac"
                                     << "00:1a:2b:3c:4d:5e";
    // The parts are name, password and class. Without a class the account becomes Admin, as the
    // next row shows.
    QTest::newRow("user with class") << QStringList{"--user", "ann:pw:Viewer"} << "user"
                                     << "ann pw Viewer";
    // The colon alone makes this valid, with an empty password, hence the two blanks in the
    // expected text. "ann" without a colon is refused.
    QTest::newRow("user, password with colon refused later")
        << QStringList{"--user", "ann:"} << "user"
        << "ann  Admin";
    // Repeated options add up instead of replacing each other, and they keep the order in which
    // they were given.
    QTest::newRow("faults in order")
        << QStringList{"--fault", "ng mplist", "--fault", "delay 5"} << "faults"
        << "ng mplist|delay 5";
}

void TestSimOptions::accepted() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, check);
    QFETCH(QString, expected);

    QString error;
    const std::optional<SimOptions> options =
        SimOptions::parse(QStringList{"zelvo-sim"} + arguments, &error);
    QVERIFY2(options.has_value(), qPrintable(error));
    // Stays empty if a row names a check that has no branch below, and then the final comparison
    // fails instead of passing unnoticed.
    QString actual;
    if (check == "listen") {
        actual = options->listenAddress.toString() + ':' + QString::number(options->listenPort);
    } else if (check == "relay") {
        // Giving a relay address is enough to turn the relay on, which is off by default.
        QVERIFY(options->relay);
        actual = options->relayAddress.toString() + ':' + QString::number(options->relayPort);
    } else if (check == "clock") {
        // The ISO form of a UTC time ends in Z, which is removed so that the rows can be written
        // without it.
        actual = options->clock->toString(Qt::ISODate).remove('Z');
    } else if (check == "rate") {
        actual = QString::number(options->clockRate);
    } else if (check == "form") {
        actual = ReplyPacker::formName(options->replyForm);
    } else if (check == "mac") {
        actual = options->identity.macaddr;
    } else if (check == "user") {
        // An account given on the command line is then the only one.
        QCOMPARE(options->users.size(), 1);
        const auto& [name, account] = options->users.first();
        actual = name + ' ' + account.passwd + ' ' + account.accountClass;
    } else if (check == "faults") {
        actual = options->faults.join('|');
    }
    QCOMPARE(actual, expected);
}

void TestSimOptions::refused_data() {
    // The "error" column holds a piece of the message and not the whole, so its wording can change
    // as long as the option is named.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    // Numeric addresses and localhost are taken, other host names are not.
    QTest::newRow("host name") << QStringList{"--listen", "example.com:80"} << "--listen";
    // One above 65535, the largest value a 16-bit port can hold.
    QTest::newRow("port too big") << QStringList{"--port", "65536"} << "--port";
    QTest::newRow("negative port") << QStringList{"--port", "-1"} << "--port";
    QTest::newRow("listen with path") << QStringList{"--listen", "127.0.0.1:80/x"} << "--listen";
    // 2023 is not a leap year, so the text has the right form but names no real day.
    QTest::newRow("no such day") << QStringList{"--clock", "2023-02-29T10:00"} << "--clock";
    QTest::newRow("clock with zone") << QStringList{"--clock", "2024-03-15T10:00Z"} << "--clock";
    QTest::newRow("stopped clock") << QStringList{"--clock-rate", "0"} << "--clock-rate";
    QTest::newRow("clock too fast") << QStringList{"--clock-rate", "3601"} << "--clock-rate";
    // Every ordering comparison with nan is false, so a range check written as "too small or too
    // large" would let it through.
    QTest::newRow("clock rate not a number")
        << QStringList{"--clock-rate", "nan"} << "--clock-rate";
    QTest::newRow("negative interval") << QStringList{"--time-interval", "-1"} << "--time-interval";
    QTest::newRow("unknown reply form") << QStringList{"--reply-form", "gzip"} << "--reply-form";
    // Five groups instead of six; the next row has six but the wrong separator.
    QTest::newRow("short mac") << QStringList{"--mac", "00:00:00:00:01"} << "--mac";
    QTest::newRow("mac with dashes") << QStringList{"--mac", "00-00-00-00-01-02"} << "--mac";
    QTest::newRow("user without password") << QStringList{"--user", "ann"} << "--user";
    QTest::newRow("unknown fault") << QStringList{"--fault", "explode"} << "--fault";
    // This row and the one for a missing value expect the bare name, so the message may be worded
    // differently from those about a bad value.
    QTest::newRow("unknown option") << QStringList{"--bogus"} << "bogus";
    QTest::newRow("stray argument") << QStringList{"demo"} << "unexpected argument";
    QTest::newRow("missing value") << QStringList{"--port"} << "port";
}

void TestSimOptions::refused() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);

    QString why;
    QVERIFY(!SimOptions::parse(QStringList{"zelvo-sim"} + arguments, &why).has_value());
    // Looking for the option's name catches a row that is refused for some unrelated reason, which
    // the check above would accept.
    QVERIFY2(why.contains(error), qPrintable(why));
}

QTEST_GUILESS_MAIN(TestSimOptions)
#include "tst_sim_options.moc"
