#pragma once

#include "watchdog/crash_count_source.h"
#include "watchdog/script_shell.h"

#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

// Restarts the program when the system has reset the display driver since
// the program started: such a reset often leaves the drawing surface broken.
// The count of resets taken by init() is the baseline; a larger count later
// runs the restart script.
class EventWatcher : public QObject {
    Q_OBJECT
public:
    // Counting spawns a process and reads the system log: not on every tick.
    static constexpr std::chrono::milliseconds checkInterval{60'000};

    // One per process, with this platform's count source and shell and the
    // script in the program's directory. Needs a QCoreApplication.
    static EventWatcher& instance();

    // Without a source nothing is ever counted; without a shell a restart
    // fails with its console line. The script is looked for in scriptFolder.
    EventWatcher(std::unique_ptr<CrashCountSource> source, std::unique_ptr<ScriptShell> shell,
                 QString scriptFolder, std::chrono::milliseconds interval = checkInterval);
    ~EventWatcher() override;

    // Takes the baseline, once.
    QCoro::Task<void> init();
    QCoro::Task<qint64> getCrashCount();
    // Compares a fresh count with the baseline and restarts on growth. Returns
    // at once before the baseline is known, while a count is running, and
    // within the interval after the last count began.
    QCoro::Task<void> getEvents();
    QCoro::Task<void> rebootApp();

    // Nothing until init() has completed; -1 when that count failed.
    std::optional<qint64> baseline() const { return baseline_; }

private:
    bool startCheck();

    std::unique_ptr<CrashCountSource> source_;
    std::unique_ptr<ScriptShell> shell_;
    QString scriptFolder_;
    std::chrono::milliseconds interval_;
    std::optional<qint64> baseline_;
    bool checking_ = false;
    QDeadlineTimer nextCheck_;
};
