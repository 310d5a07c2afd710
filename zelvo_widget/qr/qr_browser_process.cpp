/*
 * Runs the QR browser as a child process and talks to it in lines over its standard input and
 * output. start() finds the program and hands it the setup as arguments; place() and close() write
 * messages to it. What it prints goes through readLines() to take(), which stores the reported
 * state and emits the matching signal. When the process finishes, the remaining lines are read
 * before ended() goes out, and closing_ keeps an end that was asked for out of the log.
 */
#include "qr/qr_browser_process.h"

#include "qr/qr_browser_protocol.h"
#include "state/console_log.h"

#include <QCoreApplication>
#include <QCoro/QCoroProcess>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <optional>

namespace Protocol = QrBrowserProtocol;

namespace {

// A browser that talks without end is cut off at this length of line.
constexpr qsizetype maxLineBytes = 64 * 1024;

// Without a value the default folders apply.
std::optional<QStringList>& chosenFolders() {
    static std::optional<QStringList> folders;
    return folders;
}

} // namespace

QString QrBrowserProcess::programName() {
    return QStringLiteral(ZELVO_QR_BROWSER_FILE);
}

QStringList QrBrowserProcess::defaultFolders() {
    return {QCoreApplication::applicationDirPath(), QStringLiteral(ZELVO_QR_BROWSER_BUILD_DIR)};
}

void QrBrowserProcess::setFolders(QStringList folders) {
    chosenFolders() =
        folders.isEmpty() ? std::nullopt : std::optional<QStringList>(std::move(folders));
}

// The error pointer is written without a check when nothing is found, so it must not be null;
// start() passes a local string.
QString QrBrowserProcess::program(QString* error) {
    const QStringList folders = chosenFolders().value_or(defaultFolders());
    for (const QString& folder : folders) {
        const QFileInfo file(QDir(folder).filePath(programName()));
        if (!folder.isEmpty() && file.isFile() && file.isExecutable()) {
            return file.absoluteFilePath();
        }
    }
    *error = programName() + QStringLiteral(" not found in ") + folders.join(QStringLiteral(", "));
    return {};
}

QrBrowserProcess::QrBrowserProcess(QObject* parent) : QObject(parent) {
    // Its own complaints (the engine's) go where the program's go.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(&process_, &QProcess::readyReadStandardOutput, this, &QrBrowserProcess::readLines);
    connect(&process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        // Output may still be buffered when the process ends; reading it first lets a last "saved"
        // message arrive before ended().
        readLines();
        if (!closing_) {
            ConsoleLog::line(status == QProcess::CrashExit
                                 ? QStringLiteral("ERR: the QR browser crashed")
                                 : QStringLiteral("ERR: the QR browser ended (%1)").arg(code));
        }
        Q_EMIT ended();
    });
}

QrBrowserProcess::~QrBrowserProcess() {
    // Killed on the way out: nobody is told, the view that owns this is
    // going too.
    closing_ = true;
    // Has to precede the kill: waitForFinished would otherwise deliver the finished signal to an
    // object already being destroyed.
    disconnect(&process_, nullptr, this, nullptr);
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(closeWaitMs);
    }
}

bool QrBrowserProcess::start(const Setup& setup, QString* error) {
    QString why;
    const QString path = program(&why);
    if (!path.isEmpty()) {
        process_.setProgram(path);
        process_.setArguments(
            {QStringLiteral("--web-host"), setup.webHost, QStringLiteral("--web-ca-file"),
             setup.caFile, QStringLiteral("--folder"), setup.folder, QStringLiteral("--place"),
             Protocol::placeText(setup.place), QStringLiteral("--"), setup.address.toString()});
        process_.start();
        // Blocks the calling thread until the process has started or failed, by default for up to
        // 30 seconds.
        if (process_.waitForStarted()) {
            return true;
        }
        why = path + QStringLiteral(": ") + process_.errorString();
    }
    if (error) {
        *error = why;
    }
    return false;
}

bool QrBrowserProcess::isRunning() const {
    return process_.state() != QProcess::NotRunning;
}

void QrBrowserProcess::place(const QRect& area) {
    // A valid QRect is at least 1 wide and 1 high, which is also what parsePlace demands at the
    // other end.
    if (isRunning() && area.isValid()) {
        process_.write(Protocol::line(Protocol::place, Protocol::placeText(area)));
    }
}

QCoro::Task<> QrBrowserProcess::close() {
    if (!isRunning()) {
        co_return;
    }
    // This object may be deleted while the coroutine is suspended. The pointer is then null, so it
    // is tested first after the wait, before any member is touched.
    const QPointer<QrBrowserProcess> self(this);
    closing_ = true;
    process_.write(Protocol::line(Protocol::quit));
    // The channel closes only once the pending data is written, so the quit message still goes
    // out.
    process_.closeWriteChannel();
    const bool ended =
        co_await qCoro(process_).waitForFinished(std::chrono::milliseconds(closeWaitMs));
    if (self && !ended && isRunning()) {
        ConsoleLog::line(QStringLiteral("ERR: the QR browser did not end; killed"));
        process_.kill();
        co_await qCoro(process_).waitForFinished(std::chrono::milliseconds(closeWaitMs));
    }
}

void QrBrowserProcess::readLines() {
    while (process_.canReadLine()) {
        take(process_.readLine(maxLineBytes));
    }
    // While no newline has come canReadLine stays false and the text would pile up. From 65537
    // waiting bytes on, 65536 are taken out of the buffer.
    if (process_.bytesAvailable() > maxLineBytes) {
        take(process_.read(maxLineBytes));
    }
}

// The word ends at the first space, so "saved /tmp/my file" yields the path "/tmp/my file" whole.
// Fields are updated before their signal, so a slot that asks this object sees the new value. A
// word not listed here is dropped.
void QrBrowserProcess::take(const QByteArray& line) {
    const auto [word, text] = Protocol::parse(line);
    if (word == Protocol::address) {
        address_ = QUrl(text);
        Q_EMIT addressChanged(address_);
    } else if (word == Protocol::title) {
        title_ = text;
        Q_EMIT titleChanged(title_);
    } else if (word == Protocol::loaded) {
        // A text other than "ok" counts as a failed load; without a report the value stays empty.
        loaded_ = text == QLatin1StringView("ok");
    } else if (word == Protocol::saved) {
        saved_.append(text);
        ConsoleLog::line(QStringLiteral("QR browser: saved ") + text);
        Q_EMIT saved(text);
    } else if (word == Protocol::console) {
        ConsoleLog::line(text);
    }
}
