#pragma once

#include <QWidget>

class ZelvoNavigator;

// The root of the user interface: the theme's background behind the screens,
// the first of which is the start page with its start flag set.
class ZelvoApp : public QWidget {
    Q_OBJECT
public:
    explicit ZelvoApp(QWidget* parent = nullptr);

    ZelvoNavigator* navigator() const { return navigator_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ZelvoNavigator* navigator_;
};
