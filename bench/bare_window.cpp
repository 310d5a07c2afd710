// The yardstick of the whole-program benchmark: an empty Qt window that fills
// the screen as the dashboard's does, doing nothing but its event loop.
#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setWindowTitle(QStringLiteral("bare window"));
    // Without a window manager nothing maximizes; fill the screen anyway.
    if (const QScreen* screen = QApplication::primaryScreen()) {
        window.setGeometry(screen->availableGeometry());
    }
    window.showMaximized();
    return QApplication::exec();
}
