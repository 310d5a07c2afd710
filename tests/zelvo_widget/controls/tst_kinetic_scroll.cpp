/*
 * Checks that kinetic scrolling and tapping live together in the kit's scrolling views. A test
 * asks makeScene() for a named scene, waits until its scroll bar has a range, finds the control's
 * centre in window coordinates and sends mouse or touch events to the window, so that Qt picks the
 * receiving widget as it would for real input. It then compares the bar's value and the scene's
 * tap count. The data rows from scenes() run the drag and the tap test on three views with both
 * kinds of input.
 */
#include "controls/selectable_list.h"
#include "controls/side_scroll.h"
#include "controls/zelvo_button.h"
#include "page/page_scaffold.h"
#include "widget_fixture.h"

#include <QHBoxLayout>
#include <QPointingDevice>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// A scroll area of the kit on a test screen, and the control that a drag
// starts on.
struct Scene {
    // Owns the widgets once makeScene() has made the area its child; the raw pointers below are
    // valid for as long as this screen lives.
    std::unique_ptr<TestScreen> screen;
    QScrollArea* area = nullptr;
    QWidget* control = nullptr;
    std::function<int()> taps; // how often the control was tapped
    QPoint drag;               // from the control's centre
    // The drag decides the axis: (0, -200) gives the vertical bar and (-150, 0) the horizontal
    // one, so a drag must run along one axis.
    QScrollBar* bar() const {
        return drag.x() != 0 ? area->horizontalScrollBar() : area->verticalScrollBar();
    }
};

// The counter is shared by the button's action and the scene's taps function, so it stays valid
// whichever of them goes first.
ZelvoButton* countingButton(const std::shared_ptr<int>& taps) {
    return new ZelvoButton(QStringLiteral("save"), [taps] { ++*taps; });
}

// A page body of buttons, the scaffold's scrolling view as pages get it.
Scene pageOfButtons() {
    Scene scene;
    scene.screen = std::make_unique<TestScreen>(QSize(300, 400));
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    auto taps = std::make_shared<int>(0);
    QList<ZelvoButton*> buttons;
    for (int index = 0; index < 20; ++index) {
        // Only the sixth button reports to the scene's counter; the others count into counters of
        // their own that nobody reads.
        buttons.append(countingButton(index == 5 ? taps : std::make_shared<int>(0)));
        layout->addWidget(buttons.last());
    }
    // The cast gives null if body() returns something other than a scroll area.
    scene.area = qobject_cast<QScrollArea*>(PageScaffold::body(column, QMargins(), true, nullptr));
    scene.control = buttons[5];
    scene.taps = [taps] { return *taps; };
    scene.drag = QPoint(0, -200);
    return scene;
}

// A single-choice list in a page body.
Scene pageOfListRows() {
    Scene scene;
    scene.screen = std::make_unique<TestScreen>(QSize(300, 400));
    Json items = Json::object();
    for (int index = 0; index < 30; ++index) {
        items["row" + std::to_string(index)] = {{"label", "Row " + std::to_string(index)}};
    }
    auto* list = new SelectableList(StateCell<QString>::of(QString()), QString(), items);
    scene.area = qobject_cast<QScrollArea*>(PageScaffold::body(list, QMargins(), true, nullptr));
    SelectableListItem* row = list->row(QStringLiteral("row6"));
    scene.control = row;
    // A tap shows as selection here, so this reads 0 or 1 and cannot tell one tap from several.
    scene.taps = [row] { return row->isSelected() ? 1 : 0; };
    scene.drag = QPoint(0, -200);
    return scene;
}

// A row of buttons wider than the screen, scrolling sideways.
Scene sideScrollRow() {
    Scene scene;
    scene.screen = std::make_unique<TestScreen>(QSize(300, 120));
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    auto taps = std::make_shared<int>(0);
    QList<ZelvoButton*> buttons;
    for (int index = 0; index < 12; ++index) {
        // Here the second button is the one that reports, and the drag starts on it.
        buttons.append(countingButton(index == 1 ? taps : std::make_shared<int>(0)));
        layout->addWidget(buttons.last());
    }
    scene.area = new SideScroll(row);
    scene.control = buttons[1];
    scene.taps = [taps] { return *taps; };
    scene.drag = QPoint(-150, 0);
    return scene;
}

// Builds the scene for a data row. A name that matches neither of the first two gives the side
// scroll, so a misspelt kind would silently test that one.
Scene makeScene(const QString& kind) {
    Scene scene = kind == QLatin1String("buttons")     ? pageOfButtons()
                  : kind == QLatin1String("list rows") ? pageOfListRows()
                                                       : sideScrollRow();
    // Hands the area over to the screen. Changing a widget's parent hides it, so show() has to
    // follow.
    scene.area->setParent(scene.screen.get());
    scene.area->setGeometry(scene.screen->rect());
    scene.area->show();
    return scene;
}

// mapTo() needs the screen to be an ancestor of the control, which holds once makeScene() has run.
QPoint onScreen(const Scene& scene) {
    return scene.control->mapTo(scene.screen.get(), scene.control->rect().center());
}

// Whether a flick has come to rest.
bool waitUntilStill(const Scene& scene) {
    // The scroller belongs to the viewport, not to the area; asking for the area's own would give
    // another object that is already inactive.
    QScroller* scroller = QScroller::scroller(scene.area->viewport());
    return QTest::qWaitFor([scroller] { return scroller->state() == QScroller::Inactive; });
}

// Made once and reused by later drags, so the run registers a single touch device.
QPointingDevice* touchScreen() {
    static QPointingDevice* device = QTest::createTouchDevice();
    return device;
}

// With the button down at from: moves to to in small steps at a finger's
// pace, and releases there.
void moveAndRelease(QWindow* window, QPoint from, QPoint to) {
    // Ten steps of 15 ms move a 200 pixel drag by 20 pixels at a time, which leaves the scroller a
    // speed to carry on with at release.
    constexpr int steps = 10;
    for (int step = 1; step <= steps; ++step) {
        QTest::qWait(15);
        // Multiplied before it is divided, because step / steps alone would be 0 in integers until
        // the last step. The last step lands exactly on to.
        QTest::mouseMove(window, from + (to - from) * step / steps);
    }
    QTest::qWait(15);
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
}

void mouseDrag(QWindow* window, QPoint from, QPoint to) {
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    moveAndRelease(window, from, to);
}

void touchDrag(QWindow* window, QPoint from, QPoint to) {
    QPointingDevice* finger = touchScreen();
    // The temporary that touchEvent() returns sends its points when it is destroyed at the end of
    // the statement, so press, moves and release arrive as separate events. The id 0 throughout
    // makes them one finger.
    QTest::touchEvent(window, finger).press(0, from);
    constexpr int steps = 10;
    for (int step = 1; step <= steps; ++step) {
        QTest::qWait(15);
        QTest::touchEvent(window, finger).move(0, from + (to - from) * step / steps);
    }
    QTest::qWait(15);
    QTest::touchEvent(window, finger).release(0, to);
}

// The scenes, each dragged by the mouse and by a finger.
void scenes() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("touch");
    for (const char* kind : {"buttons", "list rows", "side scroll"}) {
        QTest::addRow("%s, mouse", kind) << QString::fromLatin1(kind) << false;
        QTest::addRow("%s, touch", kind) << QString::fromLatin1(kind) << true;
    }
}

} // namespace

class TestKineticScroll : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initWidgetTests(); }

    void dragScrollsWithoutTapping_data() { scenes(); }
    void dragScrollsWithoutTapping() {
        QFETCH(QString, kind);
        QFETCH(bool, touch);
        const Scene scene = makeScene(kind);
        QScrollBar* bar = scene.bar();
        // The range appears once the layout has run; a start point taken earlier could miss the
        // control.
        QTRY_VERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);

        const QPoint start = onScreen(scene);
        const QPoint end = start + scene.drag;
        QWindow* window = scene.screen->windowHandle();
        if (touch) {
            touchDrag(window, start, end);
        } else {
            mouseDrag(window, start, end);
        }
        // The content followed the drag, and the flick carried it on past
        // where the finger left it.
        const int dragged = qAbs(scene.drag.x() + scene.drag.y());
        // For a drag of 200 this asks for 150, leaving room for the distance used up before
        // scrolling starts. The check after the flick asks for more than 250.
        QTRY_VERIFY(bar->value() >= dragged * 3 / 4);
        QVERIFY(waitUntilStill(scene));
        QVERIFY2(bar->value() > dragged * 5 / 4, qPrintable(QString::number(bar->value())));
        // Read after the view has come to rest, so a click delivered late would be counted too.
        QCOMPARE(scene.taps(), 0);
    }

    void shortPressAndReleaseStillTaps_data() { scenes(); }
    void shortPressAndReleaseStillTaps() {
        QFETCH(QString, kind);
        QFETCH(bool, touch);
        const Scene scene = makeScene(kind);
        QTRY_VERIFY(scene.bar()->maximum() > 0);
        const QPoint at = onScreen(scene);
        // A finger is never quite still: a wobble below the drag distance.
        const QPoint wobble(2, 2);
        QWindow* window = scene.screen->windowHandle();
        if (touch) {
            QPointingDevice* finger = touchScreen();
            QTest::touchEvent(window, finger).press(0, at);
            QTest::touchEvent(window, finger).move(0, at + wobble);
            QTest::touchEvent(window, finger).release(0, at + wobble);
        } else {
            QTest::mousePress(window, Qt::LeftButton, {}, at);
            QTest::mouseMove(window, at + wobble);
            QTest::mouseRelease(window, Qt::LeftButton, {}, at + wobble);
        }
        // The scroller may hold a press back for a while, so the tap can arrive after the release.
        QTRY_COMPARE(scene.taps(), 1);
        QCOMPARE(scene.bar()->value(), 0);
    }

    void aHeldPressThatDragsIsNoTap() {
        // Held past the press delay, the control has seen the press; the
        // drag that follows must still not end in a tap.
        const Scene scene = makeScene(QStringLiteral("buttons"));
        QTRY_VERIFY(scene.bar()->maximum() > 0);
        const QPoint start = onScreen(scene);
        QWindow* window = scene.screen->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        QTest::qWait(600);
        // Proves that the press got through; otherwise the missing tap below would show nothing
        // about the drag.
        QVERIFY(qobject_cast<ZelvoButton*>(scene.control)->isDown());
        moveAndRelease(window, start, start + scene.drag);
        QVERIFY(waitUntilStill(scene));
        QVERIFY(scene.bar()->value() > 0);
        QCOMPARE(scene.taps(), 0);
        // The button must also be let go when the drag takes over, not stay drawn as pressed.
        QVERIFY(!qobject_cast<ZelvoButton*>(scene.control)->isDown());
    }
};

QTEST_MAIN(TestKineticScroll)
#include "tst_kinetic_scroll.moc"
