#pragma once

#include <QWidget>

#include <memory>

class AppContext;
class ZelvoNavigator;

// The root of the user interface: the theme's background behind the screens,
// the first of which is the start page with its start flag set. It owns the
// context the screens run on, which outlives them.
class ZelvoApp : public QWidget {
    Q_OBJECT
public:
    explicit ZelvoApp(std::unique_ptr<AppContext> context, QWidget* parent = nullptr);
    ~ZelvoApp() override;

    AppContext& context() const { return *context_; }

    ZelvoNavigator* navigator() const { return navigator_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<AppContext> context_;
    ZelvoNavigator* navigator_;
};
