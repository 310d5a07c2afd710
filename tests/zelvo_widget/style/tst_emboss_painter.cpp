/*
 * Checks the embossed look in two ways: by computing shades from face colours, and by painting
 * into an image and reading single pixels back. The shades are compared as exact numbers, because
 * dropped fractions and wrap-round are part of the expected result. Shadows are judged by their
 * lightness relative to the page, while exact colours are asked for where a plain face or the
 * untouched page must show.
 */
#include "style/emboss_painter.h"
#include "style/frame.h"
#include "style/zelvo_colors.h"
#include "widget_fixture.h"

#include <QPainter>
#include <QTest>

class TestEmbossPainter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs initTestCase() once before the first test function, so the fixture's setup is
    // done before anything is painted.
    void initTestCase() { initWidgetTests(); }

    void shades_data() {
        QTest::addColumn<QRgb>("face");
        QTest::addColumn<bool>("blueRule");
        QTest::addColumn<QRgb>("light");
        QTest::addColumn<QRgb>("dark");
        // The page background is blue-dominant; its dark shade wraps round.
        QTest::newRow("background")
            << ZelvoColors::background << true << qRgb(255, 255, 255) << qRgb(0x65, 0x68, 0x6C);
        // Light components wrap round to nearly black.
        QTest::newRow("inactive") << ZelvoColors::inactive << true << qRgb(255, 255, 255)
                                  << qRgb(1, 15, 22);
        QTest::newRow("active") << ZelvoColors::active << true << qRgb(95, 255, 255)
                                << qRgb(56, 34, 121);
        QTest::newRow("red, not blue")
            << ZelvoColors::alert << true << qRgb(255, 91, 91) << qRgb(101, 100, 100);
        // Blue equal to green is not dominant: 1.35 for all.
        QTest::newRow("blue ties green")
            << qRgb(100, 150, 150) << true << qRgb(135, 202, 202) << qRgb(148, 222, 222);
        // With no overflow, the light shade is the face times 1.35 and the dark one the face times
        // 1.48, fractions dropped: 120 gives 162, and 177.6 becomes 177.
        QTest::newRow("no blue rule")
            << qRgb(40, 60, 120) << false << qRgb(54, 81, 162) << qRgb(59, 88, 177);
        // The face is the same as in the row before, so only the rule differs: the light shade
        // moves from (54, 81, 162) to (100, 255, 255), while darkShade() takes no rule and keeps
        // its result.
        QTest::newRow("blue rule")
            << qRgb(40, 60, 120) << true << qRgb(100, 255, 255) << qRgb(59, 88, 177);
        QTest::newRow("black") << qRgb(0, 0, 0) << true << qRgb(0, 0, 0) << qRgb(0, 0, 0);
    }
    void shades() {
        QFETCH(QRgb, face);
        QFETCH(bool, blueRule);
        QFETCH(QRgb, light);
        QFETCH(QRgb, dark);
        QCOMPARE(EmbossPainter::lightShade(face, blueRule), light);
        QCOMPARE(EmbossPainter::darkShade(face), dark);
        QCOMPARE(qAlpha(EmbossPainter::lightShade(face, blueRule)), 255);
    }

    void raisedAndSunkenShadowsFallOnOppositeSides_data() {
        QTest::addColumn<bool>("concave");
        QTest::newRow("convex") << false;
        QTest::newRow("concave") << true;
    }
    void raisedAndSunkenShadowsFallOnOppositeSides() {
        QFETCH(bool, concave);
        const QRgb page = ZelvoColors::background;
        // The panel leaves a margin of 20 pixels on each side for the shadows, which are sampled 2
        // pixels outside its corners, at (82, 62) and (18, 18).
        const QRectF panel(20, 20, 60, 40);
        const QImage image = paintImage(
            QSize(100, 80),
            [&](QPainter& painter, const QRectF&) { Frame::paintPanel(painter, panel, concave); },
            QColor::fromRgba(page));
        auto lightness = [&image](QPoint at) { return QColor(image.pixel(at)).lightness(); };
        const int pageLightness = QColor::fromRgba(page).lightness();
        const QPoint belowRight = (panel.bottomRight() + QPointF(2, 2)).toPoint();
        const QPoint aboveLeft = (panel.topLeft() - QPointF(2, 2)).toPoint();
        if (concave) {
            QVERIFY(lightness(aboveLeft) < pageLightness);
            // The light side of a sunken panel may equal the page; it just must not be darker. The
            // raised panel below has to be strictly lighter on its light side.
            QVERIFY(lightness(belowRight) >= pageLightness);
            // The face is the page background at 80 %, over the shadows.
            QVERIFY(near(image.pixel(panel.center().toPoint()), page, 3));
        } else {
            QVERIFY(lightness(belowRight) < pageLightness);
            QVERIFY(lightness(aboveLeft) > pageLightness);
            QCOMPARE(image.pixel(panel.center().toPoint()), page);
        }
        // Far from the panel nothing is drawn.
        QCOMPARE(image.pixel(2, 78), page);
    }

    void facesFillTheirRoundedRect() {
        EmbossPainter emboss;
        emboss.face = QColor::fromRgba(ZelvoColors::active);
        // The radius is more than half the height of 40, and the shape must still come out as a
        // pill.
        emboss.radius = 40;
        // No background colour is passed here, so alpha 0 marks a pixel that the painter left
        // alone.
        const QImage image = paintImage(QSize(120, 40), [&](QPainter& painter, const QRectF& rect) {
            emboss.paint(painter, rect);
        });
        QCOMPARE(image.pixel(60, 20), ZelvoColors::active);
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0); // the pill's corner stays empty
    }
};

QTEST_MAIN(TestEmbossPainter)
#include "tst_emboss_painter.moc"
