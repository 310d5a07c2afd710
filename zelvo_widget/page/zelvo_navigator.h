#pragma once

#include <QWidget>

class QStackedLayout;

// The full-screen routes of the program, one above the other; only the top
// one shows. Routes are owned here and deleted when they leave.
class ZelvoNavigator : public QWidget {
    Q_OBJECT
public:
    explicit ZelvoNavigator(QWidget* parent = nullptr);

    void push(QWidget* route);
    // Replaces the top route (or pushes onto an empty navigator).
    void pushReplacement(QWidget* route);
    // Replaces every route by this one.
    void replaceAll(QWidget* route);
    // Closes the top route; false when there is none.
    bool pop();
    // Closes a route wherever it is; false when it is not here.
    bool remove(QWidget* route);

    QWidget* top() const;
    int count() const;
    bool contains(QWidget* route) const;

    // The navigator that shows widget, if any.
    static ZelvoNavigator* of(QWidget* widget);

Q_SIGNALS:
    void topChanged(QWidget* top);

private:
    QStackedLayout* stack_;
};
