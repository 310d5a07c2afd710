/*
 * Paints ring charts into transparent images and compares single pixels with the expected colour
 * or alpha, so a wrong angle, order or fade shows up as a mismatch. Donut holds the inputs, its
 * data() turns them into chart data, and render() paints that on a 200 x 200 image unless a test
 * passes another size. Since the data is built on each call, a test changes the options first and
 * calls data() afterwards. Text positions are checked through centerLayout and
 * percentagePlacement, then against the dark pixels that were really painted.
 */
#include "charts/zelvo_pie_chart.h"
#include "widget_fixture.h"

#include <QPainter>
#include <QTest>

#include <cmath>

namespace {

// Written as 0xAARRGGBB. The alpha of FF means that an exact pixel match also proves the slice was
// painted opaque.
constexpr QRgb blue = 0xFF0000FF;
constexpr QRgb red = 0xFFFF0000;
constexpr QRgb white = 0xFFFFFFFF;
constexpr QRgb captionColour = 0xFF26C4FF;

// The inputs stay public and editable, so one test can render, change an option and render again.
struct Donut {
    Donut(ColorMap colourMap, PieData data, bool ofTotal = false)
        : colours(std::move(colourMap)), pieData(std::move(data)) {
        options.captionColor = captionColour;
        // Off by default, because percentage text on the ring could cover a point whose slice
        // colour is being sampled. Tests about the text switch it back on.
        options.hidePercentages = true;
        // On a 200 wide chart this leaves a hole of radius 100 - 30 = 70, or diameter 140, which
        // the sizes expected further down are based on.
        options.ringWidth = 30;
        options.ofTotal = ofTotal;
    }

    ColorMap colours;
    PieData pieData;
    ChartData::DonutOptions options;

    ChartData data() const {
        // The colours are copied into a new shared map, so chart data built earlier is unaffected
        // by later edits to this struct.
        return ChartData::donut(std::make_shared<ColorMap>(colours), pieData, options);
    }
};

QImage render(const ChartData& data, QSize size = QSize(200, 200)) {
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. Clearing it lets a test read alpha 0 as "nothing was
    // painted here".
    image.fill(Qt::transparent);
    QPainter painter(&image);
    ZelvoPieChart(data).paint(painter, size);
    return image;
}

// A point on the ring (outer radius 100, hole 70) at a clockwise angle from
// three o'clock.
QPoint onRing(qreal degrees, QPointF centre = QPointF(100, 100)) {
    const qreal radians = qDegreesToRadians(degrees);
    // 85 is midway between hole and outer edge, clear of both smoothed borders. Image y grows
    // downwards, which makes positive angles clockwise: -45 gives (100 + 60.1, 100 - 60.1),
    // rounded to (160, 40).
    return (centre + QPointF(85 * std::cos(radians), 85 * std::sin(radians))).toPoint();
}

// Source-over blending for colours that are not premultiplied. At least one of the two must have
// some alpha, since the mix divides by the combined alpha. Red 38 at 20 % over white gives 38 *
// 0.2 + 255 * 0.8 = 211.6, so 212.
QRgb over(QRgb source, QRgb destination) {
    const double sa = qAlpha(source) / 255.0;
    const double da = qAlpha(destination) / 255.0;
    const double a = sa + da * (1 - sa);
    auto mix = [&](int s, int d) { return qRound((s * sa + d * da * (1 - sa)) / a); };
    return qRgba(mix(qRed(source), qRed(destination)), mix(qGreen(source), qGreen(destination)),
                 mix(qBlue(source), qBlue(destination)), qRound(a * 255));
}

bool isDark(QRgb pixel) {
    // The alpha test keeps out unpainted pixels, whose grey value is 0. Pure red (grey 87) and
    // blue (grey 39) count as dark too, so callers must look at white areas or leave the coloured
    // ring out.
    return qAlpha(pixel) > 128 && qGray(pixel) < 100;
}

// Dark pixels per column inside a rectangle.
QList<int> columnProfile(const QImage& image, const QRect& area) {
    QList<int> profile;
    for (int x = area.left(); x <= area.right(); ++x) {
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            dark += isDark(image.pixel(x, y)) ? 1 : 0;
        }
        profile.append(dark);
    }
    // Trimming the empty columns on both sides makes profiles comparable wherever the text sits in
    // its area. An area without dark pixels ends as an empty list.
    while (!profile.isEmpty() && profile.front() == 0) {
        profile.removeFirst();
    }
    while (!profile.isEmpty() && profile.back() == 0) {
        profile.removeLast();
    }
    return profile;
}

int distance(const QList<int>& a, const QList<int>& b) {
    int sum = 0;
    for (qsizetype index = 0; index < qMax(a.size(), b.size()); ++index) {
        // QList::value gives 0 past the end, so the shorter profile is padded with empty columns:
        // {3, 1} against {3, 1, 2} has distance 2.
        sum += qAbs(a.value(index) - b.value(index));
    }
    return sum;
}

} // namespace

class TestChartPie : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        initWidgetTests();
        // Fixed so that the expected "1,234.5", with its comma and point, does not depend on the
        // machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void slicesRunClockwiseFromTheTop() {
        // A share of 25 in 100 spans 90 degrees, from -90 at the top to 0. The samples stay 2
        // degrees off each border, about 3 pixels at radius 85, to miss the blended edge; -92 lies
        // at the end of the last slice.
        const ChartData data = Donut({{"a", red}, {"b", blue}}, {{"a", 25}, {"b", 75}}).data();
        const QImage image = render(data);
        QCOMPARE(image.pixel(onRing(-88)), red);
        QCOMPARE(image.pixel(onRing(-45)), red);
        QCOMPARE(image.pixel(onRing(-2)), red);
        QCOMPARE(image.pixel(onRing(2)), blue);
        QCOMPARE(image.pixel(onRing(135)), blue);
        QCOMPARE(image.pixel(onRing(-92)), blue);
        QCOMPARE(image.pixel(100, 100), white); // the hole
        QCOMPARE(qAlpha(image.pixel(2, 2)), 0);

        // A wide area keeps the ring round and centred.
        const QImage wide = render(data, QSize(300, 200));
        QCOMPARE(wide.pixel(onRing(-45, QPointF(150, 100))), red);
        QCOMPARE(wide.pixel(onRing(180, QPointF(150, 100))), blue);
        QCOMPARE(qAlpha(wide.pixel(30, 100)), 0);
        QCOMPARE(qAlpha(wide.pixel(270, 100)), 0);
    }

    void slicesWithoutColourAreWhiteAndOthersFade() {
        // The colour map has no entry for "a". Its half runs from -90 to 90, so angle 0 samples
        // "a" and 135 samples "b".
        Donut donut{{{"b", blue}}, {{"a", 50}, {"b", 50}}};
        QCOMPARE(render(donut.data()).pixel(onRing(0)), white);

        donut.options.selectedKey = "b";
        QImage image = render(donut.data());
        QCOMPARE(image.pixel(onRing(135)), blue);
        // A slice that is not selected keeps 40 % opacity: 0.4 * 255 = 102, with 1 allowed for
        // rounding.
        QVERIFY(qAbs(qAlpha(image.pixel(onRing(0))) - 102) <= 1);

        donut.options.selectedKey = "a";
        image = render(donut.data());
        QCOMPARE(image.pixel(onRing(0)), white);
        QVERIFY(qAbs(qAlpha(image.pixel(onRing(135))) - 102) <= 1);
        // Masking out the alpha shows that fading leaves the hue of the slice as it was.
        QCOMPARE(image.pixel(onRing(135)) & RGB_MASK, blue & RGB_MASK);
    }

    void pieWithoutSharesDrawsNoSlices_data() {
        QTest::addColumn<PieData>("pieData");
        QTest::addColumn<bool>("ofTotal");
        QTest::newRow("sum zero") << PieData{{"a", 0}, {"b", 0}} << false;
        QTest::newRow("sum negative") << PieData{{"a", 2}, {"b", -5}} << false;
        QTest::newRow("no total") << PieData{{"a", 5}} << true;
    }
    void pieWithoutSharesDrawsNoSlices() {
        QFETCH(PieData, pieData);
        QFETCH(bool, ofTotal);
        // Every key has a colour, "total" included, and the percentages are on, so a slice drawn
        // by mistake would be visible at the sampled angles. The white hole is still expected.
        Donut donut{{{"a", red}, {"b", blue}, {"total", blue}}, pieData, ofTotal};
        donut.options.hidePercentages = false;
        const QImage image = render(donut.data());
        for (const qreal angle : {-90, 0, 90, 180}) {
            QCOMPARE(qAlpha(image.pixel(onRing(angle))), 0);
        }
        QCOMPARE(image.pixel(100, 100), white);
    }

    void fontSizeZeroHidesThePercentages() {
        Donut donut{{{"a", red}, {"b", blue}}, {{"a", 30}, {"b", 70}}};
        const QImage hidden = render(donut.data());
        donut.options.hidePercentages = false;
        // Proves that the percentages change the picture at all; otherwise the equality below
        // would hold without testing anything.
        QVERIFY(render(donut.data()) != hidden);
        donut.options.fontSize = 0;
        QCOMPARE(render(donut.data()), hidden);
    }

    // Angles run clockwise in degrees from three o'clock. Up to and including 90 the text turns
    // with the slice; past it 180 is added, so 91 becomes 271 and the text is not upside down. At
    // exactly 270 the right half's rule applies again.
    void percentagePlacement_data() {
        QTest::addColumn<qreal>("mid");
        QTest::addColumn<qreal>("rotation");
        QTest::addColumn<bool>("rightHalf");
        QTest::newRow("top") << -90.0 << -90.0 << true;
        QTest::newRow("right") << 0.0 << 0.0 << true;
        QTest::newRow("bottom") << 90.0 << 90.0 << true;
        QTest::newRow("past the bottom") << 91.0 << 271.0 << false;
        QTest::newRow("left") << 180.0 << 360.0 << false;
        QTest::newRow("before the top") << 269.0 << 449.0 << false;
        QTest::newRow("top again") << 270.0 << 270.0 << true;
    }
    void percentagePlacement() {
        QFETCH(qreal, mid);
        QFETCH(qreal, rotation);
        QFETCH(bool, rightHalf);
        const QSizeF text(30, 20);
        const auto place = ZelvoPieChart::percentagePlacement(mid, 200, text);
        QCOMPARE(place.rotation, rotation);
        // The corner is relative to the ring's centre in the turned coordinates, so it does not
        // vary with the angle. With radius 100, text 30 wide spans 65 to 95 on the right half and
        // starts at -95 on the left; -10 centres its height of 20.
        QCOMPARE(place.topLeft, rightHalf ? QPointF(100 - 30 - 5, -10) : QPointF(-100 + 5, -10));
    }

    void percentagesReadUprightOnBothHalves() {
        // Two white halves: "50%" on the right (mid 0) and on the left (mid 180).
        Donut donut{{}, {{"a", 50}, {"b", 50}}};
        donut.options.hidePercentages = false;
        const QImage image = render(donut.data());
        const QList<int> right = columnProfile(image, QRect(101, 80, 99, 40));
        const QList<int> left = columnProfile(image, QRect(0, 80, 99, 40));
        QVERIFY(!right.isEmpty());
        QVERIFY(qAbs(right.size() - left.size()) <= 1);
        // Turning text by 180 degrees reverses the order of its columns. If the left text matches
        // the right one better as it stands than reversed, it is the right way up.
        QList<int> turned(left.rbegin(), left.rend());
        QVERIFY2(distance(left, right) < distance(turned, right),
                 qPrintable(
                     QString("%1 vs %2").arg(distance(left, right)).arg(distance(turned, right))));
        // Each ends or starts 5 inside the ring's outer edge.
        int rightmost = 0;
        int leftmost = 200;
        for (int y = 80; y < 120; ++y) {
            for (int x = 0; x < 200; ++x) {
                if (isDark(image.pixel(x, y))) {
                    rightmost = qMax(rightmost, x);
                    leftmost = qMin(leftmost, x);
                }
            }
        }
        // The text box ends at 195 and the one on the left starts at 5. The slack inwards allows
        // for the blank space glyphs have at their sides.
        QVERIFY2(rightmost >= 188 && rightmost <= 195, qPrintable(QString::number(rightmost)));
        QVERIFY2(leftmost >= 5 && leftmost <= 10, qPrintable(QString::number(leftmost)));
    }

    void centreShowsTheTotal() {
        Donut donut{{{"a", red}, {"b", blue}}, {{"a", 1000}, {"b", 234.5}}};
        donut.options.showCenterValue = true;
        const ChartData data = donut.data();
        const ZelvoPieChart pie(data);
        const auto layout = pie.centerLayout(QSizeF(200, 200));
        // Has to come first: QVERIFY leaves the test on failure, so the optional parts are not
        // dereferenced when empty.
        QVERIFY(layout && layout->value && layout->unit);
        QCOMPARE(layout->diameter, 140.0);
        QCOMPARE(layout->value->text.text(), QString("1,234.5"));
        QCOMPARE(layout->value->text.pixelSize(), 140.0 / 7); // one seventh for seven characters
        QCOMPARE(layout->unit->text.text(), QString("%"));
        QCOMPARE(layout->unit->text.pixelSize(), 10.0);
        QCOMPARE(layout->unit->topLeft.x(),
                 layout->value->topLeft.x() + layout->value->text.width() + 2);
        // The number alone is centred on x 100. The unit hangs on its right and does not shift it.
        QCOMPARE(layout->value->topLeft.x() + layout->value->text.width() / 2, 100.0);
        QVERIFY(!layout->pill);

        // Only the value and unit are dark in the hole, and they are drawn.
        const QImage image = render(data);
        int dark = 0;
        for (int y = 35; y < 165; ++y) {
            for (int x = 35; x < 165; ++x) {
                // The hole has radius 70. Stopping at 68 keeps out the red and blue ring, which
                // isDark would accept, along with its blended edge.
                if (!isDark(image.pixel(x, y)) || QLineF(x, y, 100, 100).length() > 68) {
                    continue;
                }
                ++dark;
                const QPointF at(x, y);
                const QRectF value(layout->value->topLeft, layout->value->text.size());
                const QRectF unit(layout->unit->topLeft, layout->unit->text.size());
                QVERIFY(value.adjusted(-1, -1, 1, 1).contains(at) ||
                        unit.adjusted(-1, -1, 1, 1).contains(at));
            }
        }
        // Without this count an empty hole would pass the loop above.
        QVERIFY(dark > 20);
    }

    void centreShowsTheNamedShareWithItsCaption() {
        // With ofTotal the share is measured against the "total" entry: 37.5 of 100 spans 135
        // degrees, from -90 to 45, and the remaining 62.5 takes the colour of "total". Hence blue
        // at 0 and red at 180.
        Donut donut{{{"id1", blue}, {"total", red}}, {{"id1", 37.5}, {"total", 100}}, true};
        donut.options.showCenterValue = true;
        donut.options.captionPill = true;
        donut.options.centerCaption = "Good";
        const ChartData data = donut.data();
        const auto layout = ZelvoPieChart(data).centerLayout(QSizeF(200, 200));
        QVERIFY(layout && layout->value && layout->pill);
        QCOMPARE(layout->value->text.text(), QString("37.5")); // not the remainder's 62.5
        QCOMPARE(layout->value->text.pixelSize(), 40.0);
        QCOMPARE(layout->caption.text.pixelSize(), 14.0);
        QCOMPARE(layout->caption.text.colour(), QColor(captionColour));
        const QRectF pill = *layout->pill;
        QCOMPARE(pill.center().x(), 100.0);
        QCOMPARE(pill.top(), 100 + 0.1 * 140);
        QCOMPARE(pill.height(), layout->caption.text.height() + 0.02 * 140);
        QCOMPARE(layout->caption.topLeft.y(), pill.top());

        // The remainder slice is drawn; the pill is the caption colour at 20 % on white.
        const QImage image = render(data);
        QCOMPARE(image.pixel(onRing(180)), red);
        QCOMPARE(image.pixel(onRing(0)), blue);
        // A point 3 inside the pill's left end at half height, meant to show its fill and not the
        // caption.
        const QPoint end(qRound(pill.left() + 3), qRound(pill.center().y()));
        QVERIFY(near(image.pixel(end),
                     over(ZelvoColors::withOpacity(captionColour, 0.2).rgba(), white), 3));
    }

    void centreWithoutValueIsPlainWhite() {
        Donut donut{{{"id1", blue}}, {{"id1", 37.5}, {"total", 100}}, true};
        // A caption and a pill are requested but showCenterValue is left alone, and no centre
        // layout results: the caption does not appear without a value.
        donut.options.centerCaption = "Good";
        donut.options.captionPill = true;
        const ChartData data = donut.data();
        QVERIFY(!ZelvoPieChart(data).centerLayout(QSizeF(200, 200)));
        const QImage image = render(data);
        for (int y = 40; y < 160; y += 3) {
            for (int x = 40; x < 160; x += 3) {
                // Stays 5 inside the hole's edge at 70, where white blends with the ring.
                if (QLineF(QPointF(x, y), QPointF(100, 100)).length() < 65) {
                    QCOMPARE(image.pixel(x, y), white);
                }
            }
        }
    }
};

QTEST_MAIN(TestChartPie)
#include "tst_chart_pie.moc"
