#include "app_context_fixture.h"
#include "console_capture_fixture.h"
#include "controls/zelvo_button.h"
#include "controls/zelvo_text_button.h"
#include "controls/zelvo_text_input.h"
#include "dialogs/modal_overlay.h"
#include "link/controller_ports.h"
#include "navigator_screen_fixture.h"
#include "page/zelvo_navigator.h"
#include "page/zelvo_page_controller.h"
#include "qrc_writer.h"
#include "screen_test_fixture.h"
#include "session_fixture.h"
#include "settings/connection/controller_connection_page.h"
#include "settings/connection/controller_entry.h"
#include "settings/connection/qr_scan_page.h"
#include "settings/hub/setting_page.h"
#include "sim_app.h"
#include "startup/start_page.h"
#include "state/console_log.h"
#include "style/words.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The text of the message or error dialog open over the screen, if any.
QString dialogText(QWidget* screen) {
    for (ModalOverlay* overlay : ModalOverlay::openOn(screen)) {
        if (auto* text = overlay->panel()->findChild<QLabel*>(QStringLiteral("text"))) {
            return text->text();
        }
    }
    return QString();
}

Json storedRecord(const QString& mac) {
    const Json& stored = testContext().localSettings().controllers();
    const std::string key = mac.toStdString();
    return stored.contains(key) ? stored.at(key) : Json();
}

} // namespace

class TestControllerConnectionPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // The QR page's engine will not start as root with its sandbox on;
        // the tests may run as root.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        SessionFixture::setUpProcess();
        initScreenTests();
        const ControllerPorts& ports = ControllerPorts::current();
        // Discovery on loopback: no datagram leaves this machine, and the
        // dashboard's request socket does not share the responder's port.
        QVERIFY(fixture_.startSim(
            {QStringLiteral("--discovery"), QStringLiteral("--discovery-listen"),
             QStringLiteral("127.0.0.1"), QStringLiteral("--discovery-port"),
             QString::number(ports.discoveryRequest), QStringLiteral("--discovery-answer-port"),
             QString::number(ports.discoveryAnswer)}));
        mac_ = fixture_.sim().identity().macaddr;
        navigator_ = screen_.navigator();
        screen_.show();
    }
    void init() {
        hub_ = new SettingPage(testContext());
        navigator_->replaceAll(hub_);
        QTRY_VERIFY(hub_->entry(QStringLiteral("ctrl")));
        hub_->entry(QStringLiteral("ctrl"))->click();
        page_ = qobject_cast<ControllerConnectionPage*>(ZelvoPageController::instance().top());
        QVERIFY(page_);
        QTRY_VERIFY(!page_->isSearching());
    }
    void cleanup() {
        // A start-up that a login began ends with its start page.
        navigator_->replaceAll(new QWidget);
        QTest::qWait(50);
        screen_.closeOverlays();
        fixture_.command(QStringLiteral("refuse off"));
        SessionFixture::endSession();
        ZelvoPageController::clearPages();
    }

    // Discovery finds the simulated controller; a list of other models shows
    // only the supported ones.
    void listsSupportedModels() {
        QCOMPARE(page_->entries().size(), 1);
        ControllerEntry* entry = page_->entries().constFirst();
        QCOMPARE(entry->mac(), mac_);
        QVERIFY(entry->lines().contains(QStringLiteral("QMX") + fixture_.sim().identity().model));

        page_->replaceList(Json{{"AA", Json{{"model", "MX2"}, {"name", "Old"}}},
                                {"BB", Json{{"model", "MX5"}, {"name", "New"}}},
                                {"CC", Json::object()},
                                {"DD", Json{{"model", "MX1"}, {"name", "Small"}}}});
        QTRY_COMPARE(page_->entries().size(), 2);
        QCOMPARE(page_->entries().at(0)->mac(), QStringLiteral("BB"));
        QCOMPARE(page_->entries().at(1)->mac(), QStringLiteral("DD"));
    }

    // Refresh pressed while a search runs: nothing more is asked, and the
    // one search fills the list.
    void oneDiscoveryAtATime() {
        bool firstDone = false;
        bool secondDone = false;
        QCoro::connect(page_->refreshList(), page_.data(), [&firstDone] { firstDone = true; });
        QVERIFY(page_->isSearching());
        QCoro::connect(page_->refreshList(), page_.data(), [&secondDone] { secondDone = true; });
        QCoreApplication::processEvents();
        QVERIFY(secondDone);
        QVERIFY(!firstDone);
        QVERIFY(page_->isSearching());
        QTRY_VERIFY(firstDone);
        QVERIFY(!page_->isSearching());
        QCOMPARE(page_->entries().size(), 1);
    }

    // The QR button's sheet opens the scan page; coming back puts the
    // controllers of the registration files in place of the discovered ones.
    void qrRegistrationReplacesTheList() {
        QTemporaryDir downloads;
        ControllerIdentity other = fixture_.sim().identity();
        other.macaddr = QStringLiteral("02:00:00:00:0a:0b");
        other.name = QStringLiteral("Annex");
        QVERIFY(QrcWriter::write(downloads.path(), other, QStringLiteral("127.0.0.1")));
        page_->setRegistrationFolder(downloads.path());

        QTest::mouseClick(page_->qrButton(), Qt::LeftButton);
        QTRY_COMPARE(ModalOverlay::openOn(screen_.screen()).size(), 1);
        ModalOverlay* sheet = ModalOverlay::openOn(screen_.screen()).constFirst();
        sheet->panel()->findChild<ZelvoTextButton*>(QStringLiteral("qr_fgallery"))->click();
        QTRY_VERIFY(qobject_cast<QrScanPage*>(navigator_->top()));
        auto* scan = qobject_cast<QrScanPage*>(navigator_->top());
        scan->back();
        QTRY_COMPARE(navigator_->top(), hub_.data());
        QTRY_COMPARE(page_->entries().size(), 1);
        QCOMPARE(page_->entries().constFirst()->mac(), other.macaddr);
    }

    // A press selects; a double tap also opens the login dialog; the select
    // button does nothing without a selection.
    void selectionAndDoubleTap() {
        QVERIFY(!page_->selectButton()->hasAction());
        ControllerEntry* entry = page_->entries().constFirst();
        QTest::mouseClick(entry, Qt::LeftButton);
        QTRY_COMPARE(page_->selected(), mac_);
        QTRY_VERIFY(entry->isSelected());
        QVERIFY(page_->selectButton()->hasAction());
        QVERIFY(!page_->loginDialog());

        page_->select(QString());
        QTRY_VERIFY(!entry->isSelected());
        QTest::mouseDClick(entry, Qt::LeftButton);
        QTRY_COMPARE(page_->selected(), mac_);
        QVERIFY(page_->loginDialog());
    }

    // An empty password closes the dialog and says so; nothing is stored.
    void emptyFieldsAreRefused() {
        page_->select(mac_);
        page_->openLoginDialog();
        page_->userName()->set(QStringLiteral("demo"));
        auto* passwd = page_->loginDialog()->findChild<ZelvoTextInput*>(QStringLiteral("passwd"));
        QTest::keyClick(passwd->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(dialogText(screen_.screen()).endsWith(word(QStringLiteral("fields_empty"))));
        QTRY_VERIFY(!page_->loginDialog());
        QVERIFY(storedRecord(mac_).is_null());
    }

    // The right login stores the controller and starts the dashboard anew.
    void loginLeadsToStartPage() {
        page_->select(mac_);
        page_->openLoginDialog();
        page_->userName()->set(QStringLiteral("demo"));
        page_->password()->set(QStringLiteral("demo"));
        page_->loginDialog()->findChild<ZelvoButton*>(QStringLiteral("loginButton"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<StartPage*>(navigator_->top()), 10000);
        // Its flag is spent once it has started the start-up.
        QVERIFY(!qobject_cast<StartPage*>(navigator_->top())->startFlag());
        QCOMPARE(navigator_->count(), 1);
        // Neither the login dialog nor the login's waiting screen stays.
        const auto loginDialogOpen = [this] {
            const QList<ModalOverlay*> open = ModalOverlay::openOn(screen_.screen());
            return std::any_of(open.cbegin(), open.cend(), [](const ModalOverlay* overlay) {
                return overlay->panel()->objectName() == QLatin1String("TitledDialog");
            });
        };
        QTRY_VERIFY(!loginDialogOpen());
        QCOMPARE(testContext().localSettings().selectedMac(), mac_);
        QVERIFY(storedRecord(mac_)["user"] == "demo");
        const QStringList lines = console_.lines(QStringLiteral("LOGIN WITH: "));
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.constFirst().contains(mac_));
        QVERIFY(!lines.constFirst().contains(QStringLiteral("passwd")));
    }

    // A refused account puts back the login that worked before; the error
    // shows its word, the hub its logout reason.
    void refusedAccountKeepsThePreviousLogin() {
        fixture_.controller(); // demo / demo stored and selected
        SessionFixture::endSession();
        LocalSettings& local = testContext().localSettings();
        QCoro::waitFor(local.updateControllerInfo(Json{{"macaddr", "EE"}, {"model", "MX4"}}));
        QCoro::waitFor(local.updateLoginInfo(QStringLiteral("front"), QStringLiteral("desk")));
        const Json before = local.controllers();

        page_->select(mac_);
        page_->openLoginDialog();
        page_->userName()->set(QStringLiteral("demo"));
        page_->password()->set(QStringLiteral("typo"));
        QCoro::waitFor(page_->login());

        QTRY_VERIFY(dialogText(screen_.screen()).endsWith(word(QStringLiteral("wrong_passwd"))));
        QVERIFY(local.controllers() == before);
        QCOMPARE(local.selectedMac(), QStringLiteral("EE"));
        QVERIFY(!ZelvoPageController::instance().top());
        // The waiting screen and the login dialog are gone: only the error is open.
        QTRY_COMPARE(ModalOverlay::openOn(screen_.screen()).size(), 1);
        QTRY_VERIFY(hub_->logoutReasonLine()->isVisible());
        QCOMPARE(hub_->logoutReasonLine()->text(), word(QStringLiteral("wrong_passwd")));
    }

    // A controller that cannot be reached keeps the new login, as a power
    // cut would; the dialog stays for another try.
    void unreachableKeepsTheNewLogin() {
        fixture_.command(QStringLiteral("refuse on"));
        page_->select(mac_);
        page_->openLoginDialog();
        page_->userName()->set(QStringLiteral("demo"));
        page_->password()->set(QStringLiteral("demo"));
        QCoro::waitFor(page_->login());

        QVERIFY(page_->loginDialog());
        QVERIFY(!page_->isWaiting());
        QCOMPARE(testContext().localSettings().selectedMac(), mac_);
        QVERIFY(storedRecord(mac_)["passwd"] == "demo");
        QCOMPARE(ZelvoPageController::instance().top(), page_.data());
    }

private:
    ConsoleCapture console_;
    SessionFixture fixture_;
    QString mac_;
    NavigatorScreen screen_;
    ZelvoNavigator* navigator_ = nullptr;
    QPointer<SettingPage> hub_;
    QPointer<ControllerConnectionPage> page_;
};

QTEST_MAIN(TestControllerConnectionPage)
#include "tst_controller_connection_page.moc"
