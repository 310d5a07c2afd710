/*
 * Drives the on/off controls with simulated clicks and with writes to the shared boolean cell,
 * then checks the cell, the callbacks, the knob and the painted pixels. Where a cell is passed in,
 * it is the common state: a click writes to it, and a write from outside moves the control.
 * Behaviour is tested on real widgets, while colours are read from images that the painter classes
 * draw on their own. Expected pixels depend on the fixed sizes used here, so a change of size
 * means new sample points.
 */
#include "controls/check_box.h"
#include "controls/std_switch.h"
#include "controls/toggle_switch.h"
#include "style/zelvo_colors.h"
#include "widget_fixture.h"

#include <QTest>

class TestSwitches : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initWidgetTests(); }

    void toggleHalvesWriteAndCallBack_data() {
        QTest::addColumn<bool>("start");
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("written");
        // The control is 350 wide, so its halves meet at 175: x = 40 falls in the left half, which
        // stands for true, and x = 300 in the right half, which stands for false. The start value
        // is the opposite one here, so the click has to change it.
        QTest::newRow("left writes true") << false << 40 << true;
        QTest::newRow("right writes false") << true << 300 << false;
        // The selected half again: the same value, and the callback again.
        QTest::newRow("left again") << true << 40 << true;
        QTest::newRow("right again") << false << 300 << false;
    }
    void toggleHalvesWriteAndCallBack() {
        QFETCH(bool, start);
        QFETCH(int, x);
        QFETCH(bool, written);
        auto cell = StateCell<bool>::of(start);
        QList<bool> calls;
        ToggleSwitch toggle(
            cell, [&calls](bool value) { calls.append(value); }, QStringLiteral("sqft"),
            QStringLiteral("sqm"));
        QCOMPARE(toggle.size(), QSize(350, 30));
        QTest::mouseClick(&toggle, Qt::LeftButton, {}, QPoint(x, 15));
        QCOMPARE(cell->value(), written);
        QCOMPARE(calls, QList<bool>{written});
    }

    void knobSlidesWhileVisibleAndFollowsTheCell() {
        auto cell = StateCell<bool>::of(true);
        // The switch needs a shown parent, because it slides only while visible; the second half
        // of the test hides it and expects a jump.
        TestScreen screen(QSize(400, 60));
        auto* toggle =
            new ToggleSwitch(cell, nullptr, QStringLiteral("sqft"), QStringLiteral("sqm"), &screen);
        toggle->show();
        QCOMPARE(toggle->knobPosition(), 0.0);
        cell->set(false); // written elsewhere: the switch follows
        // The slide has to begin inside the write itself, since no events are processed between
        // the two lines. Position 0.0 is the true (left) end and 1.0 the false (right) end.
        QVERIFY(toggle->isSliding());
        QTRY_COMPARE_WITH_TIMEOUT(toggle->knobPosition(), 1.0, 1000);
        QVERIFY(!toggle->isSliding());

        toggle->hide(); // hidden, it jumps and runs no animation
        cell->set(true);
        QVERIFY(!toggle->isSliding());
        QCOMPARE(toggle->knobPosition(), 0.0);
    }

    void toggleLabelsUnderTheKnobAreWhite() {
        ToggleSwitchPainter painter;
        painter.knob = 0;
        painter.value = true;
        painter.trueLabel = QStringLiteral("WWWWWW");
        painter.falseLabel = QStringLiteral("WWWWWW");
        const QImage image = paintImage(
            QSize(350, 30), [&painter](QPainter& p, const QRectF& r) { painter.paint(p, r); });
        // Counts the pixels in columns from (inclusive) to to (exclusive), over all 30 rows, that
        // lie within 8 of the colour. The tolerance lets slightly blended text edges count too.
        auto count = [&image](int from, int to, QRgb colour) {
            int found = 0;
            for (int x = from; x < to; ++x) {
                for (int y = 0; y < 30; ++y) {
                    found += near(image.pixel(x, y), colour, 8) ? 1 : 0;
                }
            }
            return found;
        };
        // With the knob at 0 it covers the left half. Both labels hold the same wide text, so a
        // difference between the halves comes from the colouring and not from the glyphs. The
        // ranges stay 10 pixels clear of the middle and of both ends.
        QVERIFY(count(10, 165, ZelvoColors::white) > 20);   // left label on the knob
        QVERIFY(count(185, 340, ZelvoColors::active) > 20); // right label on the track
        QCOMPARE(count(185, 340, ZelvoColors::white), 0);
    }

    void stdSwitchKeepsItsOwnValue() {
        QList<bool> calls;
        StdSwitch on([&calls](bool value) { calls.append(value); }, true);
        QCOMPARE(on.height(), 22);
        QVERIFY(on.isOn());
        QTest::mouseClick(&on, Qt::LeftButton, {}, on.rect().center());
        QTest::mouseClick(&on, Qt::LeftButton, {}, on.rect().center());
        // It starts on, so the first click reports false and the second true. The callback gets
        // the new value, and the cell ends where it began.
        QCOMPARE(calls, (QList<bool>{false, true}));
        QVERIFY(on.cell()->value());

        // Samples the track at the end the knob has left: x = 6 when on, x = 30 when off, both at
        // mid-height of the 36 by 22 picture. Sampling under the knob would read the knob's colour
        // instead.
        const auto trackColour = [](bool value) {
            StdSwitchPainter painter;
            painter.on = value;
            painter.knob = value ? 1 : 0;
            return paintImage(QSize(36, 22),
                              [&painter](QPainter& p, const QRectF& r) { painter.paint(p, r); })
                .pixel(value ? 6 : 30, 11);
        };
        QCOMPARE(trackColour(true), ZelvoColors::active);
        QVERIFY(trackColour(false) != ZelvoColors::active);
    }

    void checkBoxFlipsItsCellOrItsOwn() {
        CheckBox own(true);
        QCOMPARE(own.size(), QSize(16, 16));
        QTest::mouseClick(&own, Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(!own.isChecked());
        QVERIFY(!own.cell()->value());

        auto cell = StateCell<bool>::of(false);
        CheckBox bound(true, cell); // the cell's value wins over the initial one
        QVERIFY(!bound.isChecked());
        cell->set(true);
        QVERIFY(bound.isChecked());
        QTest::mouseClick(&bound, Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(!cell->value());
    }

    void checkBoxPicture() {
        const auto paint = [](bool checked) {
            return paintImage(QSize(16, 16), [checked](QPainter& p, const QRectF& r) {
                CheckBoxPainter{checked}.paint(p, r);
            });
        };
        const QImage on = paint(true);
        const QImage off = paint(false);
        QCOMPARE(off.pixel(3, 8), ZelvoColors::white);
        QCOMPARE(on.pixel(2, 2), ZelvoColors::active);
        // The white check shows on the active fill.
        bool white = false;
        for (int x = 2; x < 14; ++x) {
            for (int y = 2; y < 14; ++y) {
                // The wide tolerance of 40 accepts strokes that antialiasing has mixed with the
                // fill; one such pixel is enough.
                white = white || near(on.pixel(x, y), ZelvoColors::white, 40);
            }
        }
        QVERIFY(white);
    }
};

QTEST_MAIN(TestSwitches)
#include "tst_switches.moc"
