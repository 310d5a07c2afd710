#pragma once

#include <QPoint>
#include <QWidget>

#include <memory>

class AppContext;
class ScreenCare;
class ZelvoNavigator;

// The root of the user interface: the theme's background behind the screens,
// the first of which is the start page with its start flag set. It owns the
// context the screens run on, which outlives them, and the care of the
// screen: dark outside the installation's display schedule, the screens
// moved on their burn-in orbit.
class ZelvoApp : public QWidget {
    Q_OBJECT
public:
    explicit ZelvoApp(std::unique_ptr<AppContext> context, QWidget* parent = nullptr);
    ~ZelvoApp() override;

    AppContext& context() const { return *context_; }

    ZelvoNavigator* navigator() const { return navigator_; }
    ScreenCare* screenCare() const { return screenCare_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeScreens(QPoint offset);

    std::unique_ptr<AppContext> context_;
    ZelvoNavigator* navigator_;
    QPoint orbit_;
    ScreenCare* screenCare_;
};
