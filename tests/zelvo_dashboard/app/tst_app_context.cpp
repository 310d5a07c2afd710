#include "app_context_fixture.h"
#include "session/zelvo_controller.h"

#include <QTemporaryDir>
#include <QTest>

class TestAppContext : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void isTargetPerEdition_data() {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("target");
        QTest::newRow("office MX6V") << "Office"
                                     << "MX6V" << true;
        QTest::newRow("office HM1") << "Office"
                                    << "HM1" << false;
        QTest::newRow("office case matters") << "Office"
                                             << "mx1" << false;
        QTest::newRow("home HM2") << "Home"
                                  << "HM2" << true;
        QTest::newRow("home MX1") << "Home"
                                  << "MX1" << false;
        QTest::newRow("any") << "Any"
                             << "XYZ" << true;
        QTest::newRow("unknown edition") << "Hotel"
                                         << "XYZ" << true;
    }
    void isTargetPerEdition() {
        QFETCH(QString, edition);
        QFETCH(QString, model);
        QFETCH(bool, target);
        QTemporaryDir dir;
        AppContext access(testConfig(dir.path()));
        access.setEdition(edition);
        QCOMPARE(access.isTarget(model), target);
    }

    void loadSetsIdentityAndReadsSettings() {
        QTemporaryDir dir;
        AppContext access(testConfig(dir.path()));
        QCOMPARE(access.edition(), "Any");
        QVERIFY(access.version().isEmpty());
        QVERIFY(access.getTargetModels().isEmpty());
        QCoro::waitFor(access.load());
        QCOMPARE(access.edition(), "Office");
        QCOMPARE(access.version(), "1.0.4");
        QCOMPARE(access.appName(), "Dashboard");
        QCOMPARE(access.getTargetModels().size(), 8);
        QVERIFY(access.stringTable().isLoaded());
        QVERIFY(access.localSettings().isLoaded());
        QVERIFY(!access.localSettings().privateKeyPem().isEmpty());
        QVERIFY(!access.current());
        QVERIFY(access.cells().logoutReason()->value().isEmpty());
    }

    void languageAndUnitGoThroughTheTable() {
        QTemporaryDir dir;
        {
            AppContext access(testConfig(dir.path()));
            QCoro::waitFor(access.load());
            QCoro::waitFor(access.setLang(QStringLiteral("ja")));
            QCoro::waitFor(access.setTempUnit(QStringLiteral("K")));
            QCOMPARE(access.stringTable().lang(), "JP");
            QCOMPARE(access.stringTable().get("DEG"), "°C");
            QCoro::waitFor(access.setTempUnit(QStringLiteral("F")));
            QCOMPARE(access.stringTable().get("DEG"), "°F");
            QCoro::waitFor(access.localSettings().setTimeFormat(12));
        }
        AppContext reopened(testConfig(dir.path()));
        QCoro::waitFor(reopened.load());
        QCOMPARE(reopened.localSettings().lang(), "JP");
        QCOMPARE(reopened.localSettings().tempUnit(), "F");
        QCOMPARE(reopened.localSettings().timeFormat(), 12);
    }

    void createControllerFromSelectedRecord() {
        QTemporaryDir dir;
        AppContext access(testConfig(dir.path()));
        QCoro::waitFor(access.load());
        QVERIFY(!access.createController(nullptr));
        QVERIFY(!access.current());

        Json record = Json::parse(R"({"macaddr": "00:00:00:00:01:02", "name": "Hall",
            "localname": "Front desk", "ipaddr": "10.1.2.3", "model": "MX2", "version": "4.0"})");
        QCoro::waitFor(access.localSettings().updateControllerInfo(record));
        QVERIFY(access.createController(nullptr));
        const auto controller = access.current();
        QVERIFY(controller);
        QCOMPARE(controller->identity().name, "Front desk");
        QCOMPARE(controller->identity().ipaddr, "10.1.2.3");
        QVERIFY(!controller->identity().cloud);
        QVERIFY(controller->identity().url.isEmpty());
        QCOMPARE(controller->loginStatus()->value(), "logout");
        QCOMPARE(controller->hwKey(), "258");

        QVERIFY(access.createController(nullptr));
        QVERIFY(access.current() != controller);
    }
};

QTEST_GUILESS_MAIN(TestAppContext)
#include "tst_app_context.moc"
