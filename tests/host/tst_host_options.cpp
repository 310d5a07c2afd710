#include "host_options.h"

#include <QTest>

class TestHostOptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void exits_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("contains");
        QTest::newRow("help") << QStringList{"prog", "--help"} << 0 << "Usage: DashboardForZelvo";
        QTest::newRow("version") << QStringList{"prog", "--version"} << 0
                                 << "DashboardForZelvo 1.0.4";
        QTest::newRow("unknown option") << QStringList{"prog", "--fullscreen"} << 2 << "fullscreen";
        QTest::newRow("data dir without value")
            << QStringList{"prog", "--data-dir"} << 2 << "data-dir";
        QTest::newRow("empty data dir") << QStringList{"prog", "--data-dir", ""} << 2 << "data-dir";
    }
    void exits() {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, contains);
        const auto parsed = HostOptions::parse(arguments);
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
        QCOMPARE(options->appArguments, QStringList{"extra"});

        const auto plain = std::get<HostOptions>(HostOptions::parse({"prog"}));
        QVERIFY(!plain.windowed);
        QVERIFY(plain.dataDir.isEmpty());
        QVERIFY(plain.installationFile.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHostOptions)
#include "tst_host_options.moc"
