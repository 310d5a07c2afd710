// Time to paint the dashboard's charts into an image at full-screen sizes.
// With ZELVO_CHART_PNG=file the gallery's chart samples are also written
// there, to look at.

#include "bench_fixture.h"
#include "chart_samples.h"
#include "charts/zelvo_chart.h"
#include "style/zelvo_colors.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <memory>

using namespace std::chrono_literals;

namespace {

// A lobby-screen graph tile: 24 hourly values at full width.
std::unique_ptr<ZelvoChart> hourlyChart() {
    const QDateTime end(QDate(2024, 3, 15), QTime(14, 0));
    ChartValues values;
    for (int hour = 0; hour < 24; ++hour) {
        // One sine period over the day around 30: hour 0 gives 10, hour 6 gives 30 and hour 12 the
        // top of 50.
        values.emplace_back(30 + 20 * std::sin((hour - 6) * M_PI / 12));
    }
    return std::make_unique<ZelvoChart>(
        [](int) {}, std::make_shared<ColorMap>(ColorMap{{"id1", ZelvoColors::green}}),
        ChartSeries{{"id1", values}}, std::nullopt,
        ZelvoChart::createTimeLabel(end.addSecs(-24 * 3600), end, 1h));
}

// The carbon breakdown: six levels with their percentages on the ring.
std::unique_ptr<ZelvoChart> carbonDonut() {
    auto colours = std::make_shared<ColorMap>(ColorMap{{"id1", ZelvoColors::piColor1},
                                                       {"id2", ZelvoColors::piColor2},
                                                       {"id3", ZelvoColors::piColor3},
                                                       {"id4", ZelvoColors::piColor4},
                                                       {"id5", ZelvoColors::piColor5},
                                                       {"id6", ZelvoColors::piColor6}});
    ZelvoChart::DonutOptions options;
    options.captionColor = ZelvoColors::ratingModerate;
    // Divided by 100.0 to stay in floating point: 19.2 * 3.5 gives 67.2, where whole-number
    // division would give 19 * 3.5 = 66.5.
    options.ringWidth = 1920 / 100.0 * 3.5;
    // The parts are plain amounts that add up to 843, so the first one, 412, is about 48.9 percent
    // of the whole.
    return std::unique_ptr<ZelvoChart>(ZelvoChart::donut(
        colours,
        PieData{{"id1", 412}, {"id2", 236}, {"id3", 98}, {"id4", 54}, {"id5", 31}, {"id6", 12}},
        options));
}

// One value against a fixed total of 100, instead of parts that make up their own sum, with the
// percentages hidden.
std::unique_ptr<ZelvoChart> waterDonut() {
    auto colours = std::make_shared<ColorMap>(
        ColorMap{{"id1", ZelvoColors::active}, {"total", ZelvoColors::inputArea}});
    ZelvoChart::DonutOptions options;
    options.centerCaption = "Good";
    options.captionPill = true;
    options.captionColor = ZelvoColors::ratingGood;
    options.hidePercentages = true;
    options.ofTotal = true;
    options.showCenterValue = true;
    return std::unique_ptr<ZelvoChart>(
        ZelvoChart::donut(colours, PieData{{"id1", 37.5}, {"total", 100}}, options));
}

void paintInto(QImage& image, const ZelvoChart& chart) {
    // Clearing is part of each measured run. Without it a new QImage would start with undefined
    // pixels and later runs would blend over earlier ones.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    chart.paintChart(painter, image.size());
}

} // namespace

class ChartPaintBench : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the benchmarks, and a failed check here keeps them from
    // running.
    void initTestCase() {
        QVERIFY(initBench());
        // Only QLocale objects default-constructed after this call follow it, so it comes before
        // any chart is made; texts then don't depend on the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

        const QString png = qEnvironmentVariable("ZELVO_CHART_PNG");
        if (!png.isEmpty()) {
            std::unique_ptr<QWidget> samples(ChartSamples::create());
            samples->resize(1180, samples->sizeHint().height());
            samples->show();
            // Lets the show and layout events be handled before the picture is taken.
            QCoreApplication::processEvents();
            QVERIFY(samples->grab().save(png));
        }
    }

    void lineChart24h1920() {
        const auto chart = hourlyChart();
        QImage image(1920, 400, QImage::Format_ARGB32_Premultiplied);
        QBENCHMARK {
            paintInto(image, *chart);
        }
    }

    void lineChart24h1920Selected() {
        const auto chart = hourlyChart();
        chart->selection()->set(22);
        QImage image(1920, 400, QImage::Format_ARGB32_Premultiplied);
        QBENCHMARK {
            paintInto(image, *chart);
        }
    }

    void carbonDonut600() {
        const auto chart = carbonDonut();
        QImage image(600, 600, QImage::Format_ARGB32_Premultiplied);
        QBENCHMARK {
            paintInto(image, *chart);
        }
    }

    void waterDonut400() {
        const auto chart = waterDonut();
        QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
        QBENCHMARK {
            paintInto(image, *chart);
        }
    }

    // What a repaint of the tile around an unchanged chart costs: a copy of
    // the chart's layer.
    void lineChartLayerRepaint() {
        const auto chart = hourlyChart();
        // render() draws the widget at its own size, so that has to match the image.
        chart->resize(1920, 400);
        QImage image(1920, 400, QImage::Format_ARGB32_Premultiplied);
        chart->render(&image); // paints the layer once
        // Empty flags leave out the window background and the child widgets that render() draws by
        // default; the empty region means the whole widget.
        QBENCHMARK {
            chart->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        }
        // The timing holds only if no measured render painted the layer again; a second paint
        // fails the test here.
        QCOMPARE(chart->layerPaints(), 1);
    }
};

QTEST_MAIN(ChartPaintBench)
#include "chart_paint_bench.moc"
