/*
 * Builds the top-level window in stages that run in order: the constructor sets the frame and an
 * edge-to-edge layout, create() makes the native window, setContent() puts in the application's
 * root, and showAfterFirstFrame() queues the step that makes it visible. The frame theme is
 * applied to the native handle, so it has to wait for create(). content_ is a guarded pointer and
 * reads as null once the root is deleted elsewhere.
 */
#include "host_window.h"

#include "windows_integration.h"

#include <QDir>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

HostWindow::HostWindow(bool windowed) : windowed_(windowed) {
    setWindowTitle(QStringLiteral("DashboardForZelvo"));
    setWindowIcon(appIcon());
    if (!windowed_) {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    }
    setGeometry(initialGeometry);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

QIcon HostWindow::appIcon() {
    QIcon icon;
    const QDir sizes(QStringLiteral(":/packages/host/app_icon"));
    for (const QFileInfo& file : sizes.entryInfoList({QStringLiteral("*.png")}, QDir::Files)) {
        icon.addFile(file.filePath());
    }
    return icon;
}

bool HostWindow::create() {
    // Called for its side effect: it makes Qt create the native window, so that windowHandle() has
    // something to return while the window is still hidden.
    winId();
    if (windowHandle() == nullptr) {
        return false;
    }
    WindowsIntegration::applyAppTheme(*this);
    return true;
}

void HostWindow::setContent(QWidget* content) {
    if (content_) {
        content_->deleteLater();
    }
    content_ = content;
    layout()->addWidget(content);
    content->setFocus();
}

void HostWindow::showAfterFirstFrame() {
    // Let the application finish its first event-loop turn, then draw its
    // first frame off screen before anything becomes visible.
    QTimer::singleShot(0, this, [this] {
        if (content_) {
            // A window that was never shown has not laid out its root yet, so the size is given by
            // hand. The pixmap from grab() is thrown away; only the painting it forces is wanted.
            content_->resize(size());
            content_->grab();
        }
        if (windowed_) {
            showNormal();
        } else {
            // Without a window manager nothing maximizes; fill the screen anyway.
            if (const QScreen* display = screen()) {
                setGeometry(display->availableGeometry());
            }
            showMaximized();
        }
        if (content_) {
            content_->setFocus();
        }
    });
}
