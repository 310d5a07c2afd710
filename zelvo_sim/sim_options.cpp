/*
 * Turns the command line into a SimOptions value, or into nothing plus a reason. Parser declares
 * the options and their help texts; parse() lets Qt split the arguments, then checks the values in
 * a fixed order and stops at the first bad one. Numbers, addresses and similar fields keep the
 * defaults of SimOptions when their option is absent, while plain texts such as the state folder
 * become empty. Fault commands are tried on a throwaway FaultSwitches here and kept as text, to be
 * run for real by SimApp::start().
 */
#include "sim_options.h"

#include "fault_switches.h"
#include "point_command.h"
#include "sim_clock.h"

#include <QCommandLineParser>
#include <QUrl>

namespace {

// Keeps the parser and its options in one place, so that helpText() and parse() work from the same
// list. The defaults named in the help are text only: no option is given a default value, so an
// absent one yields an empty string and isSet() has to decide. A new option needs a member here,
// an entry in addOptions() and its handling in parse().
struct Parser {
    QCommandLineParser parser;
    QCommandLineOption listen{QStringLiteral("listen"),
                              QStringLiteral("Local controller address (default "
                                             "127.0.0.1:52001). Port 0: any free port."),
                              QStringLiteral("ADDR[:PORT]")};
    QCommandLineOption port{QStringLiteral("port"),
                            QStringLiteral("Port of the local controller (0: any free port)."),
                            QStringLiteral("PORT")};
    QCommandLineOption relayListen{QStringLiteral("relay-listen"),
                                   QStringLiteral("Also run the cloud relay on this address "
                                                  "(no port or 0: any free port)."),
                                   QStringLiteral("ADDR[:PORT]")};
    QCommandLineOption relayUrl{QStringLiteral("relay-url"),
                                QStringLiteral("Relay address the controller reports (default: "
                                               "the relay's own ws:// address)."),
                                QStringLiteral("URL")};
    QCommandLineOption webListen{QStringLiteral("web-listen"),
                                 QStringLiteral("Also run the maker's web host (HTTPS, tips and "
                                                "QR pages) on this address (no port or 0: any "
                                                "free port)."),
                                 QStringLiteral("ADDR[:PORT]")};
    // Without a value name an option is a plain switch; those with one, such as the port below,
    // require a value.
    QCommandLineOption discovery{QStringLiteral("discovery"),
                                 QStringLiteral("Answer discovery on UDP port 52000.")};
    QCommandLineOption discoveryPort{QStringLiteral("discovery-port"),
                                     QStringLiteral("UDP port for discovery (default 52000)."),
                                     QStringLiteral("PORT")};
    QCommandLineOption discoveryAnswerPort{
        QStringLiteral("discovery-answer-port"),
        QStringLiteral("Port that discovery answers go to (default 52001)."),
        QStringLiteral("PORT")};
    QCommandLineOption discoveryListen{
        QStringLiteral("discovery-listen"),
        QStringLiteral("Address of the discovery socket (default 0.0.0.0, where broadcasts "
                       "arrive; 127.0.0.1 keeps discovery on this machine)."),
        QStringLiteral("ADDR")};
    QCommandLineOption stateDir{QStringLiteral("state-dir"),
                                QStringLiteral("Where accounts, documents and images are kept. "
                                               "A new folder gets the demo data set."),
                                QStringLiteral("DIR")};
    QCommandLineOption demo{QStringLiteral("demo"),
                            QStringLiteral("Write the demo data set (user demo, password "
                                           "demo) into the state folder first.")};
    QCommandLineOption user{QStringLiteral("user"),
                            QStringLiteral("Add an account for this run (class default Admin, "
                                           "energy graph on). Repeatable."),
                            QStringLiteral("NAME:PASSWD[:CLASS]")};
    QCommandLineOption clock{QStringLiteral("clock"),
                             QStringLiteral("Controller time at start (default: now)."),
                             QStringLiteral("YYYY-MM-DDTHH:MM[:SS]")};
    QCommandLineOption clockRate{QStringLiteral("clock-rate"),
                                 QStringLiteral("Controller seconds per real second (default "
                                                "1, at most 3600)."),
                                 QStringLiteral("RATE")};
    QCommandLineOption timeInterval{QStringLiteral("time-interval"),
                                    QStringLiteral("Real seconds between \"time\" events "
                                                   "(default 60, 0: none besides the minute "
                                                   "starts of a fast clock)."),
                                    QStringLiteral("SECONDS")};
    QCommandLineOption replyForm{QStringLiteral("reply-form"),
                                 QStringLiteral("How the local controller packs replies: zip "
                                                "(default), enc or plain."),
                                 QStringLiteral("FORM")};
    QCommandLineOption mac{QStringLiteral("mac"),
                           QStringLiteral("Controller MAC address (default 02:00:00:00:01:02)."),
                           QStringLiteral("MAC")};
    QCommandLineOption model{QStringLiteral("model"),
                             QStringLiteral("Controller model code (default MX4)."),
                             QStringLiteral("MODEL")};
    QCommandLineOption controllerVersion{QStringLiteral("controller-version"),
                                         QStringLiteral("Controller software version (default "
                                                        "3.2.1)."),
                                         QStringLiteral("VERSION")};
    QCommandLineOption name{QStringLiteral("name"),
                            QStringLiteral("Controller name (default \"Zelvo Demo Tower\")."),
                            QStringLiteral("NAME")};
    QCommandLineOption points{QStringLiteral("points"),
                              QStringLiteral("List N lighting points besides the demo "
                                             "building's (a campus controller; at most "
                                             "1000000)."),
                              QStringLiteral("N")};
    QCommandLineOption fault{QStringLiteral("fault"),
                             QStringLiteral("Switch a fault on from the start; the same "
                                            "commands are read from standard input. "
                                            "Repeatable."),
                             QStringLiteral("COMMAND")};
    QCommandLineOption log{QStringLiteral("log"),
                           QStringLiteral("Write one JSON line per packet received and sent."),
                           QStringLiteral("FILE")};
    QCommandLineOption writeQrc{QStringLiteral("write-qrc"),
                                QStringLiteral("Write this controller's registration file into "
                                               "DIR and exit."),
                                QStringLiteral("DIR")};
    // Help and version are ordinary options here. parse() merely records them, and printing or
    // exiting is left to the caller.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Show this help.")};
    QCommandLineOption version{QStringLiteral("version"), QStringLiteral("Show the version.")};

    Parser() {
        // The command summaries come from the classes that parse the commands, so the help changes
        // along with them.
        parser.setApplicationDescription(
            QStringLiteral("Plays a Zelvo controller for the dashboard: the local controller "
                           "(WebSocket), optionally the cloud relay, discovery and the maker's "
                           "web host. Fault commands on standard input: ") +
            FaultSwitches::usage() + QStringLiteral("; ") + PointCommand::usage());
        // Makes "-port 7000" mean the same as "--port 7000"; by default Qt would read it as the
        // bundled short options p, o, r and t.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOptions({listen,
                           port,
                           relayListen,
                           relayUrl,
                           webListen,
                           discovery,
                           discoveryPort,
                           discoveryAnswerPort,
                           discoveryListen,
                           stateDir,
                           demo,
                           user,
                           clock,
                           clockRate,
                           timeInterval,
                           replyForm,
                           mac,
                           model,
                           controllerVersion,
                           name,
                           points,
                           fault,
                           log,
                           writeQrc,
                           help,
                           version});
    }
};

// The range is checked before narrowing, because 65536 cast to quint16 would become 0 and silently
// mean any free port. 0 itself is accepted, and negative or non-numeric text fails in toUInt().
std::optional<quint16> portOf(const QString& text) {
    bool ok = false;
    const uint value = text.toUInt(&ok);
    return ok && value <= 65535 ? std::optional<quint16>(quint16(value)) : std::nullopt;
}

} // namespace

// Splits ADDR[:PORT] by way of QUrl. With a default of 0, "localhost:8080" gives port 8080 and
// "localhost" gives 0, while "localhost/x" and "me@localhost" are refused because they have more
// than host and port.
std::optional<std::pair<QHostAddress, quint16>> SimOptions::parseEndpoint(const QString& text,
                                                                          quint16 defaultPort) {
    // The scheme is there only to make the text a complete URL. QUrl then also handles a bracketed
    // IPv6 address, whose colons would defeat a simple split.
    const QUrl url(QStringLiteral("ws://") + text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.path().isEmpty() ||
        !url.userInfo().isEmpty()) {
        return std::nullopt;
    }
    // QHostAddress does not look names up, so localhost is translated by hand to the IPv4 loopback
    // address. Another host name gives a null address and is refused below.
    const QHostAddress address = url.host() == QLatin1String("localhost")
                                     ? QHostAddress(QHostAddress::LocalHost)
                                     : QHostAddress(url.host());
    if (address.isNull()) {
        return std::nullopt;
    }
    // The default applies only when no port is written; an explicit ":0" stays 0.
    const int port = url.port(defaultPort);
    if (port < 0 || port > 65535) {
        return std::nullopt;
    }
    return std::make_pair(address, quint16(port));
}

QString SimOptions::helpText() {
    Parser parser;
    QString text = parser.parser.helpText();
    // The parser names the program by the path it was started with.
    const qsizetype end = text.indexOf(QLatin1String(" [options]"));
    // "Usage: " has 7 characters, so the text from there up to " [options]" is the program's path:
    // "Usage: ./bin/sim [options]" becomes "Usage: zelvo-sim [options]". Help text of another
    // shape is left as it is, including when the marker is not found and end is -1.
    if (text.startsWith(QLatin1String("Usage: ")) && end > 0) {
        text.replace(7, end - 7, QStringLiteral("zelvo-sim"));
    }
    return text;
}

// The list must begin with the program name, as QCoreApplication::arguments() does, because Qt's
// parser skips the first entry. On failure the partly filled options are dropped and the caller
// gets nothing but the reason.
std::optional<SimOptions> SimOptions::parse(const QStringList& arguments, QString* error) {
    Parser p;
    // Lets each check below report and leave in one statement; callers that do not want the reason
    // may pass a null error.
    const auto fail = [error](const QString& why) -> std::optional<SimOptions> {
        if (error != nullptr) {
            *error = why;
        }
        return std::nullopt;
    };
    // parse() is used rather than process(), which would print the message and end the program
    // itself. Unknown options and missing values are caught here.
    if (!p.parser.parse(arguments)) {
        return fail(p.parser.errorText());
    }
    // Catches stray words, such as the "yes" in "--demo yes": demo takes no value, so the word is
    // left over.
    if (!p.parser.positionalArguments().isEmpty()) {
        return fail(QStringLiteral("unexpected argument: ") + p.parser.positionalArguments().at(0));
    }
    SimOptions options;
    // These two do not cut the checks short: a bad value elsewhere still makes the parse fail.
    options.help = p.parser.isSet(p.help);
    options.version = p.parser.isSet(p.version);

    if (p.parser.isSet(p.listen)) {
        // When an option is repeated, value() returns the last one given, so a second --listen
        // replaces the first.
        const auto endpoint = parseEndpoint(p.parser.value(p.listen), defaultPort);
        if (!endpoint) {
            return fail(QStringLiteral("--listen takes ADDR[:PORT]"));
        }
        std::tie(options.listenAddress, options.listenPort) = *endpoint;
    }
    // Read after --listen so that this port wins: "--listen localhost:6000 --port 7000" listens on
    // localhost, port 7000.
    if (p.parser.isSet(p.port)) {
        const std::optional<quint16> port = portOf(p.parser.value(p.port));
        if (!port) {
            return fail(QStringLiteral("--port takes a port number"));
        }
        options.listenPort = *port;
    }
    if (p.parser.isSet(p.relayListen)) {
        // Without a port, any free one: it is printed.
        const auto endpoint = parseEndpoint(p.parser.value(p.relayListen), 0);
        if (!endpoint) {
            return fail(QStringLiteral("--relay-listen takes ADDR[:PORT]"));
        }
        // Giving the address is what switches the relay on; there is no separate switch. The web
        // host below works the same way.
        options.relay = true;
        std::tie(options.relayAddress, options.relayPort) = *endpoint;
    }
    // Taken without a check and empty when absent, in which case SimApp reports the address of its
    // own relay if it runs one.
    options.relayUrl = p.parser.value(p.relayUrl);
    if (p.parser.isSet(p.webListen)) {
        const auto endpoint = parseEndpoint(p.parser.value(p.webListen), 0);
        if (!endpoint) {
            return fail(QStringLiteral("--web-listen takes ADDR[:PORT]"));
        }
        options.web = true;
        std::tie(options.webAddress, options.webPort) = *endpoint;
    }
    // Only this switch turns discovery on. The port and address options below set their values but
    // do not start it.
    options.discovery = p.parser.isSet(p.discovery);
    // Pairs each option with the field it fills, so both ports share one check and one message.
    // The pairs hold pointers because the loop writes through them into options.
    for (const auto& [option, target] :
         {std::pair{&p.discoveryPort, &options.discoveryPort},
          std::pair{&p.discoveryAnswerPort, &options.discoveryAnswerPort}}) {
        if (p.parser.isSet(*option)) {
            const std::optional<quint16> port = portOf(p.parser.value(*option));
            if (!port) {
                return fail(QStringLiteral("--%1 takes a port number").arg(option->names().at(0)));
            }
            *target = *port;
        }
    }
    if (p.parser.isSet(p.discoveryListen)) {
        const QHostAddress address(p.parser.value(p.discoveryListen));
        // One test covers two cases: IPv6 addresses, and text that is no address at all, for which
        // the protocol is unknown. Names are not translated here, so localhost is refused, unlike
        // in parseEndpoint().
        if (address.protocol() != QAbstractSocket::IPv4Protocol) {
            return fail(QStringLiteral("--discovery-listen takes an IPv4 address"));
        }
        options.discoveryAddress = address;
    }
    if (p.parser.isSet(p.points)) {
        bool ok = false;
        options.extraPoints = p.parser.value(p.points).toInt(&ok);
        // toInt() yields 0 for text it cannot read, so ok is needed to tell "abc" from a real 0.
        if (!ok || options.extraPoints < 0 || options.extraPoints > 1000000) {
            return fail(QStringLiteral("--points takes a number, 0 to 1000000"));
        }
    }
    // Left empty when absent; SimApp::start() then falls back on defaultStateDir().
    options.stateDir = p.parser.value(p.stateDir);
    options.demo = p.parser.isSet(p.demo);
    // values() returns each occurrence in the order given, where value() would keep just the last.
    // SimApp adds the users in that same order.
    for (const QString& text : p.parser.values(p.user)) {
        const auto user = AccountBook::parseUser(text);
        if (!user) {
            return fail(QStringLiteral("--user takes NAME:PASSWD[:CLASS]"));
        }
        options.users.append(*user);
    }
    if (p.parser.isSet(p.clock)) {
        // The result goes straight into the optional field. When --clock is absent the field is
        // not touched, and SimApp takes the current local time if it holds no value.
        options.clock = SimClock::parse(p.parser.value(p.clock));
        if (!options.clock) {
            return fail(QStringLiteral("--clock takes YYYY-MM-DDTHH:MM[:SS]"));
        }
    }
    if (p.parser.isSet(p.clockRate)) {
        bool ok = false;
        options.clockRate = p.parser.value(p.clockRate).toDouble(&ok);
        if (!ok || !(options.clockRate > 0.0) || options.clockRate > SimClock::maxRate) {
            return fail(QStringLiteral("--clock-rate takes a number above 0, at most 3600"));
        }
    }
    if (p.parser.isSet(p.timeInterval)) {
        bool ok = false;
        options.timeIntervalSeconds = p.parser.value(p.timeInterval).toInt(&ok);
        // 0 is a valid interval, and the upper limit of 86400 seconds is one day.
        if (!ok || options.timeIntervalSeconds < 0 || options.timeIntervalSeconds > 86400) {
            return fail(QStringLiteral("--time-interval takes seconds, 0 to 86400"));
        }
    }
    if (p.parser.isSet(p.replyForm)) {
        const std::optional<ReplyForm> form = ReplyPacker::parseForm(p.parser.value(p.replyForm));
        if (!form) {
            return fail(QStringLiteral("--reply-form takes zip, enc or plain"));
        }
        options.replyForm = *form;
    }
    if (p.parser.isSet(p.mac)) {
        // Lowercased before the check, so the identity holds one spelling however the address was
        // typed.
        options.identity.macaddr = p.parser.value(p.mac).toLower();
        if (!ControllerIdentity::macValue(options.identity.macaddr)) {
            return fail(QStringLiteral("--mac takes xx:xx:xx:xx:xx:xx"));
        }
    }
    // Free texts, copied without a check. An option given with an empty value therefore replaces
    // the default with an empty text.
    for (const auto& [option, target] : {std::pair{&p.model, &options.identity.model},
                                         std::pair{&p.controllerVersion, &options.identity.version},
                                         std::pair{&p.name, &options.identity.name}}) {
        if (p.parser.isSet(*option)) {
            *target = p.parser.value(*option);
        }
    }
    // A trial object with nothing connected to it, so commands can be applied without effect on a
    // simulator. It is shared by the whole loop, and later commands are tried on top of earlier
    // ones.
    FaultSwitches check;
    for (const QString& fault : p.parser.values(p.fault)) {
        QString why;
        // A point command is only parsed, since no point list exists yet. A well-formed command
        // for an unknown point passes here and fails later in SimApp::start().
        const bool valid = PointCommand::isPointCommand(fault)
                               ? PointCommand::parse(fault, &why).has_value()
                               : check.apply(fault, &why).has_value();
        if (!valid) {
            return fail(QStringLiteral("--fault: ") + why);
        }
        options.faults.append(fault);
    }
    // Empty when absent, which SimApp::start() takes to mean that no log file was asked for.
    options.logFile = p.parser.value(p.log);
    options.writeQrcDir = p.parser.value(p.writeQrc);
    return options;
}
