#pragma once

#include <QString>
#include <QWidget>

class QPainter;

// A small stand-in screen: pages laid out inside it take its size as the
// screen size, and dialogs and sheets opened from them cover it alone.
class ScreenFrame : public QWidget {
    Q_OBJECT
public:
    ScreenFrame(QSize size, QWidget* parent = nullptr);

    // Puts a page (or any widget) on the whole screen.
    void setContent(QWidget* content);
    // The dark edge drawn around a screen by the widget that holds it.
    static void paintBezel(QPainter& painter, const QRect& screen);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* content_ = nullptr;
};
