#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <chrono>

class QVariantAnimation;

// A slideshow: one child at a time at the full width, moving on to the next
// every interval in a slide that slows down towards its end, and from the
// last child back to the first. It follows no finger or mouse: it is not a
// scroll area, and drags on it end here.
//
// Between slides the current child is the only visible widget. A slide moves
// two pictures of the children on what lies beneath them, taken when it
// starts and dropped when it ends, so that no picture is kept per child and
// its frames repaint nothing but the display.
//
// The display owns its children. Rebuilds hand it new ones through
// setChildren, which keeps the current child and the running rhythm.
class ScrollableDisplay : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultInterval{10000};
    static constexpr std::chrono::milliseconds defaultTransition{1000};
    // A slide is drawn at most this often: every frame repaints a large part
    // of the screen in software, and a lobby display needs no more than 30 a
    // second.
    static constexpr std::chrono::milliseconds frameInterval{33};

    // height 0: as high as the place it is given.
    explicit ScrollableDisplay(QList<QWidget*> children,
                               std::chrono::milliseconds interval = defaultInterval,
                               std::chrono::milliseconds transition = defaultTransition,
                               int height = 0, bool autoPlay = true, QWidget* parent = nullptr);

    // Takes the new children in place of the old ones, which are deleted
    // unless they are in the new list. The current child and the rhythm stay
    // when the number of children is the same; otherwise the current index
    // is clamped to the new list.
    void setChildren(QList<QWidget*> children);
    const QList<QWidget*>& slides() const { return children_; }

    // A running rhythm is kept when auto-play stays on.
    void setAutoPlay(bool on);
    bool autoPlay() const { return autoPlay_; }
    // A new interval starts the rhythm anew.
    void setInterval(std::chrono::milliseconds interval);
    std::chrono::milliseconds interval() const { return interval_; }
    void setTransition(std::chrono::milliseconds transition);
    std::chrono::milliseconds transition() const { return transition_; }

    // The child shown, or the one sliding in; 0 when there is none.
    int currentIndex() const { return index_; }
    bool isSliding() const;
    // Where the slide stands: 0 at its start, 1 at its end, eased.
    qreal slidePosition() const { return position_; }
    // Whether the pictures of a slide are held.
    bool hasSlidePictures() const { return !outgoing_.isNull() || !incoming_.isNull(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public Q_SLOTS:
    // Moves on to the next child now, as the rhythm does; nothing with fewer
    // than two children.
    void showNext();

Q_SIGNALS:
    // A move to another child has begun.
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void followRhythm();
    void finishSlide();
    void takePictures();
    // What the widgets above draw in this display's place.
    QPixmap background() const;
    QPixmap picture(QWidget* child, const QPixmap& beneath) const;
    static QWidget::RenderFlags backgroundAsOnScreen(const QWidget* widget);
    void showOnly(int index);

    QList<QWidget*> children_;
    int index_ = 0;
    int from_ = 0;
    int height_ = 0;
    bool autoPlay_ = true;
    std::chrono::milliseconds interval_;
    std::chrono::milliseconds transition_;
    QTimer rhythm_;
    QElapsedTimer lastFrame_;
    QVariantAnimation* slide_;
    qreal position_ = 0;
    QPixmap outgoing_;
    QPixmap incoming_;
};
