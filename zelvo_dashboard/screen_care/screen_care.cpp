#include "screen_care/screen_care.h"

#include "screen_care/burn_in_orbit.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPalette>

namespace {

// The black page: it takes every touch, so that the one that wakes the
// screen does not also press what lies beneath.
class DarkCurtain : public QWidget {
public:
    DarkCurtain(QWidget* screen, std::function<void()> touched)
        : QWidget(screen), touched_(std::move(touched)) {
        setAutoFillBackground(true);
        QPalette black = palette();
        black.setColor(QPalette::Window, Qt::black);
        setPalette(black);
        setAttribute(Qt::WA_AcceptTouchEvents);
        screen->installEventFilter(this);
        setGeometry(screen->rect());
        hide();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
        }
        return false;
    }
    bool event(QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
            touched_();
            [[fallthrough]];
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            event->accept();
            return true;
        default:
            return QWidget::event(event);
        }
    }

private:
    std::function<void()> touched_;
};

} // namespace

ScreenCare::ScreenCare(QWidget* screen, DisplaySchedule schedule, Clock clock, Move move,
                       QObject* parent)
    : QObject(parent), schedule_(std::move(schedule)), clock_(std::move(clock)),
      move_(std::move(move)), curtain_(new DarkCurtain(screen, [this] { wake(); })) {
    connect(&timer_, &QTimer::timeout, this, &ScreenCare::check);
    timer_.start(checkEvery);
    check();
}

bool ScreenCare::isDark() const {
    return curtain_ && curtain_->isVisible();
}

void ScreenCare::check() {
    const QDateTime now = clock_();
    const QPoint offset = BurnInOrbit::offset(now.toSecsSinceEpoch() / 3600);
    if (offset != offset_) {
        offset_ = offset;
        move_(offset_);
    }
    const bool lit = schedule_.isOn(now) || (wokenUntil_.isValid() && now < wokenUntil_);
    if (curtain_ && lit == curtain_->isVisible()) {
        curtain_->setVisible(!lit);
        if (!lit) {
            curtain_->raise();
        }
    }
}

void ScreenCare::wake() {
    wokenUntil_ = clock_().addSecs(wakeSeconds);
    check();
}
