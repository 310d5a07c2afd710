#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Coalesces requests to rebuild a widget into one build on the next turn of
// the event loop, and holds them while the widget is hidden: a hidden page
// costs nothing and catches up when it is shown.
class BuildScheduler : public QObject {
    Q_OBJECT
public:
    BuildScheduler(QWidget* widget, std::function<void()> build);

    void markNeedsBuild();
    bool needsBuild() const { return dirty_; }
    // Builds at once, whatever the visibility.
    void buildNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runIfDue();

    QWidget* widget_;
    std::function<void()> build_;
    bool dirty_ = true;
    bool queued_ = false;
    bool building_ = false;
};
