#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

// Reads fault commands from standard input, one per line, without blocking
// the event loop. At the end of input it stops reading; the simulator runs on.
// (Where standard input cannot be watched, as on Windows, it reads nothing.)
class StdinCommands : public QObject {
    Q_OBJECT

public:
    explicit StdinCommands(QObject* parent = nullptr);

Q_SIGNALS:
    void command(const QString& line);

private:
    void readAvailable();

    QSocketNotifier* m_notifier = nullptr;
    QByteArray m_pending;
};
