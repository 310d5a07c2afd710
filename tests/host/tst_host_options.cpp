/*
 * Checks how the program's command line becomes either a set of options or an early exit with a
 * code and a text. HostOptions::parse returns a variant, and the tests first establish which
 * alternative it holds before they read it. One table covers the command lines that must end the
 * program, and two further tests cover accepted ones, including a non-ASCII path that travels
 * through argv. No window is needed, so a core application is enough.
 */
#include "host_options.h"
#include "windows_integration.h"

#include <QTest>

#include <vector>

class TestHostOptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows pair a command line with its exit code and a fragment of its text. Matching a fragment
    // leaves the full wording free to change, but the option name or limit quoted here must stay
    // in it.
    void exits_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("contains");
        QTest::newRow("help") << QStringList{"prog", "--help"} << 0 << "Usage: DashboardForZelvo";
        QTest::newRow("version") << QStringList{"prog", "--version"} << 0
                                 << "DashboardForZelvo 1.0.4";
        QTest::newRow("unknown option") << QStringList{"prog", "--fullscreen"} << 1 << "fullscreen";
        QTest::newRow("data dir without value")
            << QStringList{"prog", "--data-dir"} << 1 << "data-dir";
        QTest::newRow("provision without user")
            << QStringList{"prog", "provision", "--qrc", "a.qrc"} << 1 << "--user";
        // The user is given, so the missing --user of the row above cannot be the cause: what is
        // refused is naming the controller in two ways at once.
        QTest::newRow("provision with qrc and mac")
            << QStringList{"prog", "provision", "--qrc", "a.qrc", "--mac", "AA", "--user", "u"} << 1
            << "one of";
        // An empty value is an argument of its own, unlike the missing value above, and has to be
        // refused separately.
        QTest::newRow("empty data dir") << QStringList{"prog", "--data-dir", ""} << 1 << "data-dir";
        QTest::newRow("screenshot time without file")
            << QStringList{"prog", "--screenshot-after", "3"} << 1 << "--screenshot FILE";
        QTest::newRow("screenshot time not a number")
            << QStringList{"prog", "--screenshot", "a.png", "--screenshot-after", "soon"} << 1
            << "seconds";
        // 1e300 is a valid double, so converting it succeeds and it takes the range check to
        // refuse it. The limit of 86400 seconds is 24 * 60 * 60, one day.
        QTest::newRow("screenshot time past a day")
            << QStringList{"prog", "--screenshot", "a.png", "--screenshot-after", "1e300"} << 1
            << "up to 86400";
        // "nan" can convert to a double without an error, and NaN compares false with any bound,
        // so a check written as "below 0 or above the limit" would let it through.
        QTest::newRow("screenshot time not a number at all")
            << QStringList{"prog", "--screenshot", "a.png", "--screenshot-after", "nan"} << 1
            << "seconds";
    }
    void exits() {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, contains);
        const auto parsed = HostOptions::parse(arguments);
        // get_if gives null when parse returned options instead, so the row fails at the QVERIFY
        // and the pointer is not followed.
        const auto* exit = std::get_if<HostOptions::Exit>(&parsed);
        QVERIFY(exit);
        QCOMPARE(exit->code, code);
        QVERIFY2(exit->text.contains(contains), qPrintable(exit->text));
    }

    void options() {
        const auto parsed = HostOptions::parse({"prog", "--windowed", "--data-dir", "/tmp/d",
                                                "--installation", "/etc/i.ini", "extra"});
        const auto* options = std::get_if<HostOptions>(&parsed);
        QVERIFY(options);
        QVERIFY(options->windowed);
        QCOMPARE(options->dataDir, "/tmp/d");
        QCOMPARE(options->installationFile, "/etc/i.ini");
        // An argument that belongs to no option is kept for the application and does not end in an
        // error.
        QCOMPARE(options->appArguments, QStringList{"extra"});

        // std::get throws if the command line was turned into an exit, which fails the test just
        // as the null check above does.
        const auto check = std::get<HostOptions>(
            HostOptions::parse({"prog", "check", "--data", "--data-dir", "/tmp/d"}));
        QCOMPARE(check.command, "check");
        QVERIFY(check.withData);
        QVERIFY(check.appArguments.isEmpty());
        const auto provision = std::get<HostOptions>(
            HostOptions::parse({"prog", "provision", "--mac", "AA:BB", "--user", "demo"}));
        QCOMPARE(provision.command, "provision");
        QCOMPARE(provision.mac, "AA:BB");
        QCOMPARE(provision.user, "demo");

        const auto shot = std::get<HostOptions>(
            HostOptions::parse({"prog", "--screenshot", "a.png", "--screenshot-after", "2.5"}));
        QCOMPARE(shot.screenshot, "a.png");
        // 2.5 has an exact binary form, so comparing for equality is sound here.
        QCOMPARE(shot.screenshotAfter, 2.5);

        // With no arguments beyond the program name, the strings stay empty and the screenshot
        // time stays unset, which keeps "not given" distinct from a time of 0.
        const auto plain = std::get<HostOptions>(HostOptions::parse({"prog"}));
        QVERIFY(plain.command.isEmpty());
        QVERIFY(!plain.windowed);
        QVERIFY(plain.dataDir.isEmpty());
        QVERIFY(plain.installationFile.isEmpty());
        QVERIFY(plain.screenshot.isEmpty());
        QVERIFY(!plain.screenshotAfter);
    }

    void nonAsciiDataDirSurvivesTheCommandLine() {
        // Latin, Japanese and Greek: no 8-bit code page holds them all.
        const QString dataDir = QStringLiteral(
            "/srv/Geb\u00e4ude/\u30c7\u30fc\u30bf/\u0395\u03bb\u03bb\u03ac\u03b4\u03b1");
        // The list owns the bytes that argv points into, so it must stay alive and unchanged until
        // the arguments have been read.
        QByteArrayList bytes{"DashboardForZelvo", "--windowed", "--data-dir", dataDir.toUtf8()};
        std::vector<char*> argv;
        // The loop takes references on purpose: data() of a per-iteration copy would leave argv
        // pointing at freed memory.
        for (QByteArray& argument : bytes) {
            argv.push_back(argument.data());
        }
        const QStringList arguments = WindowsIntegration::arguments(int(argv.size()), argv.data());
#ifdef Q_OS_WIN
        // argv is only the local code page's rendering: the arguments come
        // from the wide command line, as QCoreApplication reads it.
        QCOMPARE(arguments, QCoreApplication::arguments());
#else
        QCOMPARE(arguments,
                 (QStringList{"DashboardForZelvo", "--windowed", "--data-dir", dataDir}));
        const auto parsed = HostOptions::parse(arguments);
        const auto* options = std::get_if<HostOptions>(&parsed);
        QVERIFY(options);
        QCOMPARE(options->dataDir, dataDir);
#endif
        // The value joined with "=" must give the same directory as the value passed as a separate
        // argument.
        const auto joined = HostOptions::parse({"prog", "--data-dir=" + dataDir});
        QCOMPARE(std::get<HostOptions>(joined).dataDir, dataDir);
    }
};

// The guiless main still creates a QCoreApplication, which the Windows branch needs for
// QCoreApplication::arguments().
QTEST_GUILESS_MAIN(TestHostOptions)
#include "tst_host_options.moc"
