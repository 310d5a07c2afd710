#pragma once

#include "qr_browser_policy.h"

#include <QWebEngineView>

class QrBrowserPage;
class QrDownloadGuard;

// The QR browser's one window: the maker's page in a view of its own, with
// an off-the-record profile, placed over the dashboard's page area.
class QrBrowserWindow : public QWebEngineView {
    Q_OBJECT
public:
    struct Setup {
        // "host" or "host:port", and its web_ca_file (empty: the system's
        // authorities only).
        QString webHost;
        QString caFile;
        // Where registration files are saved.
        QString folder;
        QrBrowserPolicy::Answers answers;
    };

    explicit QrBrowserWindow(Setup setup);

    // Why the web engine cannot run in this process; empty when it can.
    static QString cannotRun();

    QrBrowserPage* browserPage() const { return page_; }
    QrDownloadGuard* downloads() const { return downloads_; }

Q_SIGNALS:
    // A page, window or download that was refused, as one line.
    void refused(const QString& line);

private:
    QrBrowserPage* page_;
    QrDownloadGuard* downloads_;
};
