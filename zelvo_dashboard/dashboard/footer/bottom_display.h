#pragma once

#include <QPixmap>
#include <QWidget>

class DisplayLogo;
class DisplayTips;
class AppContext;
class QPainter;

// The foot of the dashboard's side panel: the tips slideshow and the logo row
// in front of a white glow that fades upwards.
class BottomDisplay : public QWidget {
    Q_OBJECT
public:
    BottomDisplay(AppContext& access, QSize screen, QWidget* parent = nullptr);

    DisplayTips* tips() const { return tips_; }
    DisplayLogo* logo() const { return logo_; }

    // The glow over an area of that size, as the panel shows it.
    static void paintGlow(QPainter& painter, QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap glow_;
    DisplayTips* tips_;
    DisplayLogo* logo_;
};
