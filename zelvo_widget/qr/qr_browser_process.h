#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QUrl>

#include <optional>

// The QR browser as the program sees it: a process of its own, started
// with the page to show and ended when the QR page closes. It reports what
// the page does; its console lines go to the program's console.
class QrBrowserProcess : public QObject {
    Q_OBJECT
public:
    struct Setup {
        QUrl address;
        // "host" or "host:port", and its web_ca_file (empty: the browser's
        // own authorities only).
        QString webHost;
        QString caFile;
        // Where the browser saves registration files.
        QString folder;
        QRect place;
    };

    // How long close waits for the browser to end before it is killed.
    static constexpr int closeWaitMs = 5000;

    // The browser's file name on this platform.
    static QString programName();
    // Searched in this order: the program's folder and the build's.
    static QStringList defaultFolders();
    // Tests search elsewhere; an empty list restores the default folders.
    static void setFolders(QStringList folders);

    explicit QrBrowserProcess(QObject* parent = nullptr);
    // Kills a browser that is still running.
    ~QrBrowserProcess() override;

    // False, with why in error, when the browser cannot be found or started.
    bool start(const Setup& setup, QString* error = nullptr);
    bool isRunning() const;
    // The process's id while it runs; 0 otherwise.
    qint64 processId() const { return process_.processId(); }
    // Moves the browser's window over the page area.
    void place(const QRect& area);
    // Asks the browser to end and waits for it (killed after closeWaitMs).
    QCoro::Task<> close();

    // The last address, title and load result the browser reported.
    const QUrl& address() const { return address_; }
    const QString& title() const { return title_; }
    std::optional<bool> loaded() const { return loaded_; }
    // The registration files the browser saved.
    const QStringList& savedFiles() const { return saved_; }

Q_SIGNALS:
    void addressChanged(const QUrl& address);
    void titleChanged(const QString& title);
    void saved(const QString& path);
    // The process is gone, asked to or not (a crash is logged).
    void ended();

private:
    static QString program(QString* error);
    void readLines();
    void take(const QByteArray& line);

    QProcess process_;
    QUrl address_;
    QString title_;
    std::optional<bool> loaded_;
    QStringList saved_;
    bool closing_ = false;
};
