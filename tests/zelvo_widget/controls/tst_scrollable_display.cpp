/*
 * Exercises a slideshow widget through its public calls, its currentChanged signal and the colours
 * it shows. Each slide has a colour of its own, so sampling a few pixels tells which slide is
 * visible and whether two are on view at once. Scene sets up a display on a test screen. Tests of
 * a single slide use an interval of one hour to keep the timer out of the way, and some pause the
 * animation and set its time by hand to get a fixed frame. Tests of the slideshow itself use short
 * intervals and wait on the event loop.
 */
#include "controls/scrollable_display.h"
#include "widget_fixture.h"

#include <QPainter>
#include <QPointer>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Tests use the index into this list as the expected slide, so neighbouring entries have to
// differ.
const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};

// A slide whose colour fills it only once its layout has run, as a tile body
// that was never shown before its first slide.
QWidget* slide(const QColor& colour) {
    auto* outer = new QWidget;
    auto* layout = new QVBoxLayout(outer);
    // With the default margins the fill would not reach the edges, and the samples at 0.0 and 1.0
    // would miss the colour.
    layout->setContentsMargins(0, 0, 0, 0);
    auto* fill = new QWidget;
    fill->setAutoFillBackground(true);
    QPalette palette = fill->palette();
    palette.setColor(QPalette::Window, colour);
    fill->setPalette(palette);
    layout->addWidget(fill);
    return outer;
}

// The widgets are made without a parent, so whoever receives the list has to take them over.
// Colours repeat after five slides.
QList<QWidget*> slides(int count) {
    QList<QWidget*> list;
    for (int index = 0; index < count; ++index) {
        list.append(slide(colours[index % colours.size()]));
    }
    return list;
}

// A display filling a test screen.
struct Scene {
    // Declared before the display, which is its child: the screen has to exist first and deletes
    // the display with itself.
    std::unique_ptr<TestScreen> screen = std::make_unique<TestScreen>(QSize(400, 120));
    ScrollableDisplay* display;

    Scene(int count, std::chrono::milliseconds interval, std::chrono::milliseconds transition,
          bool autoPlay = true)
        : display(new ScrollableDisplay(slides(count), interval, transition, 100, autoPlay,
                                        screen.get())) {
        display->setGeometry(0, 0, 400, 100);
        display->show();
    }

    // The colour shown at a fraction of the width.
    QColor colourAt(qreal fraction) const {
        // Positions are scaled by the image's own width because a grab is larger than the widget
        // on a screen with a higher pixel ratio. Fraction 1.0 of 400 would be pixel 400, so it is
        // clamped to 399.
        const QImage image = display->grab().toImage();
        return image.pixelColor(qMin(image.width() - 1, qRound(fraction * image.width())),
                                image.height() / 2);
    }

    // True when one colour spans the full width. During a slide a second colour sits at one side,
    // so a sample there fails.
    bool shows(const QColor& colour) const {
        for (qreal fraction : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            if (colourAt(fraction) != colour) {
                return false;
            }
        }
        return true;
    }

    // Counts the slide widgets that are visible. It gives 0 during a slide, when pictures stand in
    // for them, and 1 at rest.
    int visibleChildren() const {
        int count = 0;
        for (QWidget* child : display->slides()) {
            count += child->isVisible() ? 1 : 0;
        }
        return count;
    }

    // Finds the running slide's animation among the display's children, so a test can pause it and
    // set its time. The result is null when there is none.
    QVariantAnimation* slideAnimation() const { return display->findChild<QVariantAnimation*>(); }
};

// Counts the paint events of the widget it filters.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(int* count) : count_(count) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++*count_;
        }
        // False lets the event go on to the widget; true would swallow the paint and leave the
        // display blank.
        return false;
    }

private:
    // Not owned, so the counter variable has to outlive the filter.
    int* count_;
};

// A page that paints itself magenta and counts its paints.
class Backdrop : public QWidget {
public:
    // Rises whenever Qt paints the page, including when a child that is not opaque repaints above
    // it.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::magenta);
    }
};

// A slide that covers only its left half.
QWidget* halfSlide(const QColor& colour) {
    auto* outer = new QWidget;
    auto* fill = new QWidget(outer);
    fill->setAutoFillBackground(true);
    QPalette palette = fill->palette();
    palette.setColor(QPalette::Window, colour);
    fill->setPalette(palette);
    // The fill has a fixed place and no layout, so the right 200 of 400 pixels stay clear and show
    // what lies beneath.
    fill->setGeometry(0, 0, 200, 100);
    return outer;
}

} // namespace

class TestScrollableDisplay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initWidgetTests(); }

    void startsAtFirstMovesEveryIntervalAndWraps() {
        Scene scene(3, 200ms, 50ms);
        QSignalSpy moves(scene.display, &ScrollableDisplay::currentChanged);
        QCOMPARE(scene.display->currentIndex(), 0);
        QVERIFY(scene.shows(colours[0]));
        QCOMPARE(scene.visibleChildren(), 1);

        // Three moves on three slides go 1, 2, 0, so the last one proves the wrap.
        QTRY_COMPARE_WITH_TIMEOUT(moves.count(), 3, 5000);
        QCOMPARE(moves[0].first().toInt(), 1);
        QCOMPARE(moves[1].first().toInt(), 2);
        QCOMPARE(moves[2].first().toInt(), 0);
        // The third move is signalled before its slide has to be over, so wait for the end before
        // looking at pixels.
        QTRY_VERIFY(!scene.display->isSliding());
        QCOMPARE(scene.display->currentIndex(), 0);
        QVERIFY(scene.shows(colours[0]));
    }

    void neverMoves_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("autoPlay");
        QTest::addRow("one child, auto-play") << 1 << true;
        QTest::addRow("two children, no auto-play") << 2 << false;
    }
    void neverMoves() {
        QFETCH(int, count);
        QFETCH(bool, autoPlay);
        Scene scene(count, 50ms, 20ms, autoPlay);
        QSignalSpy moves(scene.display, &ScrollableDisplay::currentChanged);
        // 400 ms is eight intervals, ample time for a timer that should not run to give itself
        // away.
        QTest::qWait(400);
        QCOMPARE(moves.count(), 0);
        QCOMPARE(scene.display->currentIndex(), 0);
        QVERIFY(!scene.display->isSliding());
        QVERIFY(scene.shows(colours[0]));
    }

    void slideSlowsDownTowardsItsEnd() {
        Scene scene(2, 1h, 1000ms, false);
        scene.display->showNext();
        QVERIFY(scene.display->isSliding());
        QVariantAnimation* animation = scene.slideAnimation();
        QVERIFY(animation);
        // Pausing first makes the position depend on the time set below and not on how fast the
        // test runs.
        animation->pause();
        animation->setCurrentTime(500);

        // Half the time gone, more than half the way done.
        QVERIFY2(scene.display->slidePosition() > 0.6,
                 qPrintable(QString::number(scene.display->slidePosition())));
        QVERIFY(scene.display->slidePosition() < 1);
        // The outgoing slide is still at the left edge, the incoming one
        // already covers the middle and the right.
        QCOMPARE(scene.colourAt(0.02), colours[0]);
        QCOMPARE(scene.colourAt(0.5), colours[1]);
        QCOMPARE(scene.colourAt(1.0), colours[1]);

        animation->resume();
        QTRY_VERIFY(!scene.display->isSliding());
        QVERIFY(scene.shows(colours[1]));
    }

    // At most one frame every frame interval, however fast the animation ticks.
    void slideFramesAreCapped() {
        Scene scene(2, 1h, 1000ms, false);
        int paints = 0;
        PaintCounter counter(&paints);
        // Installed before the slide starts so that its first frame is counted too.
        scene.display->installEventFilter(&counter);
        scene.display->showNext();
        QTRY_VERIFY_WITH_TIMEOUT(!scene.display->isSliding(), 5000);
        // The upper limit is the number of frame intervals in the 1000 ms slide plus three. The
        // lower one makes sure that the slide was painted in steps at all.
        QVERIFY2(paints >= 2 && paints <= 1000 / ScrollableDisplay::frameInterval.count() + 3,
                 qPrintable(QString::number(paints)));
    }

    void picturesLiveOnlyDuringASlide() {
        Scene scene(3, 1h, 100ms, false);
        QVERIFY(!scene.display->hasSlidePictures());
        scene.display->showNext();
        QVERIFY(scene.display->hasSlidePictures());
        // The slide widgets themselves are hidden while their pictures move.
        QCOMPARE(scene.visibleChildren(), 0);

        QTRY_VERIFY(!scene.display->isSliding());
        QVERIFY(!scene.display->hasSlidePictures());
        QCOMPARE(scene.visibleChildren(), 1);
        QVERIFY(scene.display->slides()[1]->isVisible());
        QVERIFY(scene.shows(colours[1]));
    }

    // The pictures carry what lies beneath the display, so that its frames
    // repaint the display alone; after the slide the page shows through again.
    void slideFramesRepaintNothingBeneath() {
        Backdrop page;
        page.resize(400, 100);
        // The page is the parent and deletes the display. Both slides are clear on the right, so
        // the magenta page shows there.
        auto* display = new ScrollableDisplay({halfSlide(Qt::red), halfSlide(Qt::blue)}, 1h, 1000ms,
                                              100, false, &page);
        display->setGeometry(0, 0, 400, 100);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        display->showNext();
        QVariantAnimation* animation = display->findChild<QVariantAnimation*>();
        QVERIFY(animation);
        animation->pause();
        animation->setCurrentTime(20);
        // Read after the first frame, so that paints caused by starting the slide are not counted.
        const int paintsBefore = page.paints;
        for (const int time : {40, 80, 120, 150}) {
            animation->setCurrentTime(time);
            // Paints at once instead of waiting for the event loop. If the display were not opaque
            // during the slide, each of these calls would paint the page first and raise its
            // count.
            display->repaint();
        }
        QCOMPARE(page.paints, paintsBefore);
        // Halfway through the outgoing picture: where its slide is clear,
        // the page.
        const QImage picture = display->grab().toImage();
        const int offset = qRound(display->slidePosition() * 400);
        // Below 200, some of the outgoing red half is still at the left edge. With an offset of
        // 120, red covers x 0 to 79, the clear half 80 to 279, and the incoming slide starts at
        // 280; the magenta check then reads x 279.
        QVERIFY(offset > 0 && offset < 200);
        QCOMPARE(picture.pixelColor(0, 50), QColor(Qt::red));
        QCOMPARE(picture.pixelColor(399 - offset, 50), QColor(Qt::magenta));

        animation->resume();
        QTRY_VERIFY(!display->isSliding());
        // If the attribute stayed set, Qt would no longer paint the page beneath the clear halves.
        QVERIFY(!display->testAttribute(Qt::WA_OpaquePaintEvent));
        const QImage after = page.grab().toImage();
        QCOMPARE(after.pixelColor(100, 50), QColor(Qt::blue));
        QCOMPARE(after.pixelColor(300, 50), QColor(Qt::magenta));
    }

    void aHiddenDisplayMovesWithoutSliding() {
        Scene scene(2, 1h, 100ms, false);
        scene.display->hide();
        // With nobody to see it, the move takes effect within the call: the index changes and no
        // animation or picture is made.
        scene.display->showNext();
        QCOMPARE(scene.display->currentIndex(), 1);
        QVERIFY(!scene.display->isSliding());
        QVERIFY(!scene.display->hasSlidePictures());
        scene.display->show();
        QVERIFY(scene.shows(colours[1]));
    }

    void dragDoesNotMoveIt_data() {
        QTest::addColumn<bool>("touch");
        QTest::addRow("mouse") << false;
        QTest::addRow("touch") << true;
    }
    void dragDoesNotMoveIt() {
        QFETCH(bool, touch);
        Scene scene(3, 1h, 100ms);
        QSignalSpy moves(scene.display, &ScrollableDisplay::currentChanged);
        // Events go to the window, so Qt picks the receiving widget itself, as it does for real
        // input.
        QWindow* window = scene.screen->windowHandle();
        const QPoint from(350, 50);
        const QPoint to(20, 50);
        constexpr int steps = 10;
        if (touch) {
            static QPointingDevice* finger = QTest::createTouchDevice();
            QTest::touchEvent(window, finger).press(0, from);
            for (int step = 1; step <= steps; ++step) {
                QTest::qWait(15);
                // Each step is 33 pixels to the left, from x 350 down to 20. The temporary sends
                // its event when the statement ends, so every step arrives separately.
                QTest::touchEvent(window, finger).move(0, from + (to - from) * step / steps);
            }
            QTest::touchEvent(window, finger).release(0, to);
        } else {
            QTest::mousePress(window, Qt::LeftButton, {}, from);
            for (int step = 1; step <= steps; ++step) {
                QTest::qWait(15);
                QTest::mouseMove(window, from + (to - from) * step / steps);
            }
            QTest::mouseRelease(window, Qt::LeftButton, {}, to);
        }
        // Twice the transition time, so a slide started by the drag would have shown itself. The
        // slideshow's own interval is an hour and cannot interfere.
        QTest::qWait(200);
        QCOMPARE(moves.count(), 0);
        QVERIFY(!scene.display->isSliding());
        QCOMPARE(scene.display->slides()[0]->pos(), QPoint(0, 0));
        QVERIFY(scene.shows(colours[0]));
    }

    void rebuildsKeepSlideAndRhythm() {
        // Rebuilds far more often than the interval, as the clock drives
        // them: each keeps the current slide, and the slideshow still moves.
        Scene scene(3, 300ms, 50ms);
        QSignalSpy moves(scene.display, &ScrollableDisplay::currentChanged);
        // QPointer turns null when its widget is deleted, which lets the test check later that
        // replaced slides are gone.
        QList<QPointer<QWidget>> replaced;
        // About fifteen rebuilds fall within one interval of 300 ms. If setChildren() restarted
        // the timer, no move would ever come and the loop would give up after 400 rounds.
        for (int rebuild = 0; rebuild < 400 && moves.count() < 3; ++rebuild) {
            const int before = scene.display->currentIndex();
            for (QWidget* child : scene.display->slides()) {
                replaced.append(child);
            }
            scene.display->setChildren(slides(3));
            QCOMPARE(scene.display->currentIndex(), before);
            QTest::qWait(20);
        }
        QCOMPARE(moves.count(), 3);
        QCOMPARE(moves[2].first().toInt(), 0);

        QTRY_VERIFY(!scene.display->isSliding());
        QCOMPARE(scene.visibleChildren(), 1);
        QVERIFY(scene.display->slides()[0]->isVisible());
        QVERIFY(scene.shows(colours[0]));
        // Widgets handed to deleteLater() stay alive until this event is delivered, so it is
        // forced before the pointers are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<QWidget>& old : std::as_const(replaced)) {
            QVERIFY(old.isNull());
        }

        // The same widgets handed back are kept.
        const QList<QPointer<QWidget>> kept(scene.display->slides().begin(),
                                            scene.display->slides().end());
        // The new list names the current widgets, so deleting the old set without comparing would
        // destroy the slides in use.
        scene.display->setChildren(scene.display->slides());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<QWidget>& child : kept) {
            QVERIFY(!child.isNull());
        }
        QVERIFY(scene.shows(colours[0]));
    }

    // The index stays if the new list still has it and otherwise falls to the last slide: 2
    // becomes 1 with two slides and 0 with one. An empty list gives 0.
    void anotherCountClampsTheIndex_data() {
        QTest::addColumn<int>("moves");
        QTest::addColumn<int>("newCount");
        QTest::addColumn<bool>("midSlide");
        QTest::addColumn<int>("expected");
        QTest::addRow("last of 3, then 2") << 2 << 2 << false << 1;
        QTest::addRow("last of 3, then 2, mid-slide") << 2 << 2 << true << 1;
        QTest::addRow("second of 3, then 5") << 1 << 5 << false << 1;
        QTest::addRow("second of 3, then 5, mid-slide") << 1 << 5 << true << 1;
        QTest::addRow("last of 3, then none") << 2 << 0 << false << 0;
        QTest::addRow("last of 3, then one") << 2 << 1 << true << 0;
    }
    void anotherCountClampsTheIndex() {
        QFETCH(int, moves);
        QFETCH(int, newCount);
        QFETCH(bool, midSlide);
        QFETCH(int, expected);
        Scene scene(3, 1h, 1000ms, false);
        // With no transition each showNext() finishes at once. With 1000 ms the slide is still
        // running when the children are replaced.
        scene.display->setTransition(midSlide ? 1000ms : 0ms);
        for (int move = 0; move < moves; ++move) {
            // In the rows with two moves mid-slide, the second call comes while the first slide is
            // still running and has to advance the index all the same.
            scene.display->showNext();
        }
        QCOMPARE(scene.display->isSliding(), midSlide);

        scene.display->setChildren(slides(newCount));
        QCOMPARE(scene.display->currentIndex(), expected);
        // Replacing the children ends a running slide at once, because its pictures show widgets
        // that are being replaced.
        QVERIFY(!scene.display->isSliding());
        QVERIFY(!scene.display->hasSlidePictures());
        QCOMPARE(scene.visibleChildren(), newCount > 0 ? 1 : 0);
        if (newCount > 0) {
            QVERIFY(scene.shows(colours[expected]));
        }
    }
};

QTEST_MAIN(TestScrollableDisplay)
#include "tst_scrollable_display.moc"
