/*
 * Starts the simulator from the command line. Parsed options lead either to a single task that
 * prints its result and exits (help, version, writing the qrc file) or to a SimApp that runs in
 * the Qt event loop and takes commands from standard input. The exit code is 2 for options that do
 * not parse and 1 when writing or starting fails.
 */
#include "qrc_writer.h"
#include "sim_app.h"
#include "sim_options.h"
#include "state/console_log.h"
#include "stdin_commands.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

void print(FILE* stream, const QString& text) {
    // Converted to UTF-8 and written by byte count; the flush lets a reader on a pipe see each
    // line at once.
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zelvo-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZELVO_VERSION));

    QString error;
    std::optional<SimOptions> options = SimOptions::parse(QCoreApplication::arguments(), &error);
    if (!options) {
        print(stderr, QStringLiteral("zelvo-sim: ") + error);
        print(stderr, QStringLiteral("Try zelvo-sim --help."));
        return 2;
    }
    if (options->help) {
        print(stdout, SimOptions::helpText());
        return 0;
    }
    if (options->version) {
        print(stdout, QStringLiteral("zelvo-sim ") + QCoreApplication::applicationVersion());
        return 0;
    }
    if (!options->writeQrcDir.isEmpty()) {
        // A copy, so the derived relay address goes into the written file only. A relayUrl that is
        // already set wins over the derived one.
        ControllerIdentity identity = options->identity;
        // A relay on "any free port" has no address to register.
        if (identity.relayUrl.isEmpty() && options->relay && options->relayPort != 0) {
            identity.relayUrl = QStringLiteral("ws://%1:%2")
                                    .arg(options->relayAddress.toString())
                                    .arg(options->relayPort);
        }
        const std::optional<QString> path = QrcWriter::write(
            options->writeQrcDir, identity, QrcWriter::address(options->listenAddress), &error);
        if (!path) {
            print(stderr, QStringLiteral("zelvo-sim: ") + error);
            return 1;
        }
        print(stdout, QStringLiteral("zelvo-sim: wrote ") + *path);
        return 0;
    }

    // The options are moved from here on and must not be read again.
    SimApp sim(std::move(*options));
    if (!sim.start(&error)) {
        print(stderr, QStringLiteral("zelvo-sim: ") + error);
        return 1;
    }
    // Printed only once start has succeeded, so these lines also tell a waiting script that the
    // simulator is up.
    for (const QString& line : sim.endpointLines()) {
        print(stdout, line);
    }
    ConsoleLog::line(QStringLiteral("zelvo-sim: state in %1, controller time %2")
                         .arg(sim.stateDir(),
                              sim.clock().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));

    StdinCommands commands;
    // With sim as the context object, Qt drops the connection when sim goes, so the captured
    // reference is not used after that.
    QObject::connect(&commands, &StdinCommands::command, &sim, [&sim](const QString& line) {
        ConsoleLog::line(QStringLiteral("zelvo-sim: ") + sim.runCommand(line));
    });
    return QCoreApplication::exec();
}
