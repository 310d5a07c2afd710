/*
 * Polls a count of display-driver resets and runs the restart script when it has grown. init()
 * stores the first count in baseline_ and getEvents() compares later ones with it; both pass
 * through startCheck(), so their counts do not overlap. Either can be suspended when the watcher
 * is destroyed, so they test a guarded pointer after each wait before touching members again.
 */
#include "watchdog/event_watcher.h"

#include "state/console_log.h"
#include "watchdog/power_shell_crash_count.h"
#include "watchdog/restart_script.h"
#include "watchdog/windows_command_shell.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {

void scriptError(const QString& text) {
    ConsoleLog::line(QStringLiteral("Error occurred while running the batch script: ") + text);
}

} // namespace

EventWatcher& EventWatcher::instance() {
#ifdef Q_OS_WIN
    static EventWatcher watcher(std::make_unique<PowerShellCrashCount>(),
                                std::make_unique<WindowsCommandShell>(),
                                RestartScript::defaultFolder());
#else
    static EventWatcher watcher(nullptr, nullptr, RestartScript::defaultFolder());
#endif
    return watcher;
}

EventWatcher::EventWatcher(std::unique_ptr<CrashCountSource> source,
                           std::unique_ptr<ScriptShell> shell, QString scriptFolder,
                           std::chrono::milliseconds interval)
    : source_(std::move(source)), shell_(std::move(shell)), scriptFolder_(std::move(scriptFolder)),
      interval_(interval) {}

EventWatcher::~EventWatcher() = default;

// Whoever gets true must clear checking_ when done, or no further count starts. The interval runs
// from here and not from the end of the count, so a count longer than the interval can be followed
// by the next at once.
bool EventWatcher::startCheck() {
    if (checking_) {
        return false;
    }
    checking_ = true;
    nextCheck_.setRemainingTime(interval_);
    return true;
}

QCoro::Task<void> EventWatcher::init() {
    if (!source_) {
        ConsoleLog::line(
            QStringLiteral("Crash watchdog: no display-driver event source on this platform."));
        co_return;
    }
    if (baseline_ || !startCheck()) {
        co_return;
    }
    const QPointer<EventWatcher> self(this);
    const qint64 count = co_await getCrashCount();
    if (!self) {
        co_return;
    }
    // Any stored value, even -1, turns later init() calls away; getEvents() can still replace a -1
    // with a real count.
    baseline_ = count < 0 ? -1 : count;
    checking_ = false;
}

QCoro::Task<qint64> EventWatcher::getCrashCount() {
    if (!source_) {
        co_return -1;
    }
    co_return co_await source_->count();
}

QCoro::Task<void> EventWatcher::getEvents() {
    // startCheck() stands last because it changes state: a call turned away by the earlier tests
    // must not restart the interval.
    if (!source_ || !baseline_ || !nextCheck_.hasExpired() || !startCheck()) {
        co_return;
    }
    const QPointer<EventWatcher> self(this);
    const qint64 count = co_await getCrashCount();
    if (!self) {
        co_return;
    }
    if (count < 0) {
        ConsoleLog::line(QStringLiteral("Failed to retrieve event count."));
    } else if (count > *baseline_) {
        // Without a first count there is nothing to compare with: this one
        // becomes the baseline instead of a restart.
        const bool known = *baseline_ >= 0;
        // Raised before the restart, so one growth leads to one attempt even when the script
        // fails. From 3, a count of 5 restarts and a further 5 does not; from -1, a count of 3
        // only becomes the baseline.
        baseline_ = count;
        if (known) {
            co_await rebootApp();
            if (!self) {
                co_return;
            }
        }
    }
    checking_ = false;
}

QCoro::Task<void> EventWatcher::rebootApp() {
    const QString path = QDir(scriptFolder_).absoluteFilePath(QString(RestartScript::fileName));
    if (!QFileInfo(path).isFile()) {
        scriptError(QStringLiteral("no such file: ") + path);
        co_return;
    }
    if (!shell_) {
        scriptError(QStringLiteral("no command shell on this platform"));
        co_return;
    }
    const std::optional<QString> error = co_await shell_->run(path);
    if (error) {
        scriptError(*error);
    }
}
