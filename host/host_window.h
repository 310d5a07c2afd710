#pragma once

#include <QIcon>
#include <QPointer>
#include <QWidget>

// The one top-level window: borderless and maximized in production, an
// ordinary resizable window with --windowed.
class HostWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QRect initialGeometry{10, 10, 1024, 720};

    explicit HostWindow(bool windowed);

    // The program's icon in every size the resources hold.
    static QIcon appIcon();

    // Makes the native window; false when the platform cannot.
    bool create();

    // The application's root fills the window.
    void setContent(QWidget* content);

    // The window stays hidden until the application has drawn its first
    // frame, then appears maximized (or normal when windowed).
    void showAfterFirstFrame();

    bool isWindowed() const { return windowed_; }

private:
    bool windowed_;
    QPointer<QWidget> content_;
};
