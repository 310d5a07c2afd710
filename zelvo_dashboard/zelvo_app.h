#pragma once

#include <QWidget>

class GlobalAccess;

// The root of the user interface: the theme's background behind the pages.
class ZelvoApp : public QWidget {
    Q_OBJECT
public:
    explicit ZelvoApp(GlobalAccess& access, QWidget* parent = nullptr);

    // Whether the global state has been loaded (string table, local settings).
    bool isLoaded() const { return loaded_; }

Q_SIGNALS:
    void loaded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GlobalAccess& access_;
    bool loaded_ = false;
};
