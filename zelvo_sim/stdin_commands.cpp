/*
 * Turns raw chunks from standard input into command() signals, collecting bytes in m_pending until
 * a newline completes a line.
 */
#include "stdin_commands.h"

#include <QSocketNotifier>
#include <QString>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// A line longer than this is no command; it is dropped.
constexpr qsizetype maxLineBytes = 4096;

} // namespace

StdinCommands::StdinCommands(QObject* parent) : QObject(parent) {
#ifdef Q_OS_UNIX
    m_notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &StdinCommands::readAvailable);
#endif
}

void StdinCommands::readAvailable() {
#ifdef Q_OS_UNIX
    char buffer[1024];
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // Zero is the end of input and a negative count an error. Left enabled, the notifier would
    // keep firing at the end of input.
    if (count <= 0) {
        m_notifier->setEnabled(false);
        return;
    }
    m_pending.append(buffer, qsizetype(count));
    qsizetype end = 0;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end).trimmed();
        m_pending.remove(0, end + 1);
        if (!line.isEmpty()) {
            Q_EMIT command(QString::fromUtf8(line));
        }
    }
    // Only an unfinished line is left here, so complete lines are not held to the limit.
    if (m_pending.size() > maxLineBytes) {
        m_pending.clear();
    }
#endif
}
