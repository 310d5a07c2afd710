/*
 * Runs a simulated controller inside the test process and makes the shared test context talk to it
 * over loopback. setUpProcess comes first, since it fixes the context's settings, the timing scale
 * and the discovery ports. A test then starts the simulator, which puts its port into
 * ControllerPorts, and asks for a controller object that is made from the stored record.
 * endSession clears what the shared context keeps between tests, while the simulator lives and
 * dies with its fixture object.
 */
#include "session_fixture.h"

#include "app_context_fixture.h"
#include "link/controller_ports.h"
#include "session/command_handler.h"
#include "sim_app.h"
#include "sim_options.h"
#include "state/session_timings.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>

const QString SessionFixture::watchdogReason =
    QStringLiteral("Unable to get datetime from controller, disconnected.");

namespace {

quint16 freeUdpPort() {
    // Port 0 lets the system choose an unused port. The probe closes on return, so the number is
    // known but no longer held.
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

} // namespace

void SessionFixture::setUpProcess() {
    setUpProcess(InstallationSettings());
}

void SessionFixture::setUpProcess(const InstallationSettings& installation) {
    InstallationSettings local = installation;
    local.allowInsecureRelay = true; // the simulator's relay is plain ws://
    local.discoveryAddress = QHostAddress(QHostAddress::LocalHost);
    // The context is made once, on first use: set up after something else
    // made it, discovery would broadcast on the real network.
    if (testContext(local).installation().discoveryAddress != local.discoveryAddress) {
        qFatal("SessionFixture::setUpProcess must come before anything uses the test context");
    }
    SessionTimings::setScale(timingScale);
    // Discovery during connects finds nothing here and meets no real controller.
    ControllerPorts& ports = ControllerPorts::current();
    ports.discoveryRequest = freeUdpPort();
    ports.discoveryAnswer = freeUdpPort();
}

void SessionFixture::endSession() {
    // Log out while the controller is still current: once it is dropped below, it can no longer be
    // reached through the context.
    if (const auto controller = testContext().current()) {
        controller->logout();
    }
    testContext().setCurrent(nullptr);
    testContext().cells().clear();
    QTest::qWait(50); // let disposed connections go
}

SessionFixture::SessionFixture() = default;

SessionFixture::~SessionFixture() {
    if (simThread_) {
        // Deleted on its own thread, at the latest when the thread ends;
        // there is none when its options were refused.
        if (sim_) {
            // release() gives up ownership, so the unique_ptr does not delete the object from this
            // thread while its own thread may still be using it.
            sim_.release()->deleteLater();
        }
        simThread_->quit();
        // Destroying a QThread that still runs aborts the program, so wait for its end.
        simThread_->wait();
    }
}

bool SessionFixture::startSim(const QStringList& arguments) {
    return runSim(arguments, nullptr);
}

bool SessionFixture::startSimOnItsThread(const QStringList& arguments) {
    simThread_ = std::make_unique<QThread>();
    simThread_->start();
    return runSim(arguments, simThread_.get());
}

bool SessionFixture::runSim(const QStringList& arguments, QThread* thread) {
    // Port 0 takes a free port, read back after the start, and the given clock gives date checks a
    // known day.
    QStringList all{QStringLiteral("zelvo-sim"),
                    QStringLiteral("--port"),
                    QStringLiteral("0"),
                    QStringLiteral("--state-dir"),
                    dir_.filePath(QStringLiteral("state")),
                    QStringLiteral("--clock"),
                    QStringLiteral("2024-03-15T14:35:00")};
    all += arguments;
    QString error;
    auto options = SimOptions::parse(all, &error);
    if (!options) {
        qWarning("bad simulator options: %s", qPrintable(error));
        return false;
    }
    sim_ = std::make_unique<SimApp>(std::move(*options));
    bool started = false;
    if (thread != nullptr) {
        sim_->moveToThread(thread);
        // The blocking call runs start() on the simulator's thread and returns only when it is
        // done, so the captured locals stay valid throughout.
        QMetaObject::invokeMethod(
            sim_.get(), [&] { started = sim_->start(&error); }, Qt::BlockingQueuedConnection);
    } else {
        started = sim_->start(&error);
    }
    if (!started) {
        qWarning("simulator did not start: %s", qPrintable(error));
        return false;
    }
    ControllerPorts::current().localWebSocket = sim_->localPort();
    return true;
}

QString SessionFixture::command(const QString& line) {
    QString result;
    // A blocking queued call to the caller's own thread would deadlock, so without a separate
    // thread the command runs directly. A simulator must have been created first.
    QMetaObject::invokeMethod(
        sim_.get(), [&] { result = sim_->runCommand(line); },
        simThread_ ? Qt::BlockingQueuedConnection : Qt::DirectConnection);
    return result;
}

std::shared_ptr<ZelvoController> SessionFixture::controller(bool cloud) {
    AppContext& access = testContext();
    Json record = Json::object();
    record["macaddr"] = JsonValue::toStd(sim_->identity().macaddr);
    record["ipaddr"] = "127.0.0.1";
    record["model"] = JsonValue::toStd(sim_->identity().model);
    record["cloud"] = cloud;
    if (cloud) {
        record["url"] = QStringLiteral("ws://127.0.0.1:%1").arg(sim_->relayPort()).toStdString();
    }
    QCoro::waitFor(access.localSettings().updateControllerInfo(record));
    QCoro::waitFor(access.localSettings().setCurrentController(sim_->identity().macaddr));
    QCoro::waitFor(
        access.localSettings().updateLoginInfo(QStringLiteral("demo"), QStringLiteral("demo")));
    access.createController(std::make_shared<CommandHandler>(access, QStringLiteral("demo")));
    return access.current();
}

bool SessionFixture::login(ZelvoController& controller, const QString& passwd) {
    // waitFor spins the event loop, so a simulator on this same thread can answer meanwhile.
    return QCoro::waitFor(controller.login(QStringLiteral("demo"), passwd));
}

RefusingServer::RefusingServer() {
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket* socket = nextPendingConnection()) {
            ++attempts;
            socket->abort();
            socket->deleteLater();
        }
    });
}
