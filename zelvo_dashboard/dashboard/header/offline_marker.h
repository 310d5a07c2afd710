#pragma once

#include "state/state_cell.h"

#include <QElapsedTimer>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>

class AppContext;

class LoginStatusFollower;
class QLabel;

// A small note in the header while the figures on the screen may be old: the
// session is not ready, the controller's clock has stopped coming, or the
// figures are the ones kept from an earlier load. It names the time they
// date from, and the word of an account refusal.
class OfflineMarker : public QWidget {
    Q_OBJECT
public:
    explicit OfflineMarker(AppContext& context, QSize screenSize, QWidget* parent = nullptr);

    bool offline() const { return offline_; }
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Looks again at the session of the controller in use and the clock's age.
    void check();

    AppContext& context_;
    QElapsedTimer sinceClock_;
    QTimer recheck_;
    LoginStatusFollower* status_;
    bool offline_ = false;
    QLabel* label_;
};
