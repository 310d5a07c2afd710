#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <optional>

class QWidget;

// Writes a picture of the window to a file once: after a given time, or as
// soon as the dashboard has drawn its tiles. For people who run the display
// on a machine without a screen.
class ScreenshotTaker : public QObject {
    Q_OBJECT
public:
    ScreenshotTaker(QWidget* window, QString file, std::optional<double> afterSeconds,
                    QObject* parent = nullptr);

Q_SIGNALS:
    // The dashboard's tiles are on the screen, just before the picture is taken.
    void tilesDrawn();
    void written(const QString& file, bool ok);

private:
    void check();
    void take();

    QPointer<QWidget> window_;
    QString file_;
    QTimer poll_;
};
