// Time of one frame of the slideshow's slide, and of the frame that starts
// it, at the tile sizes of a 1920x1080 screen, with charts as slides. With
// ZELVO_SLIDE_PNG=file a picture of a slide half-way through is written
// there, to look at.

#include "bench_fixture.h"
#include "charts/zelvo_chart.h"
#include "controls/scrollable_display.h"
#include "style/zelvo_colors.h"

#include <QApplication>
#include <QTest>
#include <QVariantAnimation>

#include <cmath>
#include <memory>

using namespace std::chrono_literals;

namespace {

// A 24-hour graph; phase shifts the curve so that the slides differ.
ZelvoChart* hourlyChart(int phase, QRgb colour) {
    const QDateTime end(QDate(2024, 3, 15), QTime(14, 0));
    ChartValues values;
    for (int hour = 0; hour < 24; ++hour) {
        values.emplace_back(30 + 20 * std::sin((hour - phase) * M_PI / 12));
    }
    return new ZelvoChart([](int) {}, std::make_shared<ColorMap>(ColorMap{{"id1", colour}}),
                          ChartSeries{{"id1", values}}, std::nullopt,
                          ZelvoChart::createTimeLabel(end.addSecs(-24 * 3600), end, 1h));
}

// A white tile holding a slideshow of three graphs, shown.
struct Tile {
    std::unique_ptr<QWidget> card = std::make_unique<QWidget>();
    ScrollableDisplay* display;

    explicit Tile(QSize size)
        : display(new ScrollableDisplay({hourlyChart(6, ZelvoColors::green),
                                         hourlyChart(12, ZelvoColors::active),
                                         hourlyChart(18, ZelvoColors::ratingModerate)},
                                        1h, 1s, size.height(), false, card.get())) {
        card->setAutoFillBackground(true);
        QPalette palette = card->palette();
        palette.setColor(QPalette::Window, Qt::white);
        card->setPalette(palette);
        card->resize(size);
        display->setGeometry(card->rect());
        card->show();
        QCoreApplication::processEvents();
    }

    // Starts a slide and holds it at the given time.
    QVariantAnimation* holdSlide(int milliseconds) {
        display->showNext();
        auto* animation = display->findChild<QVariantAnimation*>();
        animation->pause();
        animation->setCurrentTime(milliseconds);
        return animation;
    }
};

void tileSizes() {
    QTest::addColumn<QSize>("size");
    QTest::addRow("1x1 tile 640x360") << QSize(640, 360);
    QTest::addRow("3x1 tile 1920x360") << QSize(1920, 360);
}

} // namespace

class SlideshowBench : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(initBench());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

        const QString png = qEnvironmentVariable("ZELVO_SLIDE_PNG");
        if (!png.isEmpty()) {
            Tile tile(QSize(640, 360));
            tile.holdSlide(300);
            QVERIFY(tile.card->grab().save(png));
        }
    }

    // One frame in the middle of a slide: the two pictures moved.
    void slideFrame_data() { tileSizes(); }
    void slideFrame() {
        QFETCH(QSize, size);
        Tile tile(size);
        QVariantAnimation* animation = tile.holdSlide(100);
        int time = 100;
        QBENCHMARK {
            time = time % 900 + 17;
            animation->setCurrentTime(time);
            tile.display->repaint();
        }
        QVERIFY(tile.display->hasSlidePictures());
    }

    // The first frame of a slide: both slides painted into pictures.
    void slideStart_data() { tileSizes(); }
    void slideStart() {
        QFETCH(QSize, size);
        Tile tile(size);
        QBENCHMARK {
            tile.display->showNext();
            tile.display->repaint();
        }
        QVERIFY(tile.display->isSliding());
    }
};

QTEST_MAIN(SlideshowBench)
#include "slideshow_bench.moc"
