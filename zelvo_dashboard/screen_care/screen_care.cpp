#include "screen_care/screen_care.h"

#include "screen_care/burn_in_orbit.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QTimer>

namespace {

// The black page over the whole window: it takes every touch, so that the
// one that wakes the screen does not also press what lies beneath, and stays
// above what the window opens later (the overlays of messages).
class DarkCurtain : public QWidget {
public:
    DarkCurtain(QWidget* screen, std::function<void()> touched)
        : QWidget(screen), screen_(screen), touched_(std::move(touched)) {
        hide();
        // The page is made before it goes into its window.
        screen->installEventFilter(this);
        setAutoFillBackground(true);
        QPalette black = palette();
        black.setColor(QPalette::Window, Qt::black);
        setPalette(black);
        setAttribute(Qt::WA_AcceptTouchEvents);
    }

    // Over the window of the page, which may have changed since the last time.
    void cover() {
        if (!screen_) {
            return;
        }
        QWidget* top = screen_->window();
        if (parentWidget() != top) {
            setParent(top);
        }
        if (watching_ != top) {
            top->installEventFilter(this);
            watching_ = top;
        }
        setGeometry(top->rect());
        show();
        raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (isHidden()) {
            return false;
        }
        if (watched == screen_ && event->type() == QEvent::ParentChange) {
            QTimer::singleShot(0, this, [this] { cover(); });
        }
        if (watched != parentWidget()) {
            return false;
        }
        if (event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
        } else if (event->type() == QEvent::ChildAdded) {
            QTimer::singleShot(0, this, [this] { raise(); });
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
    QPointer<QWidget> screen_;
    std::function<void()> touched_;
    QPointer<QWidget> watching_;
};

} // namespace

ScreenCare::ScreenCare(QWidget* screen, DisplaySchedule schedule, Clock clock, Move move,
                       Power power, QObject* parent)
    : QObject(parent), schedule_(std::move(schedule)), clock_(std::move(clock)),
      move_(std::move(move)), power_(std::move(power)),
      curtain_(new DarkCurtain(screen, [this] { wake(); })) {
    connect(&timer_, &QTimer::timeout, this, &ScreenCare::check);
    timer_.start(checkEvery);
    check();
}

ScreenCare::~ScreenCare() {
    if (isDark() && power_) {
        power_(true);
    }
    delete curtain_;
}

bool ScreenCare::isDark() const {
    return curtain_ && !curtain_->isHidden();
}

void ScreenCare::check() {
    const QDateTime now = clock_();
    const QPoint offset = BurnInOrbit::offset(now.toSecsSinceEpoch() / 3600);
    if (offset != offset_) {
        offset_ = offset;
        move_(offset_);
    }
    const bool lit = schedule_.isOn(now) || (wokenUntil_.isValid() && now < wokenUntil_);
    if (!curtain_) {
        return;
    }
    const bool wasDark = isDark();
    if (lit) {
        curtain_->hide();
    } else {
        static_cast<DarkCurtain*>(curtain_.data())->cover();
    }
    if (power_ && (!lit || wasDark)) {
        power_(lit);
    }
}

void ScreenCare::wake() {
    wokenUntil_ = clock_().addSecs(wakeSeconds);
    check();
}
