#include "settings/installation_settings.h"
#include "state/console_log.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestInstallationSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void missingFileGivesDefaults() {
        const InstallationSettings settings = InstallationSettings::load("/nonexistent/i.ini");
        QCOMPARE(settings.webHost, "www.zelvo.example");
        QCOMPARE(settings.initialUnlockPassword, "tulip");
        QVERIFY(!settings.allowInsecureRelay);
        QCOMPARE(settings.discoveryAddress, QHostAddress(QHostAddress::Broadcast));
        QVERIFY(settings.relayHost.isEmpty());
    }

    // Hosts compare without case.
    void relayHost() {
        QTemporaryDir dir;
        QFile file(dir.filePath("installation.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("relay_host = Relay.Partner.Example\n");
        file.close();
        QCOMPARE(InstallationSettings::load(file.fileName()).relayHost, "relay.partner.example");
    }

    void webHost_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("host");
        QTest::newRow("absent") << QByteArray("initial_unlock_password=x\n") << "www.zelvo.example";
        QTest::newRow("empty: no web host") << QByteArray("web_host=\n") << "";
        QTest::newRow("with port")
            << QByteArray("web_host = tips.example:8443\n") << "tips.example:8443";
    }
    void webHost() {
        QFETCH(QByteArray, line);
        QFETCH(QString, host);
        QTemporaryDir dir;
        QFile file(dir.filePath("installation.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(line);
        file.close();
        QCOMPARE(InstallationSettings::load(file.fileName()).webHost, host);
    }

    void discoveryAddress_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("complains");
        QTest::newRow("absent") << QByteArray("web_host=h\n") << "255.255.255.255" << false;
        QTest::newRow("empty") << QByteArray("discovery_address=\n") << "255.255.255.255" << false;
        QTest::newRow("loopback") << QByteArray("discovery_address=127.0.0.1\n") << "127.0.0.1"
                                  << false;
        QTest::newRow("subnet broadcast")
            << QByteArray("discovery_address = 192.168.10.255 \n") << "192.168.10.255" << false;
        QTest::newRow("host name")
            << QByteArray("discovery_address=controller.local\n") << "255.255.255.255" << true;
        QTest::newRow("short form")
            << QByteArray("discovery_address=10.255\n") << "255.255.255.255" << true;
        QTest::newRow("with port")
            << QByteArray("discovery_address=\"10.0.0.255:52000\"\n") << "255.255.255.255" << true;
        QTest::newRow("ipv6") << QByteArray("discovery_address=\"ff02::1\"\n") << "255.255.255.255"
                              << true;
    }
    void discoveryAddress() {
        QFETCH(QByteArray, line);
        QFETCH(QString, address);
        QFETCH(bool, complains);
        QTemporaryDir dir;
        const QString path = dir.filePath("installation.ini");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(line);
        file.close();
        const QString log = dir.filePath("console.log");
        ConsoleLog::setLogFile(log);
        const InstallationSettings settings = InstallationSettings::load(path);
        ConsoleLog::setLogFile(QString());
        QCOMPARE(settings.discoveryAddress, QHostAddress(address));
        QCOMPARE(QFile::exists(log), complains);
    }

    // The schedule reads through the INI file's commas; one that does not
    // read is named on the console and leaves the screen always on. The
    // metrics file is found beside the INI file.
    void scheduleAndMetricsFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("installation.ini");
        const auto load = [&path, &dir](const QByteArray& text, QString* console) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly)) {
                return InstallationSettings();
            }
            file.write(text);
            file.close();
            const QString log = dir.filePath("console.log");
            QFile::remove(log);
            ConsoleLog::setLogFile(log);
            InstallationSettings settings = InstallationSettings::load(path);
            ConsoleLog::setLogFile(QString());
            QFile written(log);
            *console = written.open(QIODevice::ReadOnly) ? QString::fromUtf8(written.readAll())
                                                         : QString();
            return settings;
        };
        QString console;
        const InstallationSettings good =
            load("display_schedule = Mon-Fri 07:00-19:00, Sat 09:00-13:00\n"
                 "metrics_file = health/display.prom\n",
                 &console);
        QVERIFY(console.isEmpty());
        QVERIFY(!good.displaySchedule.alwaysOn());
        QVERIFY(good.displaySchedule.isOn(QDateTime(QDate(2024, 3, 16), QTime(10, 0))));
        QVERIFY(!good.displaySchedule.isOn(QDateTime(QDate(2024, 3, 16), QTime(14, 0))));
        QCOMPARE(good.metricsFile, QDir(dir.path()).filePath("health/display.prom"));

        const InstallationSettings bad = load("display_schedule = Mon-Fry 07:00-19:00\n", &console);
        QVERIFY(bad.displaySchedule.alwaysOn());
        QVERIFY2(console.contains("display_schedule") && console.contains("Mon-Fry"),
                 qPrintable(console));
        QVERIFY(bad.metricsFile.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestInstallationSettings)
#include "tst_installation_settings.moc"
