/*
 * Wires the simulator together and runs it. start() makes the clock, loads the state folder, runs
 * the --fault commands, opens the servers and starts the time events, in an order where each step
 * finds what it needs from the earlier ones. Requests reach the handler through the pointers in
 * SimContext, while events go the other way through broadcast() to both links. Text commands enter
 * at runCommand(), which changes points, clock, identity or fault switches. Handler and servers
 * point into members of this object, so those members must outlive them.
 */
#include "sim_app.h"

#include "qrc_writer.h"

#include "demo_data.h"
#include "discovery_responder.h"
#include "document_store.h"
#include "event_flood.h"
#include "packet_log.h"
#include "point_command.h"
#include "qrc_writer.h"
#include "request_handler.h"
#include "session_server.h"
#include "state/console_log.h"
#include "time_ticker.h"
#include "web_host.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Both names are resolved against m_stateDir, so two simulators with different state folders share
// neither accounts nor web authority.
const QString accountsFile = QStringLiteral("accounts.json");
const QString webAuthorityName = QStringLiteral("web_ca.pem");

} // namespace

// The fault switches exist from here on, so start() can apply --fault commands before a server is
// there. The clock is not made until start(), and clock() must not be called earlier.
SimApp::SimApp(SimOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_faults(new FaultSwitches(this)) {}

// Left to the QObject base, these children would be deleted after the unique_ptr members they
// point to, because members are destroyed before the base class. A null pointer, as after an early
// failure of start(), is no problem for delete.
SimApp::~SimApp() {
    // Connections and the ticker refer to the handler, the log and the clock:
    // they go first.
    delete m_ticker;
    delete m_local;
    delete m_relay;
    delete m_web;
}

QString SimApp::defaultStateDir() {
    // GenericDataLocation contains no application name, so the folder is the same whichever
    // program hosts this class.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("zelvo-sim"));
}

// Meant to be called once per object, as a second call would overwrite the raw server pointers.
// After a failure, whatever was already made stays until the destructor.
bool SimApp::start(QString* errorText) {
    QString ignored;
    QString* error = errorText != nullptr ? errorText : &ignored;
    m_stateDir = m_options.stateDir.isEmpty() ? defaultStateDir() : m_options.stateDir;
    // Must come before loadState(), which dates the demo points, the meter history and the demo
    // documents by this clock.
    m_clock = std::make_unique<SimClock>(
        m_options.clock.value_or(SimClock::fromLocal(QDateTime::currentDateTime())),
        m_options.clockRate);
    if (!loadState(error)) {
        return false;
    }
    for (const QString& fault : std::as_const(m_options.faults)) {
        // Only a point command can fail here: it names a point the list lacks.
        const QString result = runCommand(fault);
        // Cuts off the 7 characters of "error: ", so "error: unknown point: X" is reported as
        // "--fault: unknown point: X".
        if (result.startsWith(QLatin1String("error: "))) {
            *error = QStringLiteral("--fault: ") + result.mid(7);
            return false;
        }
    }
    // The log object is made even without a file name, since SimContext needs one to point to. A
    // log that is not open counts as a failure only when a file was asked for.
    m_log = std::make_unique<PacketLog>(m_options.logFile);
    if (!m_options.logFile.isEmpty() && !m_log->isOpen()) {
        *error = QStringLiteral("cannot write the log ") + m_options.logFile;
        return false;
    }
    // The identity is handed over by address, so relayUrl can still be filled in below and changed
    // later by the relay-url command.
    m_handler = std::make_unique<RequestHandler>(
        RequestHandler::Services{&m_options.identity, &m_accounts, m_documents.get(),
                                 m_points.get(), m_meters.get(), m_clock.get(), m_faults});
    SimContext context{m_handler.get(),     m_faults,           m_log.get(), m_clock.get(),
                       &m_options.identity, m_options.replyForm};

    // The relay opens first: with port 0 its address is known only once it listens, and that
    // address belongs in the identity passed to discovery and the web host below.
    if (m_options.relay) {
        m_relay = new SessionServer(SessionServer::Link::Relay, context, this);
        if (!m_relay->listen(m_options.relayAddress, m_options.relayPort, error)) {
            *error = QStringLiteral("relay: ") + *error;
            return false;
        }
        m_options.identity.relayUrl =
            m_options.relayUrl.isEmpty() ? m_relay->url() : m_options.relayUrl;
    } else {
        m_options.identity.relayUrl = m_options.relayUrl;
    }
    m_local = new SessionServer(SessionServer::Link::Local, context, this);
    if (!m_local->listen(m_options.listenAddress, m_options.listenPort, error)) {
        *error = QStringLiteral("local controller: ") + *error;
        return false;
    }
    if (m_options.discovery) {
        m_discovery = new DiscoveryResponder(m_options.identity, this);
        if (!m_discovery->start(m_options.discoveryPort, m_options.discoveryAnswerPort,
                                m_options.discoveryAddress, error)) {
            *error = QStringLiteral("discovery: ") + *error;
            return false;
        }
    }
    if (m_options.web) {
        m_web = new WebHost(m_faults, this);
        if (!m_web->start(m_options.webAddress, m_options.webPort,
                          QDir(m_stateDir).filePath(webAuthorityName), error)) {
            *error = QStringLiteral("web host: ") + *error;
            return false;
        }
        // Built once from the identity as it stands now; a later relay-url command does not
        // rebuild it.
        m_web->setRegistration(
            QrcWriter::fileName(m_options.identity),
            QrcWriter::content(m_options.identity, QrcWriter::address(m_options.listenAddress)));
    }
    // The --fault commands ran before these connections existed, so a signal from them reached no
    // one here.
    connect(m_faults, &FaultSwitches::refusingChanged, m_local, &SessionServer::setRefusing);
    connect(m_faults, &FaultSwitches::dropRequested, this, [this] {
        m_local->dropAll();
        if (m_relay != nullptr) {
            m_relay->dropAll();
        }
    });
    // Refusing is a lasting state and is therefore caught up on here. It applies to the local
    // controller alone, whereas a drop request closes the connections of both links.
    if (m_faults->refusing()) {
        m_local->setRefusing(true);
    }
    m_ticker = new TimeTicker(*m_clock, m_options.timeIntervalSeconds, this);
    connect(m_ticker, &TimeTicker::tick, this, &SimApp::reportTime);
    m_ticker->start();
    m_flood = new EventFlood(
        *m_clock, [this](const Json& message) { broadcast(message); }, this);
    // With m_flood as the context object, Qt removes the connection when the flood is deleted, so
    // the lambda cannot run on a dead pointer.
    connect(m_faults, &FaultSwitches::floodRequested, m_flood, [this](bool large, int count) {
        if (large) {
            m_flood->largePackets(count);
        } else {
            m_flood->timeEvents(count);
        }
    });
    return true;
}

bool SimApp::loadState(QString* error) {
    // Has to be asked before mkpath(), after which the folder always exists.
    const bool fresh = !QDir(m_stateDir).exists();
    if (!QDir().mkpath(m_stateDir)) {
        *error = QStringLiteral("cannot make the state folder ") + m_stateDir;
        return false;
    }
    m_documents = std::make_unique<DocumentStore>(m_stateDir);
    // Built anew on each start, with or without --demo; the catalog has to be complete before its
    // meters are given their histories below.
    m_points = std::make_unique<PointCatalog>(PointCatalog::demo(m_clock->now()));
    m_points->addLamps(m_options.extraPoints);
    m_meters = std::make_unique<MeterHistory>(MeterHistory::oldestFor(m_clock->start()));
    for (const PointCatalog::Meter& meter : m_points->meters()) {
        m_meters->addMeter(meter.id, meter.profile);
    }
    const QString accountsPath = QDir(m_stateDir).filePath(accountsFile);
    if (m_options.demo || fresh) {
        if (!DemoData::write(*m_documents, *m_points, m_clock->now().date())) {
            *error = QStringLiteral("cannot write the demo data set into ") + m_stateDir;
            return false;
        }
        // QSaveFile writes to a temporary file and replaces the real one in commit(). A failed
        // write makes commit() return false and leaves the old accounts in place, which is why the
        // result of write() is not looked at.
        QSaveFile file(accountsPath);
        if (!file.open(QIODevice::WriteOnly)) {
            *error = QStringLiteral("cannot write ") + accountsPath;
            return false;
        }
        file.write(QByteArray::fromStdString(AccountBook::demo().toJson().dump(2) + "\n"));
        if (!file.commit()) {
            *error = QStringLiteral("cannot write ") + accountsPath;
            return false;
        }
    }
    // Problems here do not stop the start: a missing or too large file leaves m_accounts as it
    // was, and text that does not parse is passed on as a null Json.
    QFile file(accountsPath);
    if (file.open(QIODevice::ReadOnly) && file.size() <= DocumentStore::maxFileBytes) {
        m_accounts = AccountBook::fromJson(JsonText::parse(file.readAll()).value_or(Json()));
    }
    // Must follow the reading above, which assigns the whole book. These accounts are not written
    // back to the file.
    for (const auto& [name, account] : std::as_const(m_options.users)) {
        m_accounts.set(name, account);
    }
    if (m_accounts.isEmpty()) {
        ConsoleLog::line(QStringLiteral("zelvo-sim: no accounts; every login is refused "
                                        "(add --user NAME:PASSWD or run --demo)"));
    }
    return true;
}

QStringList SimApp::endpointLines() const {
    QStringList lines;
    if (m_local != nullptr) {
        lines << QStringLiteral("zelvo-sim: local controller on ") + m_local->url();
    }
    if (m_relay != nullptr) {
        // Passing both texts to one arg() call fills them in a single pass, so a percent sign in
        // the address is not taken for a placeholder.
        lines << QStringLiteral("zelvo-sim: cloud relay on %1 (client key %2)")
                     .arg(m_relay->url(), m_options.identity.clientKey());
    }
    if (m_discovery != nullptr) {
        lines << QStringLiteral("zelvo-sim: discovery on udp port %1, answers to port %2")
                     .arg(m_discovery->port())
                     .arg(m_options.discoveryAnswerPort);
    }
    if (m_web != nullptr) {
        lines << QStringLiteral("zelvo-sim: web host on %1 (authority %2)")
                     .arg(m_web->url(), m_web->authorityFile());
    }
    return lines;
}

quint16 SimApp::localPort() const {
    return m_local != nullptr ? m_local->port() : 0;
}

quint16 SimApp::relayPort() const {
    return m_relay != nullptr ? m_relay->port() : 0;
}

quint16 SimApp::discoveryPort() const {
    return m_discovery != nullptr ? m_discovery->port() : 0;
}

quint16 SimApp::webPort() const {
    return m_web != nullptr ? m_web->port() : 0;
}

QString SimApp::webAuthorityFile() const {
    return m_web != nullptr ? m_web->authorityFile() : QString();
}

// Prefixes include their trailing space, so a bare "clock-jump" matches none of them and ends up
// at the fault switches.
QString SimApp::runCommand(const QString& line) {
    if (PointCommand::isPointCommand(line)) {
        return changePoint(line);
    }
    // A controller that says what it likes: a message of its own choosing,
    // or another relay address in its handshake.
    if (line.startsWith(QLatin1String("send "))) {
        const std::optional<Json> message = JsonText::parse(line.mid(5).trimmed());
        // The order matters: the first element is read only once the message is known to be a
        // non-empty array. "send []" is refused, while the rest of a message such as ["cos", 5]
        // goes out unchecked.
        if (!message || !message->is_array() || message->empty() || !(*message)[0].is_string()) {
            return QStringLiteral("error: send takes a message, a JSON array that starts with "
                                  "its word");
        }
        broadcast(*message);
        return QStringLiteral("sent ") + JsonText::dumpText(*message);
    }
    if (line.startsWith(QLatin1String("clock-jump "))) {
        return jumpClock(line.mid(11).trimmed());
    }
    if (line.startsWith(QLatin1String("relay-url "))) {
        // Changes what the identity reports, not where the relay server listens; the text is taken
        // as typed.
        m_options.identity.relayUrl = line.mid(10).trimmed();
        return QStringLiteral("the handshake names the relay ") + m_options.identity.relayUrl;
    }
    QString error;
    const std::optional<QString> result = m_faults->apply(line, &error);
    return result ? *result : QStringLiteral("error: ") + error;
}

QString SimApp::jumpClock(const QString& minutesText) {
    bool ok = false;
    const qint64 minutes = minutesText.toLongLong(&ok);
    // A year either way is more than any controller's clock correction.
    constexpr qint64 mostMinutes = 366 * 24 * 60;
    // The limit comes to 527040 minutes, which also keeps the product with 60 below far from
    // overflowing.
    if (!ok || minutes == 0 || minutes < -mostMinutes || minutes > mostMinutes) {
        return QStringLiteral("error: clock-jump takes minutes, -%1 to %1, not 0").arg(mostMinutes);
    }
    m_clock->jump(minutes * 60);
    // The minute events start again from the clock's new minute.
    m_ticker->start();
    return QStringLiteral("the clock now shows ") +
           m_clock->now().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// Switching time events off silences just the "time" message; points are still refreshed and their
// changes sent.
void SimApp::reportTime(const QDateTime& controllerTime) {
    if (m_faults->timeEvents()) {
        broadcast(Json::array({"time", SimClock::timeData(controllerTime)}));
    }
    const Json changes = m_points->refresh(controllerTime);
    if (!changes.empty()) {
        broadcast(Json::array({"cos", changes}));
    }
}

QString SimApp::changePoint(const QString& line) {
    QString error;
    const std::optional<PointCommand> command = PointCommand::parse(line, &error);
    if (!command) {
        return QStringLiteral("error: ") + error;
    }
    // No value means an unknown id, an empty one means nothing changed. Neither case sends an
    // event.
    const std::optional<Json> changed = m_points->change(command->id, command->changes);
    if (!changed) {
        return QStringLiteral("error: unknown point: ") + command->id;
    }
    if (changed->empty()) {
        return QStringLiteral("point %1 unchanged").arg(command->id);
    }
    broadcast(Json::array({"cos", Json{{JsonValue::toStd(command->id), *changed}}}));
    return QStringLiteral("point %1: %2").arg(command->id, JsonText::dumpText(*changed));
}

void SimApp::broadcast(const Json& message) {
    // Point commands given with --fault run before the servers exist.
    if (m_local != nullptr) {
        m_local->broadcast(message);
    }
    if (m_relay != nullptr) {
        m_relay->broadcast(message);
    }
}
