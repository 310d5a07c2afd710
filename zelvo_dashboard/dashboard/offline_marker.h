#pragma once

#include "state/state_cell.h"

#include <QElapsedTimer>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>

class QLabel;

// A small note in the header while the figures on the screen may be old: the
// session is not ready, or the controller's clock has stopped coming. It
// names the controller time last heard.
class OfflineMarker : public QWidget {
    Q_OBJECT
public:
    explicit OfflineMarker(QSize screenSize, QWidget* parent = nullptr);

    bool offline() const { return offline_; }
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Looks again at the session of the controller in use and the clock's age.
    void check();
    // The controller in use can be replaced at any time: watch the one there now.
    void followStatus();

    QElapsedTimer sinceClock_;
    QTimer recheck_;
    std::weak_ptr<StateCell<QString>> status_;
    QMetaObject::Connection statusWatch_;
    bool offline_ = false;
    QLabel* label_;
};
